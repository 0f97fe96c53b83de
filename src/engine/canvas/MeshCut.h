#pragma once

#include <span>

#include "core/Math.h"
#include "engine/render/draw/Mesh.h"

namespace qm {

/// The side of a straight line that `Normal` points to.
struct HalfPlane {
    Vec2 Point;
    Vec2 Normal;
};

/// Appends to `result` what lies of the triangles inside every one of `planes`, with colours and texture in place.
void AppendCut(Mesh& result, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
               std::span<const HalfPlane> planes);

}  // namespace qm
