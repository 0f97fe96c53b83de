/*
 * Turns a cat's movement into two switches, flipped and facing back, that resist quick changes.
 * Follow blends each new direction into a smoothed one, and Lean turns a switch over once that
 * direction pulls far enough to its other side and the switch has rested long enough.
 */
#include "town/cats/behavior/CatFacing.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Fields.h"

namespace qm {

void CatFacing::Bind(Fields& fields) {
    fields.Value("_directionSmoothing", _directionSmoothing);
    fields.Value("_directionDeadZone", _directionDeadZone);
    fields.Value("_flipSwitchThreshold", _flipSwitchThreshold);
    fields.Value("_backSwitchThreshold", _backSwitchThreshold);
    fields.Value("_minDirectionSwitchIntervalSeconds", _minDirectionSwitchIntervalSeconds);
    fields.Value("_minDirectionSpeed", _minDirectionSpeed);
}

bool CatFacing::Follow(Vec2 movement, float speed, double now, float deltaSeconds) {
    if (glm::length(movement) <= std::max(0.0001f, _directionDeadZone)) return _hasDirection;

    const Vec2 direction = Normalized(movement);
    if (std::exchange(_hasDirection, true)) {
        // The exponential ties the blend to elapsed time, not to the number of calls: at a
        // smoothing of 14 and 0.1 s it is 1 - exp(-1.4), about 0.75.
        const float blend = 1 - std::exp(-std::max(1.f, _directionSmoothing) * std::max(0.f, deltaSeconds));
        _smoothedDirection = Lerp(_smoothedDirection, direction, blend);
        // Made a unit again, it could never swing round to the very opposite of itself.
        if (glm::dot(_smoothedDirection, direction) > 0) _smoothedDirection = Normalized(_smoothedDirection);
    } else {
        _smoothedDirection = direction;
        // The first direction after a reset sets both sides at once, whatever the speed or the
        // thresholds.
        _flip = {direction.x > 0, now};
        _back = {direction.y > 0, now};
    }
    if (speed >= std::max(0.01f, _minDirectionSpeed)) {
        Lean(_flip, _smoothedDirection.x, _flipSwitchThreshold, now);
        Lean(_back, _smoothedDirection.y, _backSwitchThreshold, now);
    }
    return true;
}

void CatFacing::Lean(Side& side, float direction, float threshold, double now) const {
    // With a threshold of 0.12, a side that is on stays on at -0.1 and may turn off at -0.2.
    const bool pullsAway = (side.IsOn ? -direction : direction) > std::max(0.01f, threshold);
    if (pullsAway && now - side.SwitchedAt >= _minDirectionSwitchIntervalSeconds) side = {!side.IsOn, now};
}

void CatFacing::OffsetTimeAnchors(float seconds) {
    _flip.SwitchedAt += seconds;
    _back.SwitchedAt += seconds;
}

}  // namespace qm
