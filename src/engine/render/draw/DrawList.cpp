/*
 * Gathers everything a view shows into one vertex array, one index array and a row of batches that
 * are ranges of the indices. An add first finds its texture, which may be a shared sheet with uvs
 * of its own, then lets Extend join the last batch or open another, and only then writes its
 * indices and vertices, because a new batch starts at the index count of that moment. Once they
 * are written, the batch may lose its opaque flag, and a picture that hides the whole view moves
 * the first shown batch forward. That check reads the newest vertices and batch, so it has to come
 * last.
 */
#include "engine/render/draw/DrawList.h"

#include <algorithm>
#include <array>

#include "engine/render/atlas/AtlasPage.h"

namespace qm {
namespace {

constexpr Color32 White{255, 255, 255, 255};

/// Turns a vertex's straight colour into the premultiplied one that is drawn.
class Shading {
public:
    Shading(const Brush& brush, const Color& tint)
        : _tint{Clamp01(tint.R), Clamp01(tint.G), Clamp01(tint.B), Clamp01(tint.A)},
          _isAdditive(brush.Material && brush.Material->Blend == BlendMode::Additive) {}

    Color32 operator()(Color32 color) const {
        // Alpha stays on the 0 to 255 scale while the colour is multiplied by its fraction: (200,
        // 100, 0, 128) under a white tint of alpha 0.5 gives alpha 64 and the colour (50, 25, 0).
        // An additive brush writes alpha 0 whatever the tint, which also takes its batch out of
        // the opaque ones.
        const float alpha = color.A * _tint.A;
        const float scale = alpha * (1.f / 255);
        return {Byte(color.R * _tint.R * scale), Byte(color.G * _tint.G * scale), Byte(color.B * _tint.B * scale),
                Byte(_isAdditive ? 0 : alpha)};
    }

private:
    // The tint is clamped to 1, so a value is at most 255 and adding a half before truncating
    // cannot run past a byte.
    static uint8_t Byte(float value) { return value > 0 ? static_cast<uint8_t>(value + 0.5f) : 0; }

    Color _tint;
    bool _isAdditive;
};

bool Encloses(const Rect& outer, const Rect& inner) {
    return outer.Min.x <= inner.Min.x && outer.Min.y <= inner.Min.y && outer.Max.x >= inner.Max.x &&
           outer.Max.y >= inner.Max.y;
}

const Palette* PaletteOf(const Brush& brush) {
    // A palette among the brush's own properties wins over the material's.
    if (brush.Properties && brush.Properties->Palette) return &*brush.Properties->Palette;
    if (brush.Material && brush.Material->Properties.Palette) return &*brush.Material->Properties.Palette;
    return nullptr;
}

/// The texture that a brush draws with, and for painted art on a shared sheet, where the part within `uv` lies on it.
struct Source {
    const Texture* Texture = nullptr;
    std::optional<PaintedPart> Part;
};

// The bounds come as a function, so that a brush that returns early does not pay for a walk over
// its vertices.
Source SourceOf(const Brush& brush, const auto& uvBounds) {
    const Palette* palette = brush.Texture ? PaletteOf(brush) : nullptr;
    if (!palette && !brush.SharesSheets) return {brush.Texture};
    // Only baked pages are paintable, or go on the shared sheets.
    if (const auto* page = dynamic_cast<const AtlasPage*>(brush.Texture)) {
        if (auto part = page->SharedPartOf(palette, uvBounds)) return {part->Texture, part};
    }
    // A palette is looked up only when there is a texture, so the one dereferenced here is not
    // null. Without a palette the brush's texture is passed on as it is, null included.
    return {palette ? &brush.Texture->Painted(*palette) : brush.Texture};
}

float GrayscaleOf(const Brush& brush) {
    // Unlike the palette, neither side overrides the other: the greyer of the two counts.
    return Clamp01(std::max(brush.Properties ? brush.Properties->Grayscale : 0,
                            brush.Material ? brush.Material->Properties.Grayscale : 0));
}

Color HighlightOf(const Brush& brush) {
    return brush.Properties && brush.Texture ? brush.Properties->Highlight : Color{1, 1, 1, 0};
}

}  // namespace

void DrawList::Reset(const Rect& view, Vec2 pixel) {
    _view = view;
    _pixel = pixel;
    _clip.reset();
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    _still = {};
    _firstShownBatch = 0;
}

void DrawList::EndStillPart() {
    _still = {static_cast<uint32_t>(_batches.size()), static_cast<uint32_t>(_vertices.size()),
              static_cast<uint32_t>(_indices.size())};
}

void DrawList::Add(const Brush& brush, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
                   const Affine2& transform, const Color& tint) {
    Append(brush, vertices, indices, transform, tint, std::nullopt);
}

void DrawList::Add(const Brush& brush, const Mesh& mesh, const Affine2& transform, const Color& tint) {
    const std::span<const Vertex> vertices = mesh.Vertices;
    const std::span<const VertexIndex> indices = mesh.Indices;
    // The quad can be split off only while it is the mesh's last four vertices and six indices; a
    // mesh that has grown since is drawn whole.
    const std::optional<Mesh::SolidQuad>& solid = mesh.Solid;
    // A highlight rims the picture's outline, which only the texture tells.
    if (!solid || solid->FirstVertex + 4 != vertices.size() || solid->FirstIndex + 6 != indices.size() ||
        HighlightOf(brush).A > 0) {
        // The cover counts only if something was drawn and each vertex came out opaque, so a tint
        // of alpha 0.5 rules it out.
        if (Append(brush, vertices, indices, transform, tint, std::nullopt) && mesh.Cover) {
            NoteCover(*mesh.Cover, transform);
        }
        return;
    }
    // When the mesh is nothing but its solid quad, no indices are left here and this call adds
    // nothing.
    Append(brush, vertices.first(solid->FirstVertex), indices.first(solid->FirstIndex), transform, tint, std::nullopt);
    std::array<VertexIndex, 6> corners{};
    // Append counts indices from the start of the vertices it is given, so a quad at vertex 16
    // turns 16, 17, 18, 18, 19, 16 into 0, 1, 2, 2, 3, 0.
    std::ranges::transform(indices.last(6), corners.begin(),
                           [&](VertexIndex index) { return index - solid->FirstVertex; });
    Append(brush, vertices.last(4), corners, transform, tint, solid->Color);
}

bool DrawList::Append(const Brush& brush, std::span<const Vertex> vertices, std::span<const VertexIndex> indices,
                      const Affine2& transform, const Color& tint, const std::optional<Color32>& solid) {
    // Leaving before Extend keeps empty batches out of the list. Indices must come with at least
    // one vertex, as the bounds below start from the first.
    if (indices.empty() || tint.A <= 0) return false;
    const Source source = SourceOf(brush, [&] {
        Rect bounds{vertices.front().Uv, vertices.front().Uv};
        for (const Vertex& vertex : vertices) {
            bounds.Min = glm::min(bounds.Min, vertex.Uv);
            bounds.Max = glm::max(bounds.Max, vertex.Uv);
        }
        return bounds;
    });
    Extend({source.Texture, brush.Material, brush.Properties}, indices.size(), solid);

    // Growing once and writing in place costs far less than appending each element.
    const auto first = static_cast<VertexIndex>(_vertices.size());
    const size_t firstIndex = _indices.size();
    _indices.resize(firstIndex + indices.size());
    std::ranges::transform(indices, _indices.begin() + firstIndex,
                           [first](VertexIndex index) { return first + index; });

    // Neighbouring vertices mostly share a colour: a picture's corners all have its dye.
    const Shading shade(brush, tint);
    Color32 straight = White, shaded = shade(White);
    _vertices.resize(first + vertices.size());
    Vertex* out = _vertices.data() + first;
    uint8_t leastAlpha = 255;
    for (const Vertex& vertex : vertices) {
        // Shading runs again only when the colour differs from the previous vertex's.
        if (vertex.Color != straight) shaded = shade(straight = vertex.Color);
        leastAlpha = std::min(leastAlpha, shaded.A);
        *out++ = {transform * vertex.Position, source.Part ? source.Part->Map(vertex.Uv) : vertex.Uv, shaded};
    }
    KeepOpaqueIf(leastAlpha == 255);
    if (vertices.size() == 4 && indices.size() == 6) NoteCover();
    return leastAlpha == 255;
}

void DrawList::AddRect(const Brush& brush, const Rect& area, const Rect& uv, const Affine2& transform,
                       const Color& tint) {
    // The test uses the upright box round the turned area, so a slanted rectangle just off a
    // corner of the view may still be added.
    if (tint.A <= 0 || !transform.Enclose(area).Overlaps(_view)) return;
    const Source source = SourceOf(brush, [&] { return uv; });
    Extend({source.Texture, brush.Material, brush.Properties}, 6);
    const Rect mapped = source.Part ? Rect{source.Part->Map(uv.Min), source.Part->Map(uv.Max)} : uv;

    const auto first = static_cast<VertexIndex>(_vertices.size());
    for (const VertexIndex corner : {0, 1, 2, 2, 3, 0}) _indices.push_back(first + corner);

    const Color32 color = Shading(brush, tint)(White);
    _vertices.push_back({transform * area.Min, mapped.Min, color});
    _vertices.push_back({transform * Vec2(area.Max.x, area.Min.y), {mapped.Max.x, mapped.Min.y}, color});
    _vertices.push_back({transform * area.Max, mapped.Max, color});
    _vertices.push_back({transform * Vec2(area.Min.x, area.Max.y), {mapped.Min.x, mapped.Max.y}, color});
    KeepOpaqueIf(color.A == 255);
    NoteCover();
}

void DrawList::NoteCover() {
    const Batch& batch = _batches.back();
    // The flag speaks for the whole batch: translucent art added to it earlier also prevents the
    // note, which costs only a skipped saving.
    if (!batch.IsOpaque || (batch.Clip && !Encloses(*batch.Clip, _view))) return;
    const std::span<const Vertex> corners = std::span(_vertices).last(4);
    Rect bounds{corners[0].Position, corners[0].Position};
    for (const Vertex& corner : corners) {
        bounds.Min = glm::min(bounds.Min, corner.Position);
        bounds.Max = glm::max(bounds.Max, corner.Position);
    }
    if (!Encloses(bounds, _view)) return;
    // An upright rectangle: every corner on a corner of the bounds, and the two triangles covering it between them.
    const auto isCorner = [&](Vec2 point) {
        return (point.x == bounds.Min.x || point.x == bounds.Max.x) &&
               (point.y == bounds.Min.y || point.y == bounds.Max.y);
    };
    if (!std::ranges::all_of(corners, isCorner, &Vertex::Position)) return;
    const std::span<const VertexIndex> triangles = std::span(_indices).last(6);
    float covered = 0;
    for (size_t corner = 0; corner < 6; corner += 3) {
        const Vec2 a = _vertices[triangles[corner]].Position;
        const Vec2 b = _vertices[triangles[corner + 1]].Position;
        const Vec2 c = _vertices[triangles[corner + 2]].Position;
        // Half the cross product of two sides is a triangle's area. On a 10 by 6 rectangle each
        // triangle gives 30, and their sum is held against 60 with a small relative tolerance for
        // rounding.
        covered += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    const Vec2 size = bounds.Size();
    if (std::abs(covered - size.x * size.y) <= 1e-4f * size.x * size.y) {
        // The covering rectangle's own batch is the first to show, so anything that joined that
        // batch before it is still drawn.
        _firstShownBatch = static_cast<uint32_t>(_batches.size() - 1);
    }
}

void DrawList::NoteCover(const Rect& cover, const Affine2& transform) {
    // The batch's opaque flag is not asked here, since the caller has checked the vertices and the
    // cover vouches for the texels. A quarter turn is turned down too, though it would leave the
    // rectangle upright.
    const std::optional<Rect>& clip = _batches.back().Clip;
    // Upright, with nothing of the texture that could show through, as the baker found every texel opaque.
    if (transform.X.y != 0 || transform.Y.x != 0 || (clip && !Encloses(*clip, _view))) return;
    if (Encloses(transform.Enclose(cover), _view)) _firstShownBatch = static_cast<uint32_t>(_batches.size() - 1);
}

/// `drawn` holds the texture that is drawn from, already painted.
void DrawList::Extend(const Brush& drawn, size_t indexCount, const std::optional<Color32>& solid) {
    const Texture* texture = drawn.Texture;
    const float grayscale = GrayscaleOf(drawn);
    const Color highlight = HighlightOf(drawn);
    const Batch* last = _batches.empty() ? nullptr : &_batches.back();
    // After EndStillPart with three batches the count is still three, so the next add opens a
    // fourth; from then on the counts differ and neighbours merge again. The blend mode is not
    // compared, as it is already in the vertex colours.
    if (!last || _batches.size() == _still.BatchCount || last->Texture != texture || last->Grayscale != grayscale ||
        last->Clip != _clip || last->Highlight != highlight || last->Solid != solid) {
        // A batch starts as opaque as its texture allows, and its vertices can only lower that. A
        // solid colour stands in for the texture, so it counts as opaque on any sheet.
        _batches.push_back({texture, grayscale, _clip, static_cast<uint32_t>(_indices.size()), 0,
                            !texture || texture->IsOpaque() || solid, highlight, solid});
    }
    _batches.back().IndexCount += static_cast<uint32_t>(indexCount);
}

}  // namespace qm
