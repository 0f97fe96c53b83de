#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"

namespace qm {

struct Sprite;

/// Colours have straight alpha and multiply the texture.
struct Vertex {
    Vec2 Position;
    Vec2 Uv;
    Color32 Color{255, 255, 255, 255};
};

using VertexIndex = uint32_t;

/// Triangles in the plane, drawn in order and from both sides.
struct Mesh {
    /// A quad that shows a single opaque colour of the texture throughout, such as a nine-slice picture's plain middle,
    /// so that it can be drawn in that colour alone. It holds while it is the mesh's last.
    struct SolidQuad {
        uint32_t FirstVertex = 0;
        uint32_t FirstIndex = 0;
        Color32 Color;
    };

    std::vector<Vertex> Vertices;
    std::vector<VertexIndex> Indices;
    std::optional<SolidQuad> Solid;
    /// An upright rectangle that it paints over in full with opaque texels, as a tiled or nine-slice opaque picture
    /// does its area.
    std::optional<Rect> Cover;

    bool IsEmpty() const { return Indices.empty(); }
    /// Keeps the memory.
    void Clear();
    Rect Bounds() const;

    VertexIndex AddVertex(const Vertex& vertex) {
        Vertices.push_back(vertex);
        return static_cast<VertexIndex>(Vertices.size() - 1);
    }
    void AddTriangle(VertexIndex a, VertexIndex b, VertexIndex c) {
        // A list would go through the general range insert, which costs far more than three elements.
        Indices.push_back(a);
        Indices.push_back(b);
        Indices.push_back(c);
    }
    /// Corners in order round the quad.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    void AddRect(const Rect& area, const Rect& uv, Color32 color = {255, 255, 255, 255});
    /// Stretches the sprite's middle over `area`. Its borders measure `scale` for each of the sprite's own units, and
    /// shrink where they do not fit.
    void AddSliced(const Sprite& sprite, const Rect& area, float scale, Color32 color = {255, 255, 255, 255});
    /// The same, but the middle repeats from the bottom left.
    void AddTiled(const Sprite& sprite, const Rect& area, float scale, Color32 color = {255, 255, 255, 255});
    /// Nine slices that keep a running stitch even: the middles repeat a whole number of times, and corners that do not
    /// fit shrink without losing their shape.
    void AddSewn(const Sprite& sprite, const Rect& area, float scale, Color32 color = {255, 255, 255, 255});
};

}  // namespace qm
