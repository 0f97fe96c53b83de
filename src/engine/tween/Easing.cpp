/*
 * Computes easing curves from a few In curves, which `Out` mirrors and `InOut` joins in two
 * halves, while `Eased` picks the curve and pins its ends.
 */
#include "engine/tween/Easing.h"

#include "core/Math.h"

namespace qm {
namespace {

using Curve = float (*)(float);

float Quad(float t) {
    return t * t;
}
float Cubic(float t) {
    return t * t * t;
}
// Gives `BackIn` the shape of a `Curve`, since a function pointer does not carry default
// arguments.
float Back(float t) {
    return BackIn(t);
}

float Out(Curve in, float t) {
    return 1 - in(1 - t);
}
float InOut(Curve in, float t) {
    // Each half plays the In curve at half height: for `Quad`, 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

}  // namespace

float SineIn(float u) {
    return 1 - std::cos(u * Pi / 2);
}

float BackIn(float u, float overshoot) {
    // Below 0 until u reaches overshoot / (overshoot + 1), about 0.63 by default.
    return u * u * ((overshoot + 1) * u - overshoot);
}

float Eased(Easing easing, float progress) {
    if (progress <= 0 || progress >= 1) return Clamp01(progress);
    switch (easing) {
        case Easing::Linear: break;
        case Easing::InSine: return SineIn(progress);
        case Easing::OutSine: return Out(SineIn, progress);
        case Easing::InOutSine: return InOut(SineIn, progress);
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
