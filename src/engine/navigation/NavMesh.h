#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"

namespace qm {

/// What a mesh is built from: convex quads in the plane, their corners in order.
struct NavGeometry {
    using Quad = std::array<Vec2, 4>;

    std::vector<Quad> Ground;
    std::vector<Quad> Obstacles;
    /// How far the walkable area keeps from obstacles and from the rim of the ground.
    float AgentRadius = 0.1f;
    /// The finest detail that is kept.
    float CellSize = 0.05f;
};

/// A partial path ends as near to its goal as one can walk.
QM_ENUM(NavPathStatus, Complete, Partial, Invalid);

struct NavPath {
    NavPathStatus Status = NavPathStatus::Invalid;
    /// From the start to the end; none when it is invalid.
    std::vector<Vec2> Corners;
};

/// Where one can walk. It may be built on any thread and is then asked on one.
class NavMesh {
public:
    /// How far off the mesh the ends of a path may lie.
    static constexpr float SnapDistance = 1;

    /// Throws when the ground is too large for its cell size.
    explicit NavMesh(const NavGeometry& geometry);
    ~NavMesh();

    /// The nearest walkable point within `radius`.
    std::optional<Vec2> Nearest(Vec2 point, float radius) const;
    /// The nearest point of the walkable area's border, however far.
    std::optional<Vec2> NearestEdge(Vec2 point) const;
    NavPath FindPath(Vec2 from, Vec2 to) const;
    /// Where a short step ends, sliding along whatever is in its way.
    Vec2 Slide(Vec2 from, Vec2 to) const;

private:
    struct Native;

    std::unique_ptr<Native> _native;
    std::vector<std::array<Vec2, 2>> _edges;
};

}  // namespace qm
