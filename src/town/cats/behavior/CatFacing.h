#pragma once

#include "core/Math.h"

namespace qm {

class Fields;

/// Which way a moving cat faces. It follows the direction of travel with a little reluctance, so that a cat that
/// steers round another does not flicker.
class CatFacing {
public:
    /// Lists its settings among those of the component that holds it.
    void Bind(Fields& fields);

    /// False while the cat has not really moved since the last reset, and so faces nowhere yet.
    bool Follow(Vec2 movement, float speed, double now, float deltaSeconds);
    void Reset() { _hasDirection = false; }
    void OffsetTimeAnchors(float seconds);

    /// Facing right.
    bool IsFlipped() const { return _flip.IsOn; }
    /// Walking up the screen.
    bool IsFacingBack() const { return _back.IsOn; }
    float MinDirectionSpeed() const { return _minDirectionSpeed; }

private:
    struct Side {
        bool IsOn = false;
        double SwitchedAt = 0;
    };

    void Lean(Side& side, float direction, float threshold, double now) const;

    float _directionSmoothing = 14;
    float _directionDeadZone = 0.02f;
    float _flipSwitchThreshold = 0.12f;
    float _backSwitchThreshold = 0.1f;
    float _minDirectionSwitchIntervalSeconds = 0.12f;
    float _minDirectionSpeed = 0.12f;

    bool _hasDirection = false;
    Vec2 _smoothedDirection{1, 0};
    Side _flip;
    Side _back;
};

}  // namespace qm
