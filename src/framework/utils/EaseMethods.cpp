/*
 * Builds easing functions from In curves on 0 to 1 and hands them out by enum value. A Shape holds
 * one family's In curve; MakeEase binds it to a variant, and Evaluate, run at each call of the
 * resulting Ease, mirrors or halves the curve and scales it by the change. GetEase serves presets
 * from a table built on first use, whose order has to follow EaseType. BackEase and ElasticEase
 * build a fresh Ease with the caller's settings, and the remaining functions wrap a curve or apply
 * an ease.
 */
#include "framework/utils/EaseMethods.h"

#include <array>
#include <vector>

#include "engine/tween/Easing.h"

namespace qm::EaseMethods {
namespace {

// EaseType is laid out in groups of this size, so `style % VariantCount` gives the variant:
// BackEaseOut is 5, and 5 % 4 is 1, Out.
constexpr int VariantCount = 4;
/// An InOut curve has half the time for each half, so its swing and its period are widened to look alike.
constexpr float InOutOvershootFactor = 1.525f;
// Both default periods are fractions of the duration, while a period passed in is in the same unit
// as the time.
constexpr float DefaultPeriod = 0.3f;
constexpr float DefaultInOutPeriod = 0.45f;

// Cast from a number, so the order must stay that of the suffixes in EaseType.
enum class Variant { In, Out, InOut, OutIn };

/// Where a curve is being read.
struct Sample {
    /// From 0 to 1.
    float U;
    float Change;
    float Duration;
    Variant Of;
    // Set when Evaluate reads the shape backwards for an Out half; Elastic needs it for its phase.
    bool IsMirrored;
};

/// A family is defined by its In curve from 0 to 1. Out is its mirror image, and the other two are made of halves.
using Shape = std::function<float(Sample)>;

// In InOut each half runs the curve at double speed over half the change. With Power(2) at u =
// 0.75, out(0.5) is 1 - 0.25 = 0.75, and (1 + 0.75) / 2 gives 0.875 of the change.
float Evaluate(const Shape& shape, Variant variant, float t, float b, float c, float d) {
    const auto in = [&](float u) { return shape({u, c, d, variant, false}); };
    const auto out = [&](float u) { return 1 - shape({1 - u, c, d, variant, true}); };
    const float u = t / d;
    switch (variant) {
        case Variant::In: return b + c * in(u);
        case Variant::Out: return b + c * out(u);
        case Variant::InOut: return b + c * (u < 0.5f ? in(2 * u) : 1 + out(2 * u - 1)) / 2;
        case Variant::OutIn: break;
    }
    // Each half is a whole curve over half the change, so the shape sees Out or In and the halved
    // change, never OutIn. The recursion is one level deep.
    return t < d / 2 ? Evaluate(shape, Variant::Out, 2 * t, b, c / 2, d)
                     : Evaluate(shape, Variant::In, 2 * t - d, b + c / 2, c / 2, d);
}

Ease MakeEase(Shape shape, int style) {
    return [shape = std::move(shape), variant = static_cast<Variant>(style % VariantCount)](
               float t, float b, float c, float d) { return Evaluate(shape, variant, t, b, c, d); };
}

/// Read through `pow`, which now and then rounds otherwise than the engine's products; these curves keep their own
/// figures.
Shape Power(float exponent) {
    return [exponent](Sample at) { return std::pow(at.U, exponent); };
}

Shape Back(float overshoot) {
    return [overshoot](Sample at) {
        // The halves of OutIn arrive as Out and In and so keep the plain overshoot.
        const float s = at.Of == Variant::InOut ? overshoot * InOutOvershootFactor : overshoot;
        return BackIn(at.U, s);
    };
}

Shape Elastic(float amplitude, float period) {
    return [=](Sample at) {
        // Returning the ends as they are makes the curve start and stop exactly, and a change of 0
        // must not reach the division below.
        if (at.U == 0 || at.U == 1 || at.Change == 0) return at.U;
        const float p =
            period != 0 ? period : at.Duration * (at.Of == Variant::InOut ? DefaultInOutPeriod : DefaultPeriod);
        // The gain is never below 1 in size, which keeps 1 / gain within the domain of asin. An
        // amplitude of 0 gives a gain of 1 for any change that gets here.
        const float gain = amplitude < std::abs(at.Change) ? 1 : amplitude / at.Change;
        const float left = 1 - at.U;
        // The spring swings forward in time on the way out too, so its phase is not mirrored with the curve.
        const float angle = (at.IsMirrored ? left : -left) * at.Duration * 2 * Pi / p - std::asin(1 / gain);
        return -gain * std::exp2(-10 * left) * std::sin(angle);
    };
}

// Four parabolas, read from the end of the time because this is the In form. Neighbours meet at 0:
// at u = 1 / 2.75 the first gives 1 - 1, the second 1 - (0.25 + 0.75).
float Bounce(Sample at) {
    constexpr float Span = 2.75f;
    const float u = 1 - at.U;
    const auto arc = [u](float peak, float height) {
        return 1 - (7.5625f * (u - peak / Span) * (u - peak / Span) + height);
    };
    if (u < 1 / Span) return arc(0, 0);
    if (u < 2 / Span) return arc(1.5f, 0.75f);
    if (u < 2.5f / Span) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

float Circle(Sample at) {
    return 1 - std::sqrt(1 - at.U * at.U);
}

float Expo(Sample at) {
    // 2^-10 is not quite 0, so the start is set by hand. The In variant is lowered by 0.001 and
    // ends at 0.999.
    return at.U == 0 ? 0 : std::exp2(10 * (at.U - 1)) - (at.Of == Variant::In ? 0.001f : 0);
}

float Sine(Sample at) {
    return SineIn(at.U);
}

std::vector<Ease> MakeAllEases() {
    // The order must match the groups in EaseType. ElasticEaseInOut is 22: 22 / 4 is 5, the fifth
    // family after the linear group, and 22 % 4 is 2, InOut.
    const std::array<Shape, 11> families{Back(BackOvershoot),
                                         Bounce,
                                         Circle,
                                         Power(3),
                                         Elastic(0, 0),
                                         Expo,
                                         Power(2),
                                         Power(4),
                                         Power(5),
                                         Sine,
                                         Power(5)};
    // Four linear entries fill the values below BackEaseIn, so AnimationCurve reads as linear too.
    std::vector<Ease> eases(VariantCount, [](float t, float b, float c, float d) { return c * t / d + b; });
    for (const Shape& family : families) {
        for (int variant = 0; variant < VariantCount; ++variant) eases.push_back(MakeEase(family, variant));
    }
    return eases;
}

}  // namespace

const Ease& GetEase(EaseType style) {
    static const std::vector<Ease> eases = MakeAllEases();
    // Static, so that the reference returned for an unknown style stays valid.
    static const Ease none;
    const auto index = static_cast<std::size_t>(style);
    return index < eases.size() ? eases[index] : none;
}

// Only the variant is taken from the style; its family is ignored, so BounceEaseOut gives a Back
// Out curve.
Ease BackEase(EaseType style, float overshoot) {
    return MakeEase(Back(overshoot), static_cast<int>(style));
}

Ease ElasticEase(EaseType style, float amplitude, float period) {
    return MakeEase(Elastic(amplitude, period), static_cast<int>(style));
}

// The four values are heights at evenly spaced times, as fractions of the change. With 0, 0, 1, 1
// the midpoint is 0.375 + 0.125 = 0.5.
Ease CubicBezier(float p0, float p1, float p2, float p3) {
    return [=](float t, float b, float c, float d) {
        const float u = t / d;
        const float v = 1 - u;
        return (v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3) * c + b;
    };
}

Ease FromAnimationCurve(std::function<float(float)> curve) {
    return [curve = std::move(curve)](float t, float, float, float) { return curve(t); };
}

Ease FromScalingAnimationCurve(std::function<float(float)> curve) {
    return [curve = std::move(curve)](float t, float start, float end, float d) {
        // A duration of 0 would divide by zero, so the movement counts as finished. Called with 0
        // and 1, as EaseQuaternion does, end value and change are the same number.
        return d <= 0 ? end : LerpUnclamped(start, end, curve(t / d));
    };
}

float EasedLerp(const Ease& ease, float from, float to, float t) {
    // The duration is 1, so `t` is the fraction of the way.
    return ease(t, from, to - from, 1);
}

glm::quat EaseQuaternion(const Ease& ease, glm::quat start, glm::quat end, float t, float duration) {
    return glm::slerp(start, end, Clamp01(ease(t, 0, 1, duration)));
}

}  // namespace qm::EaseMethods
