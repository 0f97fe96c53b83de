/*
 * Turns a mask's padded rectangle into a world-space box and, for rounded corners, into half
 * planes for cutting meshes.
 */
#include "engine/canvas/Mask.h"

#include "engine/render/draw/Affine2.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Mask);

Rect Mask::WorldClip() const {
    return Affine2(Object().WorldMatrix()).Enclose(_padding.Inside(Rect().LocalRect()));
}

std::vector<HalfPlane> Mask::WorldOutline() const {
    constexpr int EdgeCount = 40;
    const qm::Rect box = WorldClip();
    // No more than half of either side, or the corner centres below would cross over.
    const float radius = std::min({_radius * std::abs(Object().WorldScale().y), box.Width() / 2, box.Height() / 2});
    const qm::Rect centers = box.Expanded(-radius);

    std::vector<HalfPlane> edges;
    for (int i = 0; i < EdgeCount; ++i) {
        const Vec2 outward = Rotated({1, 0}, 360.f * static_cast<float>(i) / EdgeCount);
        // Each edge, 9 degrees on from the last, touches the circle of the corner that it faces;
        // its normal points inwards, to the side kept.
        const Vec2 center(outward.x > 0 ? centers.Max.x : centers.Min.x, outward.y > 0 ? centers.Max.y : centers.Min.y);
        edges.push_back({center + outward * radius, -outward});
    }
    return edges;
}

void Mask::Bind(Fields& fields) {
    fields.Value("padding", _padding);
    fields.Value("radius", _radius);
}

}  // namespace qm
