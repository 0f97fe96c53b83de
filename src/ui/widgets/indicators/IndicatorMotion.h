#pragma once

#include "engine/tween/Tween.h"

namespace qm {

/// How a marker draws the eye: it lands from a larger size, and bobs up and down.
class IndicatorMotion {
public:
    /// The least that a template's appearance may be.
    struct Floor {
        float ScaleMultiplier;
        float Duration;
    };

    IndicatorMotion(float appearScaleMultiplier, float appearDuration, Floor floor)
        : _appearScaleMultiplier(appearScaleMultiplier), _appearDuration(appearDuration), _floor(floor) {}

    void Bind(Fields& fields);

    void Appear(SceneObject& target);
    /// Unless it bobs already.
    void Bounce(SceneObject& target);
    /// Puts the target back where and as large as it was.
    void Stop();
    /// What `measure` gives with the target at rest and at the top of its bob, together: all that it sweeps, as it
    /// lands or wherever it is in its bob. The target is put back as it was.
    template <class Measure>
    Rect Swept(Measure measure) const;

private:
    void StopAppearing();

    float _pingPongDistance = 12;
    float _pingPongDuration = 0.45f;
    Easing _pingPongEase = Easing::InOutSine;
    float _appearScaleMultiplier;
    float _appearDuration;
    Easing _appearEase = Easing::OutBack;
    bool _useUnscaledTime = true;
    Floor _floor;

    Handle<SceneObject> _scaled;
    Vec3 _baseScale{1};
    Handle<SceneObject> _bounced;
    Vec3 _restPosition{0};
    Tween _appear;
    Tween _bounce;
};

template <class Measure>
Rect IndicatorMotion::Swept(Measure measure) const {
    const Handle<SceneObject> target = _bounced ? _bounced : _scaled;
    if (!target) return measure();
    const Vec3 position = target->LocalPosition(), scale = target->LocalScale();
    if (_scaled) target->SetLocalScale(_baseScale);
    const Vec3 rest = _bounced ? _restPosition : position;
    target->SetLocalPosition(rest);
    Rect swept = measure();
    if (_bounced) {
        target->SetLocalPosition(rest + Vec3(0, _pingPongDistance, 0));
        swept = swept.Union(measure());
    }
    target->SetLocalPosition(position);
    target->SetLocalScale(scale);
    return swept;
}

}  // namespace qm
