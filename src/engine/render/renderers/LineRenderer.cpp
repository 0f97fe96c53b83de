/*
 * Draws a polyline from a mesh that is kept between pictures. Draw works out the style in effect,
 * with multiplied width and clipped ends, and has AddLine rebuild the mesh only when that style
 * differs from the one it was last built with. Positions are no part of the style, so SetPositions
 * must drop the remembered style itself.
 */
#include "engine/render/renderers/LineRenderer.h"

#include "engine/scene/Fields.h"

namespace qm {
namespace {

constexpr std::string_view PlainSprite = "Engine/Line";

/// A smooth curve from the first point to the last, which the others only steer: each pass cuts every corner off.
std::vector<Vec2> ParseCurve(std::string_view text) {
    std::vector<Vec2> points;
    ParseField(text, points);
    // Each pass keeps both end points and puts two points in place of each one between, at a
    // quarter of the way to its neighbours: three points become 4, 6 and then 10. With two points
    // or fewer there is no corner to cut.
    for (int pass = 0; pass < 3 && points.size() > 2; ++pass) {
        std::vector<Vec2> rounder{points.front()};
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            rounder.push_back(Lerp(points[i], points[i - 1], 0.25f));
            rounder.push_back(Lerp(points[i], points[i + 1], 0.25f));
        }
        rounder.push_back(points.back());
        points = std::move(rounder);
    }
    return points;
}

}  // namespace

QM_COMPONENT(LineRenderer);

void LineRenderer::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_points", _positions);
    fields.Value("curve", _positions, ParseCurve);
    fields.Value("_useWorldSpace", _useWorldSpace);
    fields.Value("_width", _style.Width);
    fields.Value("_widthMultiplier", _widthMultiplier);
    fields.Value("_startColor", _style.StartColor);
    fields.Value("_endColor", _style.EndColor);
    fields.Value("_capVertices", _style.CapVertices);
    fields.Value("_cornerVertices", _style.CornerVertices);
    fields.Value("_sprite", _sprite);
    fields.Value("_textureScale", _style.TextureScale);
}

void LineRenderer::SetPositions(std::span<const Vec2> positions) {
    // The copy is complete before the old positions go, so the span may point into them.
    _positions = std::vector(positions.begin(), positions.end());
    _meshStyle.reset();
}

Rect LineRenderer::LocalBounds() const {
    if (_positions.empty()) return {};
    Rect bounds{_positions[0], _positions[0]};
    for (const Vec2& position : _positions) bounds = bounds.Including(position);
    // The edges lie half the width to either side of the points.
    return bounds.Expanded(_style.Width * _widthMultiplier / 2);
}

Affine2 LineRenderer::DrawTransform() const {
    return _useWorldSpace ? Affine2() : Renderer::DrawTransform();
}

LineStyle LineRenderer::EffectiveStyle() const {
    LineStyle style = _style;
    style.Width *= _widthMultiplier;
    // Keeps the divisions below from blowing up. The clips are in texture units and become
    // distances: a head clip of 2 at a scale of 4 hides the first 0.5 units. A negative clip
    // leaves its end alone.
    if (style.TextureScale <= 1e-4f) style.TextureScale = 1;
    if (Properties().HeadClipUV >= 0) style.From = Properties().HeadClipUV / style.TextureScale;
    if (Properties().TailClipUV >= 0) style.To = Properties().TailClipUV / style.TextureScale;
    return style;
}

void LineRenderer::Draw(DrawList& list) {
    // Comes before the rebuild, so a line out of view costs none.
    if (!Bounds().Overlaps(list.View())) return;
    if (const LineStyle style = EffectiveStyle(); style != _meshStyle) {
        _mesh.Clear();
        AddLine(_mesh, _positions, style);
        _meshStyle = style;
    }
    // The line's own sprite wins over the material's; the plain one stands in when neither is
    // there.
    SpriteRef sprite = _sprite || !Material() ? _sprite : Material()->Sprite;
    if (!sprite) sprite = qm::Sprite::Load(PlainSprite);
    list.Add(BrushFor(sprite ? sprite->Texture.get() : nullptr), _mesh, DrawTransform());
}

}  // namespace qm
