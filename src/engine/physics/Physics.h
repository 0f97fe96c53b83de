#pragma once

#include <cstdint>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"

namespace qm {

struct RayHit {
    Handle<qm::Collider> Collider;
    Vec2 Point;
    /// 0 when the ray starts inside the collider.
    float Distance = 0;
};

/// Questions to the enabled colliders. Equals come in the order in which they were enabled.
namespace Physics {

/// One hit for each collider that the ray meets, nearest first.
std::vector<RayHit> Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask = Layers::Everything);
std::vector<Handle<Collider>> OverlapPoint(Vec2 point, uint32_t layerMask = Layers::Everything);

}  // namespace Physics
}  // namespace qm
