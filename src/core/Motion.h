#pragma once

#include <type_traits>

#include "core/Math.h"

namespace qm {

/// One step of a critically damped spring that reaches `target` in about `smoothTime` and never passes it.
/// `velocity` carries the motion from one step to the next.
template <class T>
T SmoothDamp(T current, std::type_identity_t<T> target, T& velocity, float smoothTime, float deltaTime) {
    const float omega = 2 / std::max(smoothTime, 0.0001f);
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const T change = current - target;
    const T impulse = (velocity + omega * change) * deltaTime;
    const T result = target + (change + impulse) * decay;
    const bool overshoots = glm::dot(target - current, result - target) > 0;
    velocity = overshoots ? T(0) : (velocity - omega * impulse) * decay;
    return overshoots ? target : result;
}

/// `SmoothDamp` that comes to rest on `target` once within `rest` of it along every axis, where the spring alone would
/// only ever near it. A view that rests shows the same picture from one frame to the next.
template <class T>
T SmoothDampToRest(T current, std::type_identity_t<T> target, T& velocity, float smoothTime, float deltaTime,
                   float rest) {
    const T result = SmoothDamp(current, target, velocity, smoothTime, deltaTime);
    const T distance = glm::abs(result - target);
    bool isNear = false;
    if constexpr (std::is_arithmetic_v<T>) {
        isNear = distance <= rest;
    } else {
        isNear = glm::all(glm::lessThanEqual(distance, T(rest)));
    }
    if (!isNear) return result;
    velocity = T(0);
    return target;
}

/// Lets a view be dragged a little past its bounds, and springs it back once it is let go.
struct SoftBounds {
    bool Enabled = true;
    float MaxDistance = 0;
    float DragDamping = 0;
    float ReturnTime = 0;

    /// One step of `target` held near `allowed`, the nearest place within the bounds. While dragged it follows by
    /// `DragDamping` of the way and never strays more than `MaxDistance`; let go, it springs back in about
    /// `ReturnTime`. Switched off, or with no distance to stray, the bounds are hard.
    Vec2 Hold(Vec2 target, Vec2 allowed, bool isDragged, Vec2& velocity, float deltaTime) const {
        if (!Enabled || MaxDistance <= 0) return allowed;
        if (SqrLength(target - allowed) <= 0.0001f) {
            velocity = Vec2(0);
            return target;
        }
        const Vec2 strayed = MoveTowards(allowed, target, MaxDistance);
        return isDragged ? Lerp(allowed, strayed, DragDamping)
                         : SmoothDamp(strayed, allowed, velocity, ReturnTime, deltaTime);
    }
};

/// Smooth gradient noise from 0 to 1, with about one feature to a unit square; always the same at the same point.
float PerlinNoise(float x, float y);

}  // namespace qm
