/*
 * Rebuilds the skeleton's triangles on each draw, skips them if their box is out of the painter's
 * sight, and otherwise adds one mesh for each texture run, scaled from skeleton units to canvas
 * units.
 */
#include "engine/skeleton/SkeletonGraphic.h"

namespace qm {
namespace {

Affine2 ToCanvas() {
    return Affine2::Scale(Vec2(SkeletonGraphic::CanvasUnitsPerUnit));
}

}  // namespace

QM_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Bind(Fields& fields) {
    Graphic::Bind(fields);
    BindSkeleton(fields);
}

Rect SkeletonGraphic::LocalBounds() const {
    return ToCanvas().Enclose(SkeletonBounds());
}

void SkeletonGraphic::Draw(const CanvasPainter& painter) {
    const SkeletonMesh& mesh = BuildSkeletonMesh();
    if (!painter.Shows(ToCanvas().Enclose(mesh.Bounds()))) return;
    for (const SkeletonMesh::Run& run : mesh.Runs()) painter.Add(BrushFor(run.Texture), run.Mesh, ToCanvas());
}

}  // namespace qm
