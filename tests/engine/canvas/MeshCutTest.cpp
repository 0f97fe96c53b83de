#include <gmock/gmock.h>

#include <vector>

#include "engine/canvas/MeshCut.h"

namespace qm {
namespace {

/// The square from (0, 0) to (10, 10), its corners cut off along a line at each.
std::vector<HalfPlane> Outline() {
    return {{{0, 0}, {1, 0}}, {{10, 0}, {-1, 0}}, {{0, 0}, {0, 1}},  {{0, 10}, {0, -1}},
            {{0, 1}, {1, 1}}, {{9, 0}, {-1, 1}},  {{0, 9}, {1, -1}}, {{10, 9}, {-1, -1}}};
}

bool IsInside(Vec2 point) {
    for (const HalfPlane& plane : Outline()) {
        if (glm::dot(point - plane.Point, plane.Normal) < -1e-4f) return false;
    }
    return true;
}

Mesh Cut(std::vector<Vertex> vertices) {
    std::vector<VertexIndex> indices(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<VertexIndex>(i);
    Mesh result;
    AppendCut(result, vertices, indices, Outline());
    return result;
}

TEST(MeshCutTest, KeepsWhatLiesInsideAsItIsLeavesOutWhatLiesBeyondAndCutsWhatCrosses) {
    const Vertex a{{2, 2}, {0.1f, 0.2f}, {10, 20, 30, 255}};
    const Vertex b{{8, 2}, {0.7f, 0.2f}, {40, 50, 60, 200}};
    const Vertex c{{5, 7}, {0.4f, 0.9f}, {70, 80, 90, 100}};
    const std::vector<Vertex> given{a, b, c};
    const Mesh inside = Cut(given);
    ASSERT_EQ(inside.Vertices.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Vertex& kept = inside.Vertices[inside.Indices[i]];
        EXPECT_EQ(kept.Position, given[i].Position);
        EXPECT_EQ(kept.Uv, given[i].Uv);
        EXPECT_EQ(kept.Color, given[i].Color);
    }

    // Beyond one edge, and beyond a cut corner though inside the square's box.
    EXPECT_TRUE(Cut({{{12, 1}}, {{15, 1}}, {{13, 8}}}).Indices.empty());
    EXPECT_TRUE(Cut({{{9.6f, 9.6f}}, {{10, 9.7f}}, {{9.7f, 10}}}).Indices.empty());

    // Across the corner at (10, 10): what is left lies inside, and covers the triangle's part of the outline.
    const Mesh across = Cut({{{6, 6}}, {{12, 6}}, {{6, 12}}});
    ASSERT_FALSE(across.Indices.empty());
    float area = 0;
    for (size_t i = 0; i + 2 < across.Indices.size(); i += 3) {
        const Vec2 p = across.Vertices[across.Indices[i]].Position;
        const Vec2 q = across.Vertices[across.Indices[i + 1]].Position;
        const Vec2 r = across.Vertices[across.Indices[i + 2]].Position;
        EXPECT_TRUE(IsInside(p) && IsInside(q) && IsInside(r));
        area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    // The triangle of area 18, less the two of area 2 beyond the square's sides.
    EXPECT_NEAR(area, 14, 1e-3f);
}

}  // namespace
}  // namespace qm
