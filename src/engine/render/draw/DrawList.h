#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/draw/Affine2.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/material/Material.h"

namespace qm {

/// What triangles are drawn with. Every part is optional; the texture must outlive the drawing of the frame.
struct Brush {
    /// None is plain white.
    const qm::Texture* Texture = nullptr;
    const qm::Material* Material = nullptr;
    const MaterialProperties* Properties = nullptr;
    /// Draws a baked page's art from the sheets that painted art shares, in its own colours where it has no palette,
    /// so that art standing among painted art shares its calls.
    bool SharesSheets = false;
};

/// Everything that one view shows, in painting order. Neighbours that share a texture, a grey and a clip become one
/// draw call. It knows nothing of GL, so tests can read it.
class DrawList {
public:
    /// A run of indices drawn with one call.
    struct Batch {
        const qm::Texture* Texture = nullptr;
        float Grayscale = 0;
        std::optional<Rect> Clip;
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
        /// Whether every pixel it covers is painted over in full, so that it needs no blending and hides what lies
        /// beneath: triangles of full opacity, untextured or on an opaque texture.
        bool IsOpaque = false;
        Color Highlight{1, 1, 1, 0};
        /// The one colour, opaque, of every texel that it samples, so that it can be drawn in that colour alone.
        std::optional<Color32> Solid;
    };

    /// The first part of the list, which a camera may keep drawn from one picture to the next while it stays the same.
    struct StillPart {
        uint32_t BatchCount = 0;
        uint32_t VertexCount = 0;
        uint32_t IndexCount = 0;
    };

    /// Starts again, keeping the memory. `view` is the part of the plane that shows: world units for a camera, screen
    /// pixels for the overlay. `pixel` is the size of one of its pixels in the same units.
    void Reset(const Rect& view, Vec2 pixel = {1, 1});
    const Rect& View() const { return _view; }
    Vec2 PixelSize() const { return _pixel; }

    /// The first batch that shows: everything before it lies under an opaque rectangle that covers the whole view.
    uint32_t FirstShownBatch() const { return _firstShownBatch; }

    /// Ends the still part with what has been added so far; nothing that follows shares a call with it.
    void EndStillPart();
    /// Empty unless it was ended since the last reset.
    const StillPart& Still() const { return _still; }

    /// Cuts what follows to an upright rectangle, in the same space as the view.
    void SetClip(const std::optional<Rect>& clip) { _clip = clip; }
    const std::optional<Rect>& Clip() const { return _clip; }

    void Add(const Brush& brush, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
             const Affine2& transform = {}, const Color& tint = {1, 1, 1, 1});
    /// A mesh's solid quad goes into a call of its own, which the GPU may fill with its colour alone.
    void Add(const Brush& brush, const Mesh& mesh, const Affine2& transform = {}, const Color& tint = {1, 1, 1, 1});
    /// One textured rectangle; left out when it is outside the view.
    void AddRect(const Brush& brush, const Rect& area, const Rect& uv, const Affine2& transform, const Color& tint);

    /// Colours here are premultiplied. Additive ones have no alpha, which is how they share a call with the rest.
    std::span<const Vertex> Vertices() const { return _vertices; }
    std::span<const VertexIndex> Indices() const { return _indices; }
    std::span<const Batch> Batches() const { return _batches; }

private:
    /// Whether every vertex added is opaque.
    bool Append(const Brush& brush, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
                const Affine2& transform, const Color& tint, const std::optional<Color32>& solid);
    void Extend(const Brush& brush, size_t indexCount, const std::optional<Color32>& solid = std::nullopt);
    /// Whether the batch stays opaque once these vertices, already shaded, are in it.
    void KeepOpaqueIf(bool isOpaque) { _batches.back().IsOpaque &= isOpaque; }
    /// Notes whether the last four vertices, drawn as two triangles, cover the whole view and hide all before them.
    void NoteCover();
    /// Notes whether a mesh's opaque rectangle, placed by `transform`, covers the whole view.
    void NoteCover(const Rect& cover, const Affine2& transform);

    Rect _view;
    Vec2 _pixel{1, 1};
    std::optional<Rect> _clip;
    std::vector<Vertex> _vertices;
    std::vector<VertexIndex> _indices;
    std::vector<Batch> _batches;
    StillPart _still;
    uint32_t _firstShownBatch = 0;
};

}  // namespace qm
