#pragma once

#include <algorithm>
#include <optional>

#include "engine/navigation/Navigation.h"

namespace qm {

/// The nearest ground that a cat can stand on, sought in five ever wider circles.
inline std::optional<Vec3> FindFooting(Vec3 point, float firstRadius) {
    for (const float widening : {1.f, 2.f, 4.f, 8.f, 16.f}) {
        if (const auto ground = Navigation::SamplePosition(point, std::max(0.1f, firstRadius) * widening))
            return ground;
    }
    return std::nullopt;
}

}  // namespace qm
