/*
 * Answers ray and point queries in two steps: the shared grid picks out the colliders whose bounds
 * touch the query's rectangle, and each one's World shape then gives the exact answer.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/ColliderGrid.h"

namespace qm {

std::vector<RayHit> Physics::Raycast(Vec2 origin, Vec2 direction, float length, uint32_t layerMask) {
    direction = Normalized(direction);
    std::vector<RayHit> hits;
    if (direction == Vec2(0)) return hits;
    // An endless ray is cut to the largest float, as infinity times a zero component of the
    // direction would make the end NaN.
    const Vec2 end = origin + direction * std::min(length, std::numeric_limits<float>::max());
    for (const auto* entry : ColliderGrid::Shared().Search(Rect{origin, origin}.Including(end), layerMask)) {
        const std::optional<float> distance = entry->World.Intersect(origin, direction);
        if (distance && *distance <= length) hits.push_back({entry->Owner, origin + direction * *distance, *distance});
    }
    std::ranges::stable_sort(hits, {}, &RayHit::Distance);
    return hits;
}

std::vector<Handle<Collider>> Physics::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Handle<Collider>> colliders;
    for (const auto* entry : ColliderGrid::Shared().Search({point, point}, layerMask)) {
        if (entry->World.Contains(point)) colliders.emplace_back(entry->Owner);
    }
    return colliders;
}

}  // namespace qm
