#pragma once

#include "core/Color.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/draw/Renderer.h"

namespace qm {

/// A band round a rectangle with rounded corners, drawn in the scene, and optionally its inside. The band's u runs
/// once clockwise along it and its v outwards across it.
class Outline3D final : public Renderer {
public:
    void SetMeshSize(Vec2 size) { Reshape(_meshSize, size); }
    void SetOutlineWidth(float width) { Reshape(_outlineWidth, width); }
    void SetCornerRadius(float radius) { Reshape(_cornerRadius, radius); }
    void SetFillUVScale(Vec2 scale) { Reshape(_fillUVScale, scale); }
    void SetFillUVOffset(Vec2 offset) { Reshape(_fillUVOffset, offset); }
    void SetFillCenter(bool fillCenter) { Reshape(_fillCenter, fillCenter); }
    void SetOutlineColor(Color color) { Reshape(_outlineColor, color); }
    void SetFillColor(Color color) { Reshape(_fillColor, color); }
    void SetOutlineMaterial(MaterialRef material) { _outlineMaterial = std::move(material); }
    /// Without a material the fill is not drawn.
    void SetFillMaterial(MaterialRef material) { _fillMaterial = std::move(material); }
    /// Either takes the place of its material's picture.
    void SetOutlineTexture(TextureRef texture) { _outlineTexture = std::move(texture); }
    void SetFillTexture(TextureRef texture) { _fillTexture = std::move(texture); }

    const Mesh& Band() const { return _band; }
    const Mesh& Fill() const { return _fill; }

    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    Rect LocalBounds() const override { return _band.Bounds(); }

    template <class T>
    void Reshape(T& setting, T value) {
        setting = value;
        GenerateMesh();
    }
    void GenerateMesh();
    void AddBandStep(Vec2 inner, Vec2 outer, float u);
    void AddFillPoint(Vec2 point);
    void CloseFill();

    float _outlineWidth = 2;
    float _cornerRadius = 1;
    int _cornerSegments = 4;
    /// Where across the band its length is measured: 0 inside, 1 outside.
    float _mappingBias = 0.5f;
    bool _fillCenter = true;
    Vec2 _meshSize{10, 6};
    MaterialRef _outlineMaterial;
    TextureRef _outlineTexture;
    Color _outlineColor = Colors::White;
    MaterialRef _fillMaterial;
    TextureRef _fillTexture;
    Color _fillColor = Colors::Gray;
    Vec2 _fillUVScale{1, 1};
    Vec2 _fillUVOffset{0, 0};

    Mesh _band;
    Mesh _fill;
};

}  // namespace qm
