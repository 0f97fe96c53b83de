/*
 * Draws a graphic from a mesh that is kept until its rectangle changes or it is marked dirty. A
 * mesh whose bounds miss the current clip is skipped; any other goes to the painter, which applies
 * the inherited grey, tint and rounded mask.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Mask.h"
#include "engine/canvas/MeshCut.h"
#include "engine/scene/Fields.h"

namespace qm {

bool CanvasPainter::Shows(const Rect& area) const {
    return Transform.Enclose(area).Overlaps(List.Clip().value_or(List.View()));
}

void CanvasPainter::Add(const Brush& brush, const Mesh& mesh, const Affine2& inner) const {
    if (Grayscale > (brush.Properties ? brush.Properties->Grayscale : 0)) {
        // Works on a copy, so the graphic's own properties keep their grey. The second call finds
        // the two greys equal and goes on to draw.
        MaterialProperties properties = brush.Properties ? *brush.Properties : MaterialProperties{};
        properties.Grayscale = Grayscale;
        Brush greyed = brush;
        greyed.Properties = &properties;
        return Add(greyed, mesh, inner);
    }
    const Affine2 transform = Transform * inner;
    if (!RoundedMask) return List.Add(brush, mesh, transform, Tint);

    std::vector<Vertex> placed = mesh.Vertices;
    // The mask's outline is in world space, so the vertices go there before the cut, and the
    // result is added with no transform.
    for (Vertex& vertex : placed) vertex.Position = transform * vertex.Position;
    Mesh cut;
    AppendCut(cut, placed, mesh.Indices, RoundedMask->WorldOutline());
    List.Add(brush, cut, {}, Tint);
}

const Mesh& Graphic::CurrentMesh() {
    const qm::Rect& area = Rect().LocalRect();
    // An unset area equals no rectangle, so this also catches a mesh marked dirty.
    if (_meshArea != area) {
        _mesh.Clear();
        BuildMesh(_mesh);
        _meshBounds = _mesh.Bounds();
        _meshArea = area;
    }
    return _mesh;
}

void Graphic::Draw(const CanvasPainter& painter) {
    const Mesh& mesh = CurrentMesh();
    if (!mesh.IsEmpty() && painter.Shows(_meshBounds)) painter.Add(BrushFor(MainTexture()), mesh);
}

void Graphic::Bind(Fields& fields) {
    fields.Value("color", _color);
    fields.Value("raycast", _isRaycastTarget);
    fields.Value("reach", _reach);
    fields.Value("material", _material);
    fields.Value("grayscale", _properties.Grayscale);
}

}  // namespace qm
