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
    Tween _appear;
    Tween _bounce;
};

}  // namespace qm
