/*
 * Builds two meshes from the settings, a band of quads round the rectangle and a fan of triangles
 * for its inside. GenerateMesh does so on awakening and again after each setter that goes through
 * Reshape, while Draw only hands over the finished meshes. It walks the corners clockwise, and the
 * straight edges arise by joining one corner's last step to the next one's first.
 */
#include "framework/utils/components/Outline3D.h"

#include <array>

#include "engine/scene/Fields.h"

namespace qm {
namespace {

constexpr int CornerCount = 4;
/// Clockwise from the bottom left.
constexpr std::array<Vec2, CornerCount> CornerSides{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};

Brush BrushOf(const MaterialRef& material, const TextureRef& texture, const MaterialProperties& properties) {
    const bool usesMaterialPicture = !texture && material && material->Sprite;
    return {usesMaterialPicture ? material->Sprite->Texture.get() : texture.get(), material.get(), &properties};
}

}  // namespace

QM_COMPONENT(Outline3D);

void Outline3D::Bind(Fields& fields) {
    Renderer::Bind(fields);
    fields.Value("_outlineWidth", _outlineWidth);
    fields.Value("_cornerRadius", _cornerRadius);
    fields.Value("_cornerSegments", _cornerSegments);
    fields.Value("_mappingBias", _mappingBias);
    fields.Value("_fillCenter", _fillCenter);
    fields.Value("_meshSize", _meshSize);
    fields.Value("_outlineMaterial", _outlineMaterial);
    fields.Value("_outlineColor", _outlineColor);
    fields.Value("_fillMaterial", _fillMaterial);
    fields.Value("_fillColor", _fillColor);
    fields.Value("_fillUVScale", _fillUVScale);
    fields.Value("_fillUVOffset", _fillUVOffset);
}

void Outline3D::Awake() {
    // Draw skips a fill without a material, so a wanted fill gets a plain one here.
    if (_fillCenter && !_fillMaterial) _fillMaterial = std::make_shared<qm::Material>();
    GenerateMesh();
}

void Outline3D::Draw(DrawList& list) {
    // The fill reaches to the middle of the band, so it goes underneath.
    if (_fillMaterial) list.Add(BrushOf(_fillMaterial, _fillTexture, Properties()), _fill, DrawTransform());
    list.Add(BrushOf(_outlineMaterial, _outlineTexture, Properties()), _band, DrawTransform());
}

void Outline3D::GenerateMesh() {
    _band.Clear();
    _fill.Clear();
    const int segments = std::max(_cornerSegments, 1);
    // Capped at half the shorter side, so that no straight edge turns negative: a size of 10 by 6
    // with a radius of 4 gives 3, and edges of 4 and 0.
    const float radius = std::min({_meshSize.x / 2, _meshSize.y / 2, _cornerRadius});
    const Vec2 edges = _meshSize - 2 * radius;
    // The four quarter turns make one circle, measured at the bias across the band. Size 10 by 6,
    // radius 1, width 2 and bias 0.5 give arcs of 12.57 and a length of 24 + 12.57 = 36.57.
    const float arcs = 2 * Pi * (radius + _outlineWidth * Clamp01(_mappingBias));
    // The lower bound keeps the division for u from dividing by zero when the shape has no extent.
    const float length = std::max(2 * (edges.x + edges.y) + arcs, std::numeric_limits<float>::min());

    float u = 0;
    for (int corner = 0; corner < CornerCount; ++corner) {
        const Vec2 centre = CornerSides[corner] * edges / 2.f;
        for (int step = 0; step <= segments; ++step) {
            // Turns clockwise from straight down: corner 0 goes from (0, -1) to (-1, 0), and
            // corner 1 goes on from there to (0, 1).
            const Vec2 outward = Rotated({0, -1}, -90 * (static_cast<float>(step) / segments + corner));
            const Vec2 inner = centre + outward * radius;
            const Vec2 outer = inner + outward * _outlineWidth;
            AddBandStep(inner, outer, u);

            const bool endsCorner = step == segments;
            if (_fillCenter && step > 0 && (!endsCorner || corner == CornerCount - 1))
                AddFillPoint((inner + outer) / 2.f);
            // Moves u on by the way to the next step, which after a corner's last step is the
            // straight edge: the left side, edges.y, after corner 0, then the top, edges.x.
            u += (endsCorner ? (corner % 2 == 0 ? edges.y : edges.x) : arcs / CornerCount / segments) / length;
        }
    }
    // Repeats the first pair with u at 1. Joining back to the pair at 0 would run the whole
    // texture backwards over the last edge.
    AddBandStep(_band.Vertices[0].Position, _band.Vertices[1].Position, 1);
    CloseFill();
}

void Outline3D::AddBandStep(Vec2 inner, Vec2 outer, float u) {
    const VertexIndex first = _band.AddVertex({inner, {u, 0}, _outlineColor.ToBytes()});
    _band.AddVertex({outer, {u, 1}, _outlineColor.ToBytes()});
    if (first == 0) return;
    // Joins this pair to the one before: the pair at 2 and 3 gives the triangles 0, 1, 3 and 0, 3,
    // 2.
    _band.AddTriangle(first - 2, first - 1, first + 1);
    _band.AddTriangle(first - 2, first + 1, first);
}

void Outline3D::AddFillPoint(Vec2 point) {
    // The mesh size maps to 0 to 1 before scale and offset. The fill reaches half the outline's
    // width further, so x = 6 at a width of 10 gives 1.1.
    _fill.AddVertex({point, (point / _meshSize + 0.5f) * _fillUVScale + _fillUVOffset, _fillColor.ToBytes()});
}

void Outline3D::CloseFill() {
    const auto count = static_cast<VertexIndex>(_fill.Vertices.size());
    if (count < 3) return _fill.Clear();
    Vec2 sum{0, 0};
    for (const Vertex& vertex : _fill.Vertices) sum += vertex.Position;
    AddFillPoint(sum / static_cast<float>(count));
    // The count was taken before the centre was added, so it is the centre's index. The remainder
    // joins the last rim point to the first.
    for (VertexIndex i = 0; i < count; ++i) _fill.AddTriangle(count, i, (i + 1) % count);
}

}  // namespace qm
