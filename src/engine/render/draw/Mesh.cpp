#include "engine/render/draw/Mesh.h"

#include <algorithm>

#include "engine/render/image/Sprite.h"

namespace qm {
namespace {

constexpr int MaxTilesPerAxis = 128;
constexpr float TightestRepeat = 0.75f;

/// A stretch along one axis, and the texture coordinates at its ends.
struct Band {
    float From, To;
    float UvFrom, UvTo;
    bool IsMiddle = false;
};

/// One axis of a nine-slice picture laid over an area.
class SliceAxis {
public:
    SliceAxis(const Sprite& sprite, const Rect& area, float scale, int axis) {
        const float low = axis == 0 ? sprite.Border.Left : sprite.Border.Bottom;
        const float high = axis == 0 ? sprite.Border.Right : sprite.Border.Top;
        const float min = area.Min[axis], max = area.Max[axis];
        const float uvMin = sprite.Uv.Min[axis], uvMax = sprite.Uv.Max[axis];
        const float uvPerUnit = (uvMax - uvMin) / sprite.Size[axis];
        const float fitted = low + high > 0 ? std::min(scale, (max - min) / (low + high)) : scale;

        _low = {min, min + low * fitted, uvMin, uvMin + low * uvPerUnit};
        _high = {max - high * fitted, max, uvMax - high * uvPerUnit, uvMax};
        _middle = {_low.To, _high.From, _low.UvTo, _high.UvFrom, true};
        _tileLength = (sprite.Size[axis] - low - high) * scale;
        // Where a middle ends and the next begins, filtering would blend in the border's texels beside it.
        if ((low > 0 || high > 0) && sprite.Texture) {
            _uvInset = std::clamp((_middle.UvTo - _middle.UvFrom) / 2, 0.f, 0.5f / sprite.Texture->Size()[axis]);
        }
    }

    /// The whole middle, unrepeated.
    const Band& Middle() const { return _middle; }

    template <class Visit>
    void ForEachBand(bool isTiled, Visit visit) const {
        const auto visitIfWide = [&](const Band& band) {
            if (band.To > band.From) visit(band);
        };
        visitIfWide(_low);
        const float length = _middle.To - _middle.From;
        if (isTiled && _tileLength > 0 && length > 0) {
            const float tile = std::max(_tileLength, length / MaxTilesPerAxis);
            const int count = CeilToInt(length / tile);
            for (int i = 0; i < count; ++i) {
                const float from = _middle.From + i * tile;
                const float to = std::min(_middle.From + (i + 1) * tile, _middle.To);
                visitIfWide(Repeat(from, to, (to - from) / tile, count));
            }
        } else {
            visitIfWide(_middle);
        }
        visitIfWide(_high);
    }

    /// Like `ForEachBand`, with the middle repeated a whole number of times, each stretched a little to fit.
    template <class Visit>
    void ForEachRepeat(Visit visit) const {
        const float length = _middle.To - _middle.From;
        const bool repeats = HasBorders() && _tileLength > 0;
        const int count = repeats ? std::clamp(RoundHalfAway(length / _tileLength), 1, MaxTilesPerAxis) : 1;
        // Squeezed much further it would blur, so only a part of it is shown.
        const float share = repeats && length < _tileLength * TightestRepeat ? length / _tileLength : 1;
        if (_low.To > _low.From) visit(_low);
        for (int i = 0; i < count && length > 0; ++i) {
            const float to = i + 1 == count ? _middle.To : _middle.From + length * (i + 1) / count;
            visit(Repeat(_middle.From + length * i / count, to, share, count));
        }
        if (_high.To > _high.From) visit(_high);
    }

private:
    /// One of `count` copies of the middle, showing `share` of it.
    Band Repeat(float from, float to, float share, int count) const {
        const float inset = count > 1 ? _uvInset : 0;
        const float uvFrom = _middle.UvFrom + inset;
        return {from, to, uvFrom, Lerp(uvFrom, _middle.UvTo - inset, share), true};
    }
    bool HasBorders() const { return _low.To > _low.From || _high.To > _high.From; }

    Band _low, _middle, _high;
    float _tileLength;
    float _uvInset = 0;
};

/// A piece of the middle of a picture that shows nothing there costs the rasteriser a pass over every pixel it covers.
bool IsClear(const Sprite& sprite, const Band& x, const Band& y) {
    return sprite.HasClearMiddle && x.IsMiddle && y.IsMiddle;
}

/// A plain middle is one quad, however often it repeats, and the last of the mesh, so that it can be drawn in its
/// colour alone: the rasteriser then fills it without the texture or blending, and skips what it hides.
bool IsSolid(const Sprite& sprite, const SliceAxis& columns, const SliceAxis& rows) {
    const auto isWide = [](const Band& band) { return band.To > band.From; };
    return sprite.SolidMiddle && isWide(columns.Middle()) && isWide(rows.Middle());
}

void AddSolidMiddle(Mesh& mesh, const Sprite& sprite, const SliceAxis& columns, const SliceAxis& rows, Color32 color) {
    const Band &x = columns.Middle(), &y = rows.Middle();
    const Mesh::SolidQuad solid{static_cast<uint32_t>(mesh.Vertices.size()), static_cast<uint32_t>(mesh.Indices.size()),
                                *sprite.SolidMiddle};
    mesh.AddRect({{x.From, y.From}, {x.To, y.To}}, {{x.UvFrom, y.UvFrom}, {x.UvTo, y.UvTo}}, color);
    mesh.Solid = solid;
}

void AddSlices(Mesh& mesh, const Sprite& sprite, const Rect& area, float scale, Color32 color, bool isTiled) {
    if (area.IsEmpty() || sprite.Size.x <= 0 || sprite.Size.y <= 0) return;
    const SliceAxis columns(sprite, area, scale, 0), rows(sprite, area, scale, 1);
    const bool isSolid = IsSolid(sprite, columns, rows);
    rows.ForEachBand(isTiled, [&](const Band& y) {
        columns.ForEachBand(isTiled, [&](const Band& x) {
            if (IsClear(sprite, x, y) || (isSolid && x.IsMiddle && y.IsMiddle)) return;
            mesh.AddRect({{x.From, y.From}, {x.To, y.To}}, {{x.UvFrom, y.UvFrom}, {x.UvTo, y.UvTo}}, color);
        });
    });
    if (isSolid) AddSolidMiddle(mesh, sprite, columns, rows, color);
    if (sprite.IsOpaque && color.A == 255) mesh.Cover = area;
}

}  // namespace

void Mesh::Clear() {
    Vertices.clear();
    Indices.clear();
    Solid.reset();
    Cover.reset();
}

Rect Mesh::Bounds() const {
    if (Vertices.empty()) return {};
    Rect bounds{Vertices[0].Position, Vertices[0].Position};
    for (const Vertex& vertex : Vertices) bounds = bounds.Including(vertex.Position);
    return bounds;
}

void Mesh::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const VertexIndex first = AddVertex(a);
    AddVertex(b);
    AddVertex(c);
    AddVertex(d);
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first + 2, first + 3, first);
}

void Mesh::AddRect(const Rect& area, const Rect& uv, Color32 color) {
    AddQuad({area.Min, uv.Min, color}, {{area.Max.x, area.Min.y}, {uv.Max.x, uv.Min.y}, color},
            {area.Max, uv.Max, color}, {{area.Min.x, area.Max.y}, {uv.Min.x, uv.Max.y}, color});
}

void Mesh::AddSliced(const Sprite& sprite, const Rect& area, float scale, Color32 color) {
    AddSlices(*this, sprite, area, scale, color, false);
}

void Mesh::AddSewn(const Sprite& sprite, const Rect& area, float scale, Color32 color) {
    if (area.IsEmpty() || sprite.Size.x <= 0 || sprite.Size.y <= 0) return;
    const Vec2 borders(sprite.Border.Left + sprite.Border.Right, sprite.Border.Bottom + sprite.Border.Top);
    for (const int axis : {0, 1}) {
        // Along an axis without borders the whole picture must fit, or the ends of a band would be squashed.
        scale = std::min(scale, area.Size()[axis] / (borders[axis] > 0 ? borders[axis] : sprite.Size[axis]));
    }
    const SliceAxis columns(sprite, area, scale, 0), rows(sprite, area, scale, 1);
    const bool isSolid = IsSolid(sprite, columns, rows);
    rows.ForEachRepeat([&](const Band& y) {
        columns.ForEachRepeat([&](const Band& x) {
            if (IsClear(sprite, x, y) || (isSolid && x.IsMiddle && y.IsMiddle)) return;
            AddRect({{x.From, y.From}, {x.To, y.To}}, {{x.UvFrom, y.UvFrom}, {x.UvTo, y.UvTo}}, color);
        });
    });
    if (isSolid) AddSolidMiddle(*this, sprite, columns, rows, color);
    if (sprite.IsOpaque && color.A == 255) Cover = area;
}

void Mesh::AddTiled(const Sprite& sprite, const Rect& area, float scale, Color32 color) {
    AddSlices(*this, sprite, area, scale, color, true);
}

}  // namespace qm
