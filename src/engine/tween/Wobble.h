#pragma once

#include <vector>

#include "core/Math.h"

namespace qm {

/// An offset that leaves zero, swings through ever smaller turning points and ends at zero again.
class Wobble {
public:
    static Wobble Punch(Vec3 punch, float duration, int vibrato, float elasticity);
    static Wobble Shake(Vec2 strength, float duration, int vibrato, float randomness);

    /// For a progress from 0 to 1. Each swing is slower than the one before it.
    Vec3 At(float progress) const;

private:
    std::vector<Vec3> _turns{Vec3(0)};
};

}  // namespace qm
