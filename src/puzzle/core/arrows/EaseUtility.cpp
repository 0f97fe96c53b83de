/*
 * Evaluates the easing curves, inverts them, measures their slope and plays them over time.
 * Everything goes through Evaluate, which clamps its time.
 */
#include "puzzle/core/arrows/EaseUtility.h"

#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Easing.h"

namespace qm {

float EaseUtility::Evaluate(float t, EaseType type) {
    static_assert(static_cast<int>(EaseType::EaseInOutCubic) == static_cast<int>(Easing::InOutCubic),
                  "Up to here the two lists of curves are the same.");
    t = Clamp01(t);
    // The cast holds only as far as the assertion reaches; a curve listed after that needs its own
    // formula, as EaseInQuart has.
    return type == EaseType::EaseInQuart ? t * t * t * t : Eased(static_cast<Easing>(type), t);
}

float EaseUtility::InverseEvaluate(float value, EaseType type) {
    constexpr int Bisections = 20;
    value = Clamp01(value);
    if (type == EaseType::Linear || value == 0 || value == 1) return value;
    float low = 0;
    float high = 1;
    // Halving works because the curves only rise. For EaseInQuad and 0.25 it closes in on 0.5, to
    // within about a millionth after 20 rounds.
    for (int i = 0; i < Bisections; ++i) {
        const float middle = (low + high) / 2;
        (Evaluate(middle, type) < value ? low : high) = middle;
    }
    return (low + high) / 2;
}

float EaseUtility::EvaluateDerivative(float t, EaseType type) {
    constexpr float Reach = 0.001f;
    const float before = Clamp01(Clamp01(t) - Reach);
    const float after = Clamp01(Clamp01(t) + Reach);
    return std::max((Evaluate(after, type) - Evaluate(before, type)) / (after - before), 0.f);
}

Task<bool> EaseUtility::Play(Seconds duration, EaseType type, std::function<bool(float)> step,
                             CancellationToken token) {
    token.ThrowIfCancelled();
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::UnscaledDelta();
        if (!step(Evaluate(elapsed / duration, type))) co_return false;
        co_await NextFrame(token);
    }
    // Lands on the exact end, even for a duration of zero. The loop may already have passed 1, so
    // `step` must bear getting it twice.
    co_return step(1);
}

}  // namespace qm
