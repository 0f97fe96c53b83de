#include "engine/tween/Easing.h"

#include "core/Math.h"

namespace qm {
namespace {

using Curve = float (*)(float);

float Sine(float t) {
    return 1 - std::cos(t * Pi / 2);
}
float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
float Back(float t) {
    constexpr float Overshoot = 1.70158f;
    return t * t * ((Overshoot + 1) * t - Overshoot);
}

float Out(Curve in, float t) {
    return 1 - in(1 - t);
}
float InOut(Curve in, float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float Eased(Easing easing, float progress) {
    if (progress <= 0 || progress >= 1) return Clamp01(progress);
    switch (easing) {
        case Easing::Linear: break;
        case Easing::InSine: return Sine(progress);
        case Easing::OutSine: return Out(Sine, progress);
        case Easing::InOutSine: return InOut(Sine, progress);
        case Easing::InQuad: return Quad(progress);
        case Easing::OutQuad: return Out(Quad, progress);
        case Easing::InOutQuad: return InOut(Quad, progress);
        case Easing::InCubic: return Cubic(progress);
        case Easing::OutCubic: return Out(Cubic, progress);
        case Easing::InOutCubic: return InOut(Cubic, progress);
        case Easing::InBack: return Back(progress);
        case Easing::OutBack: return Out(Back, progress);
    }
    return progress;
}

}  // namespace qm
