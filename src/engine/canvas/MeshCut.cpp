/*
 * Cuts triangles to the convex region shared by a set of half planes, keeping the side that each
 * normal points to. Triangles wholly inside are copied and those wholly beyond one plane dropped;
 * the rest are clipped by one plane after another and added as fans. Results are appended, so
 * several cuts can build up one mesh.
 */
#include "engine/canvas/MeshCut.h"

#include <vector>

namespace qm {
namespace {

Vertex Between(const Vertex& a, const Vertex& b, float t) {
    const Color color = Lerp(Color::FromBytes(a.Color), Color::FromBytes(b.Color), t);
    return {Lerp(a.Position, b.Position, t), Lerp(a.Uv, b.Uv, t), color.ToBytes()};
}

// `kept` must be a different vector from `polygon`, since it is cleared before the corners are
// read.
void CutPolygon(const std::vector<Vertex>& polygon, const HalfPlane& plane, std::vector<Vertex>& kept) {
    kept.clear();
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vertex& from = polygon[i];
        const Vertex& to = polygon[(i + 1) % polygon.size()];
        const float fromDepth = glm::dot(from.Position - plane.Point, plane.Normal);
        const float toDepth = glm::dot(to.Position - plane.Point, plane.Normal);
        if (fromDepth >= 0) kept.push_back(from);
        // Only depths of strictly opposite sign add a crossing, so the divisor is not zero and a
        // corner on the plane is not doubled. Depths 3 and -1 cross at 3 / 4 of the way.
        if (fromDepth * toDepth < 0) kept.push_back(Between(from, to, fromDepth / (fromDepth - toDepth)));
    }
}

/// Where a triangle lies against every plane: inside them all, wholly outside one, or across some.
enum class Side { Inside, Outside, Across };

Side SideOf(const Vertex& a, const Vertex& b, const Vertex& c, std::span<const HalfPlane> planes) {
    Side side = Side::Inside;
    for (const HalfPlane& plane : planes) {
        const float depthA = glm::dot(a.Position - plane.Point, plane.Normal);
        const float depthB = glm::dot(b.Position - plane.Point, plane.Normal);
        const float depthC = glm::dot(c.Position - plane.Point, plane.Normal);
        if (depthA < 0 && depthB < 0 && depthC < 0) return Side::Outside;
        // The search goes on, as a later plane may still have the whole triangle outside.
        if (depthA < 0 || depthB < 0 || depthC < 0) side = Side::Across;
    }
    return side;
}

}  // namespace

void AppendCut(Mesh& result, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
               std::span<const HalfPlane> planes) {
    std::vector<Vertex> polygon;
    std::vector<Vertex> kept;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        // Most of a picture lies well inside its outline or wholly beyond one edge, and is kept or left as it is.
        const Side side = SideOf(a, b, c, planes);
        if (side == Side::Outside) continue;
        if (side == Side::Inside) {
            const auto first = static_cast<VertexIndex>(result.Vertices.size());
            result.Vertices.insert(result.Vertices.end(), {a, b, c});
            result.AddTriangle(first, first + 1, first + 2);
            continue;
        }
        polygon = {a, b, c};
        for (const HalfPlane& plane : planes) {
            CutPolygon(polygon, plane, kept);
            // What one plane leaves is the input for the next.
            polygon.swap(kept);
        }
        // Near a corner of the region a triangle can miss it without lying wholly beyond any one
        // plane; clipping then leaves too few corners to draw.
        if (polygon.size() < 3) continue;

        const auto first = static_cast<VertexIndex>(result.Vertices.size());
        result.Vertices.insert(result.Vertices.end(), polygon.begin(), polygon.end());
        // A clipped triangle stays convex, so a fan from its first corner covers it: five corners
        // give 0-1-2, 0-2-3 and 0-3-4.
        for (VertexIndex corner = 2; corner < polygon.size(); ++corner) {
            result.AddTriangle(first, first + corner - 1, first + corner);
        }
    }
}

}  // namespace qm
