#pragma once

#include <memory>
#include <optional>

#include "core/Math.h"
#include "engine/navigation/NavMesh.h"

namespace qm {

/// The mesh that agents walk on, and questions to it. They lie in the plane; a point's z is carried along. Without a
/// mesh nothing is found.
namespace Navigation {

const std::shared_ptr<const NavMesh>& Mesh();
/// A `NavSurface` does this while it is enabled.
void SetMesh(std::shared_ptr<const NavMesh> mesh);

/// The nearest walkable point within `radius`.
std::optional<Vec3> SamplePosition(Vec3 point, float radius);
std::optional<Vec3> ClosestEdge(Vec3 point);
NavPath CalculatePath(Vec2 from, Vec2 to);

}  // namespace Navigation
}  // namespace qm
