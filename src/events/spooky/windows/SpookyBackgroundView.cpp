/*
 * Moves a layered street backdrop with tweens, in two groups. A walk shifts the texture rectangles
 * of sky, hill and road and slides both prop rails, whose props wrap to the right end when the
 * slide completes. The ambient group loops the moon, bats, lights and cloud until it is stopped.
 * Bind hands over the widgets first, and the other methods skip the handles that are empty. Some
 * tween callbacks reach back into this object, so Dispose kills the tweens and the destructor
 * calls it.
 */
#include "events/spooky/windows/SpookyBackgroundView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/image/Texture.h"

namespace qm {
namespace {

void KillEach(std::vector<Tween>& tweens) {
    for (const Tween& tween : tweens) tween.Kill();
    tweens.clear();
}

/// Up by `distance` and back, `halfPeriod` each way, without end.
Tween BobY(const Handle<UIRect>& target, float distance, float halfPeriod, float delay) {
    return Tween::AnchoredMoveY(target, target->AnchoredPosition().y + distance, halfPeriod)
        .SetEase(Easing::InOutSine)
        .SetLoops(Tween::Forever, LoopType::Yoyo)
        .SetDelay(delay)
        .SetUnscaled();
}

}  // namespace

// Counts slots, not props, so props that share a slot do not lengthen the loop. With a step of
// 900, props at -900, 0, 100 and 900 round to slots -1, 0, 0 and 1, which gives a span of 2700.
float SpookyBackgroundView::ResolveRailSpan(std::span<const float> propXs, float railStep) {
    if (propXs.empty() || railStep <= 0) return 0;
    std::set<long> slots;
    for (const float x : propXs) slots.insert(std::lrint(x / railStep));  // a half goes to the even neighbour
    return float(slots.size()) * railStep;
}

void SpookyBackgroundView::PropRail::Bind(std::vector<Handle<UIRect>> props) {
    // Old tweens go first, since their completion callback would wrap old props with the new span.
    KillTweens();
    _props = std::move(props);
    _span = 0;
    _wrapX = 0;
    std::vector<float> xs;
    for (const auto& prop : _props) {
        if (prop) xs.push_back(prop->AnchoredPosition().x);
    }
    if (xs.empty()) return;
    _span = ResolveRailSpan(xs, StepPerWalk());
    // The wrap line lies half a step left of the leftmost prop: at -900 with a step of 900 it is
    // -1350. One step takes that prop to -1800, past the line, and a span of 2700 brings it back
    // at 900; its neighbour lands on -900 and stays.
    _wrapX = ResolveRailWrapX(*std::ranges::min_element(xs), StepPerWalk());
}

void SpookyBackgroundView::PropRail::Scroll(TweenOwner owner) {
    // A rail whose handles are all empty has a span of 0 and stops here.
    if (_props.empty() || _span <= 0) return;
    _tweens.resize(_props.size());
    for (std::size_t i = 0; i < _props.size(); ++i) {
        const Handle<UIRect> prop = _props[i];
        if (!prop) continue;
        _tweens[i].Kill();
        _tweens[i] = Tween::AnchoredMoveX(prop, prop->AnchoredPosition().x - StepPerWalk(), StepDuration)
                         .SetEase(Easing::InOutCubic)
                         .SetUnscaled()
                         .SetOwner(owner)
                         .OnComplete([this, prop] {
                             if (prop) Wrap(*prop);
                         });
    }
}

void SpookyBackgroundView::PropRail::Wrap(UIRect& prop) const {
    const Vec2 position = prop.AnchoredPosition();
    const float wrapped = WrapRailX(position.x, _wrapX, _span);
    // The wrapped x is either the same x or x plus the span, so the tolerance only spares a
    // needless position write.
    const float tolerance =
        std::max(0.000001f * std::max(std::abs(wrapped), std::abs(position.x)), 8 * std::numeric_limits<float>::min());
    if (std::abs(wrapped - position.x) >= tolerance) prop.SetAnchoredPosition({wrapped, position.y});
}

void SpookyBackgroundView::PropRail::KillTweens() {
    KillEach(_tweens);
}

SpookyBackgroundView::~SpookyBackgroundView() {
    Dispose();
}

void SpookyBackgroundView::Bind(Handle<RawImage> sky, Handle<RawImage> cloud, Handle<RawImage> hill,
                                Handle<RawImage> road, Handle<UIRect> moon, std::vector<Handle<UIRect>> bats,
                                std::vector<Handle<UIRect>> streetProps, std::vector<Handle<UIRect>> backProps,
                                std::vector<Handle<Graphic>> flickerLights) {
    _sky = std::move(sky);
    _cloud = std::move(cloud);
    _hill = std::move(hill);
    _road = std::move(road);
    _moon = std::move(moon);
    _bats = std::move(bats);
    _flickerLights = std::move(flickerLights);
    _streetPropRail.Bind(std::move(streetProps));
    _backPropRail.Bind(std::move(backProps));
}

void SpookyBackgroundView::StepLayer(const Handle<RawImage>& layer, Tween& tween, float ratio) {
    if (!layer || !layer->Texture()) return;
    const int width = layer->Texture()->Width();
    if (width < 1) {
        Log::Error("[SpookyBackgroundView] 텍스처 폭이 0 입니다. name={}", layer->Object().Name());
        return;
    }
    tween.Kill();
    // Read after the old tween is killed, so a new step goes on from where the layer stands.
    // Offsets add to this fixed start, not to the last update's rectangle.
    const Rect start = layer->UvRect();
    tween = Tween::Value(this, 0, ratio * StepDistance / float(width), StepDuration,
                         [layer, start](float offset) {
                             if (layer) layer->SetUvRect({start.Min + Vec2(offset, 0), start.Max + Vec2(offset, 0)});
                         })
                .SetEase(Easing::Linear)
                .SetUnscaled();
}

// The cloud takes no part: its drift sets the left UV edge outright on each update and would
// overwrite a step.
void SpookyBackgroundView::PlayParallaxStep() {
    StepLayer(_sky, _skyTween, SkySpeedRatio);
    StepLayer(_hill, _hillTween, HillSpeedRatio);
    StepLayer(_road, _roadTween, RoadSpeedRatio);
    _backPropRail.Scroll(this);
    _streetPropRail.Scroll(this);
}

void SpookyBackgroundView::StartAmbient() {
    // Puts the lights back to their base alpha before it is read again below. Otherwise a restart
    // in mid-fade would take a dimmed value as the base, and the lights could sink from 1 to 0.82
    // to 0.67.
    StopAmbient();
    if (_moon) _moonBob = BobY(_moon, MoonBobDistance, MoonBobDuration, 0);

    _flickerBaseAlphas.assign(_flickerLights.size(), 1);
    _flickerTweens.assign(_flickerLights.size(), {});
    for (std::size_t i = 0; i < _flickerLights.size(); ++i) {
        const Handle<Graphic> light = _flickerLights[i];
        if (!light) continue;
        _flickerBaseAlphas[i] = light->Alpha();
        // Each light draws its own half period and a delay within it, so the lights do not pulse
        // together. The low point follows the light's own alpha: 0.5 dims to 0.41.
        const float halfPeriod = Random::Shared().Range(FlickerDurationMin, FlickerDurationMax);
        _flickerTweens[i] = Tween::Fade(light, FlickerMinAlphaRatio * light->Alpha(), halfPeriod)
                                .SetEase(Easing::InOutSine)
                                .SetLoops(Tween::Forever, LoopType::Yoyo)
                                .SetDelay(Random::Shared().Range(0.f, halfPeriod))
                                .SetUnscaled();
    }

    if (_cloud && _cloud->Texture()) {
        const Handle<RawImage> cloud = _cloud;
        _cloudDriftTween = Tween::Value(this, 0, 1, CloudDriftSeconds,
                                        [this, cloud](float value) {
                                            // Only the fraction is kept, so the loop's end value 1
                                            // maps to 0, the same place on a repeating texture.
                                            _cloudDriftUv = std::clamp(value - std::floor(value), 0.f, 1.f);
                                            Rect uv = cloud->UvRect();
                                            const float width = uv.Width();
                                            uv.Min.x = _cloudDriftUv;
                                            uv.Max.x = _cloudDriftUv + width;
                                            cloud->SetUvRect(uv);
                                        })
                               .SetEase(Easing::Linear)
                               .SetLoops(Tween::Forever)
                               .SetUnscaled();
    }

    _batBobs.assign(_bats.size(), {});
    for (std::size_t i = 0; i < _bats.size(); ++i) {
        if (!_bats[i]) continue;
        // Later bats swing slower and start later: the third takes 2.1 seconds each way after a
        // delay of 0.9.
        _batBobs[i] =
            BobY(_bats[i], BatBobDistance, BatBobDuration + BatBobDurationStep * float(i), BatBobPhaseStep * float(i));
    }
}

void SpookyBackgroundView::StopAmbient() {
    _moonBob.Kill();
    _cloudDriftTween.Kill();
    KillEach(_flickerTweens);
    // No alphas are recorded before the first StartAmbient, so the shorter length keeps the loop
    // inside both lists.
    const std::size_t lights = std::min(_flickerLights.size(), _flickerBaseAlphas.size());
    for (std::size_t i = 0; i < lights; ++i) {
        if (_flickerLights[i]) _flickerLights[i]->SetAlpha(_flickerBaseAlphas[i]);
    }
    KillEach(_batBobs);
}

void SpookyBackgroundView::Dispose() {
    StopAmbient();
    _skyTween.Kill();
    _hillTween.Kill();
    _roadTween.Kill();
    _streetPropRail.KillTweens();
    _backPropRail.KillTweens();
}

}  // namespace qm
