/*
 * Draws an animated skeleton in the world by joining Renderer's transform and brushes with
 * SkeletonPlayer's playback and mesh.
 */
#include "engine/skeleton/SkeletonAnimation.h"

namespace qm {

QM_COMPONENT(SkeletonAnimation);

void SkeletonAnimation::Bind(Fields& fields) {
    Renderer::Bind(fields);
    BindSkeleton(fields);
}

void SkeletonAnimation::OnEnable() {
    Renderer::OnEnable();
    StartPlaying(Life());
}

void SkeletonAnimation::OnDisable() {
    Renderer::OnDisable();
    StopPlaying();
}

void SkeletonAnimation::Draw(DrawList& list) {
    const Affine2 transform = DrawTransform();
    const SkeletonMesh& mesh = BuildSkeletonMesh();
    // The bounds come from the mesh, so it is built even for a skeleton out of view.
    if (!transform.Enclose(mesh.Bounds()).Overlaps(list.View())) return;
    for (const SkeletonMesh::Run& run : mesh.Runs()) list.Add(BrushFor(run.Texture), run.Mesh, transform);
}

}  // namespace qm
