#pragma once

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "core/Math.h"

namespace qm {

/// The value at time `current` of a movement that starts at `initialValue` and covers `totalChange` in `duration`.
using Ease = std::function<float(float current, float initialValue, float totalChange, float duration)>;

// clang-format off
enum class EaseType : std::uint8_t {
    Linear, AnimationCurve,
    BackEaseIn = 4, BackEaseOut, BackEaseInOut, BackEaseOutIn,
    BounceEaseIn, BounceEaseOut, BounceEaseInOut, BounceEaseOutIn,
    CircleEaseIn, CircleEaseOut, CircleEaseInOut, CircleEaseOutIn,
    CubicEaseIn, CubicEaseOut, CubicEaseInOut, CubicEaseOutIn,
    ElasticEaseIn, ElasticEaseOut, ElasticEaseInOut, ElasticEaseOutIn,
    ExpoEaseIn, ExpoEaseOut, ExpoEaseInOut, ExpoEaseOutIn,
    QuadEaseIn, QuadEaseOut, QuadEaseInOut, QuadEaseOutIn,
    QuartEaseIn, QuartEaseOut, QuartEaseInOut, QuartEaseOutIn,
    QuintEaseIn, QuintEaseOut, QuintEaseInOut, QuintEaseOutIn,
    SineEaseIn, SineEaseOut, SineEaseInOut, SineEaseOutIn,
    StrongEaseIn, StrongEaseOut, StrongEaseInOut, StrongEaseOutIn,
};
// clang-format on

namespace EaseMethods {

/// Linear for a value below the first family; empty for one beyond the last.
const Ease& GetEase(EaseType style);
/// The Back curve of `style`'s variant with an overshoot of one's own.
Ease BackEase(EaseType style, float overshoot);
/// The Elastic curve of `style`'s variant; an amplitude or period of 0 takes the default.
Ease ElasticEase(EaseType style, float amplitude, float period);
Ease CubicBezier(float p0, float p1, float p2, float p3);

/// The curve's value at the time, whatever the other arguments are.
Ease FromAnimationCurve(std::function<float(float)> curve);
/// Runs the curve once over the duration. Here the third argument is the end value, not the change.
Ease FromScalingAnimationCurve(std::function<float(float)> curve);
inline Ease FromVerticalScalingAnimationCurve(std::function<float(float)> curve) {
    return FromScalingAnimationCurve(std::move(curve));
}

float EasedLerp(const Ease& ease, float from, float to, float t);

/// An ease that overshoots carries the vector past its end.
template <glm::length_t N>
glm::vec<N, float> EaseVector(const Ease& ease, glm::vec<N, float> start, glm::vec<N, float> end, float t,
                              float duration) {
    return LerpUnclamped(start, end, ease(t, 0, 1, duration));
}

/// A rotation stops at its end.
glm::quat EaseQuaternion(const Ease& ease, glm::quat start, glm::quat end, float t, float duration);

}  // namespace EaseMethods
}  // namespace qm
