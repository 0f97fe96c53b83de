#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Color.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/image/Sprite.h"
#include "engine/render/renderers/LineMesh.h"

namespace qm {

/// Draws a polyline with round ends and corners. Its sprite, which must be one that repeats, runs along it; without
/// one it is plain. `Properties().HeadClipUV` and `TailClipUV` hide its ends.
class LineRenderer final : public Renderer {
public:
    const std::vector<Vec2>& Positions() const { return _positions; }
    void SetPositions(std::span<const Vec2> positions);
    /// Whether the positions are the world's or, with the width, the object's own.
    bool UsesWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool useWorldSpace) { _useWorldSpace = useWorldSpace; }

    /// The line is as wide as the product of the two.
    float Width() const { return _style.Width; }
    void SetWidth(float width) { _style.Width = width; }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }

    const Color& StartColor() const { return _style.StartColor; }
    const Color& EndColor() const { return _style.EndColor; }
    void SetStartColor(const Color& color) { _style.StartColor = color; }
    void SetEndColor(const Color& color) { _style.EndColor = color; }
    void SetColor(const Color& color) { _style.StartColor = _style.EndColor = color; }

    int CapVertices() const { return _style.CapVertices; }
    void SetCapVertices(int count) { _style.CapVertices = count; }
    int CornerVertices() const { return _style.CornerVertices; }
    void SetCornerVertices(int count) { _style.CornerVertices = count; }

    const SpriteRef& Sprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    /// How often the sprite repeats in one unit of length.
    float TextureScale() const { return _style.TextureScale; }
    void SetTextureScale(float scale) { _style.TextureScale = scale; }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    Rect LocalBounds() const override;
    Affine2 DrawTransform() const override;
    LineStyle EffectiveStyle() const;

    std::vector<Vec2> _positions;
    bool _useWorldSpace = true;
    LineStyle _style;
    float _widthMultiplier = 1;
    SpriteRef _sprite;

    Mesh _mesh;
    /// What the mesh was built with; none when the positions have changed since.
    std::optional<LineStyle> _meshStyle;
};

}  // namespace qm
