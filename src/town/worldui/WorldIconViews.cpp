/*
 * Animates the icons shown over a cat, from popping in to calling back at the end.
 * `RisingIconView` moves and scales a content object under its root and fades the whole, and its
 * two kinds differ in timing and in what they show. `CatThinkingIconView` instead scales its own
 * root up and down and has no fade. Both kill a running sequence before starting another, so a
 * view can be played again from the pool.
 */
#include "town/worldui/WorldIconViews.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(HappinessChangeIconView);
QM_COMPONENT(CatPoopReactionIconView);
QM_COMPONENT(CatThinkingIconView);

void RisingIconView::Bind(Fields& fields) {
    fields.Required("_content", _content);
    fields.Value("_enterSeconds", _enterSeconds);
    fields.Value("_holdSeconds", _holdSeconds);
    fields.Value("_exitSeconds", _exitSeconds);
    fields.Value("_riseLocalDistance", _riseLocalDistance);
}

void RisingIconView::Awake() {
    // The pose is read once, before any animation has changed it. `Rise` ends with the content
    // moved up and starts it at scale 0, so a later play could not recover these values from the
    // object.
    _contentBaseLocalPosition = _content->LocalPosition();
    _contentBaseScale = _content->LocalScale();
}

void RisingIconView::Rise(std::function<void()> onComplete) {
    _sequence.Kill();
    const auto group = Object().GetOrAddComponent<CanvasGroup>();
    group->SetAlpha(1);
    _content->SetLocalPosition(_contentBaseLocalPosition);
    _content->SetLocalScale(0);
    // The move and the fade run together after the hold. With the defaults of
    // `HappinessChangeIconView` that is 0.25 + 1.5 + 0.5, so the callback comes after 2.25
    // seconds.
    _sequence = Tween::Sequence(this)
                    .Append(Tween::Scale(_content, _contentBaseScale, _enterSeconds).SetEase(Easing::OutBack))
                    .AppendInterval(_holdSeconds)
                    .Append(Tween::LocalMoveY(_content, _contentBaseLocalPosition.y + _riseLocalDistance, _exitSeconds))
                    .Join(Tween::Fade(group, 0, _exitSeconds))
                    .SetUnscaled()
                    .OnComplete(std::move(onComplete));
}

void HappinessChangeIconView::Bind(Fields& fields) {
    RisingIconView::Bind(fields);
    fields.Optional("_gainIcon", _gainIcon);
    fields.Optional("_drainIcon", _drainIcon);
}

void HappinessChangeIconView::Play(bool isGain, std::function<void()> onComplete) {
    SetActive(_gainIcon, isGain);
    SetActive(_drainIcon, !isGain);
    Rise(std::move(onComplete));
}

void CatThinkingIconView::Bind(Fields& fields) {
    fields.Required("_catImage", _catImage);
    fields.Required("_facilityImage", _facilityImage);
    fields.Value("_popScale", _popScale);
    fields.Value("_enterSeconds", _enterSeconds);
    fields.Value("_visibleSeconds", _visibleSeconds);
    fields.Value("_exitSeconds", _exitSeconds);
}

// At most one of the two images is shown, and without a picture both are hidden.
void CatThinkingIconView::Configure(const SpriteRef& picture, bool showFacilityImage) {
    (showFacilityImage ? _facilityImage : _catImage)->SetSprite(picture);
    SetActive(_catImage, picture && !showFacilityImage);
    SetActive(_facilityImage, picture && showFacilityImage);
}

void CatThinkingIconView::Play(const SpriteRef& picture, bool showFacilityImage, float sizeFactor,
                               std::function<void()> onComplete) {
    Configure(picture, showFacilityImage);
    _sequence.Kill();
    Object().SetLocalScale(0);
    // A pop scale of 0.5 and a factor of 0.5 give 0.25. The floor of 0.01 keeps the target above
    // zero when the factor is 0.
    const float scale = std::max(_popScale * sizeFactor, 0.01f);
    _sequence = Tween::Sequence(this)
                    .Append(Tween::Scale(this, scale, _enterSeconds).SetEase(Easing::OutBack))
                    .AppendInterval(_visibleSeconds)
                    .Append(Tween::Scale(this, 0.f, _exitSeconds).SetEase(Easing::InBack))
                    .SetUnscaled()
                    .OnComplete(std::move(onComplete));
}

}  // namespace qm
