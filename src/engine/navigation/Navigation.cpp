/*
 * Keeps the one mesh that callers share and answers planar questions from it, with an empty result
 * while none is set.
 */
#include "engine/navigation/Navigation.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<std::shared_ptr<const NavMesh>> Current;

std::optional<Vec3> AtDepth(const std::optional<Vec2>& point, float z) {
    return point ? std::optional(Vec3(*point, z)) : std::nullopt;
}

}  // namespace

// The reference is to the shared slot, so it shows a later SetMesh; copy the pointer to keep hold
// of one mesh.
const std::shared_ptr<const NavMesh>& Navigation::Mesh() {
    return *Current;
}

void Navigation::SetMesh(std::shared_ptr<const NavMesh> mesh) {
    *Current = std::move(mesh);
}

std::optional<Vec3> Navigation::SamplePosition(Vec3 point, float radius) {
    return Mesh() ? AtDepth(Mesh()->Nearest(point, radius), point.z) : std::nullopt;
}

std::optional<Vec3> Navigation::ClosestEdge(Vec3 point) {
    return Mesh() ? AtDepth(Mesh()->NearestEdge(point), point.z) : std::nullopt;
}

NavPath Navigation::CalculatePath(Vec2 from, Vec2 to) {
    return Mesh() ? Mesh()->FindPath(from, to) : NavPath{};
}

}  // namespace qm
