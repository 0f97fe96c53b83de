#pragma once

#include <functional>

#include "core/Enum.h"
#include "core/Math.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(EaseType, Linear, EaseInSine, EaseOutSine, EaseInOutSine, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseInCubic,
        EaseOutCubic, EaseInOutCubic, EaseInQuart);

/// The puzzle's curves. They only ever rise, so a motion along one can be cut into steps and continued at its speed.
namespace EaseUtility {

/// `t` is held within 0 to 1.
float Evaluate(float t, EaseType type);
/// The time at which the curve reaches `value`.
float InverseEvaluate(float value, EaseType type);
float EvaluateDerivative(float t, EaseType type);

/// Calls `step` now and once a frame, in unscaled time, with an eased progress that ends at exactly 1. Gives false as
/// soon as `step` does.
Task<bool> Play(Seconds duration, EaseType type, std::function<bool(float)> step, CancellationToken token = {});

}  // namespace EaseUtility
}  // namespace qm
