/*
 * Turns a posed skeleton into triangles, grouped in runs of consecutive pictures with one texture.
 * Build sorts the visible slots by layer, AddSlot places their pictures on the slot's bone, and
 * MeshFor picks the run to write to. Runs past _runCount are left from earlier builds and wait for
 * reuse, so readers must go by the count.
 */
#include "engine/skeleton/SkeletonMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qm {
namespace {

/// The curve that a bone's upward axis takes: over its first 100 pixels it turns by `bend` evenly, and by `curl` more
/// and more towards the tip.
class BentAxis {
public:
    static constexpr float Step = 5;

    // Joint i lies i * 5 pixels along the axis. With a bend of 90 and no curl, joint 10 has
    // `along` 0.5 and is turned by 45 degrees, and joint 20 by the full 90. Joint 0 stays unturned
    // at the origin.
    BentAxis(float bend, float curl) {
        for (size_t i = 1; i < _joints.size(); ++i) {
            const float along = static_cast<float>(i) * Step / 100;
            const float angle = (bend + curl * along) * along * DegreesToRadians;
            const Vec2 across(std::cos(angle), std::sin(angle));
            // Each step follows the mean of the directions at its two ends, given a quarter turn:
            // an unturned (1, 0) steps by (0, -5), as up is negative y.
            const Vec2 mean = (across + _joints[i - 1].Across) * 0.5f;
            _joints[i] = {_joints[i - 1].Position + Vec2(mean.y, -mean.x) * Step, across};
        }
    }

    Vec2 Bend(Vec2 point) const {
        // The part of a picture below the bone's origin stays straight.
        if (point.y >= 0) return point;
        const float steps = -point.y / Step;
        // A y of -12 is 2.4 steps, so it lies 0.4 of the way from joint 2 to joint 3. The index
        // stops at 34 to keep the next joint inside the array; beyond 175 pixels the unclamped
        // lerp carries the last piece on in a straight line.
        const auto index = static_cast<size_t>(std::min<float>(steps, _joints.size() - 2));
        const auto beside = [&](const Joint& joint) { return joint.Position + joint.Across * point.x; };
        return LerpUnclamped(beside(_joints[index]), beside(_joints[index + 1]), steps - static_cast<float>(index));
    }

private:
    struct Joint {
        Vec2 Position{0, 0};
        Vec2 Across{1, 0};
    };

    std::array<Joint, 36> _joints;
};

/// Adds a sprite as a grid of quads; `place` takes a point from the sprite's art to the mesh.
void AddGrid(Mesh& mesh, const Sprite& sprite, Vec2Int cells, Color32 color, auto place) {
    // The mesh may already hold earlier pictures of the run, so the indices count from here.
    const auto first = static_cast<VertexIndex>(mesh.Vertices.size());
    for (int row = 0; row <= cells.y; ++row) {
        for (int column = 0; column <= cells.x; ++column) {
            const Vec2 fraction = Vec2(column, row) / Vec2(cells);
            // Fractions grow upwards and mesh y grows downwards. For a 20 by 40 sprite with its
            // pivot at (0.5, 0), fraction (1, 1) lands at (10, -40).
            const Vec2 point = (fraction - sprite.Pivot) * Vec2(sprite.Size.x, -sprite.Size.y);
            mesh.AddVertex({place(point), sprite.Uv.Min + sprite.Uv.Size() * fraction, color});
        }
    }

    // Two triangles a cell. A bent picture has many cells, so they are written in place rather than appended.
    const VertexIndex stride = cells.x + 1;
    const size_t firstIndex = mesh.Indices.size();
    mesh.Indices.resize(firstIndex + size_t{6} * cells.x * cells.y);
    VertexIndex* index = mesh.Indices.data() + firstIndex;
    for (int row = 1; row <= cells.y; ++row) {
        for (int column = 1; column <= cells.x; ++column) {
            // `corner` is the cell's vertex with the highest index. A single quad in an empty mesh
            // has stride 2 and corner 3, which gives 0, 1, 3 and 0, 3, 2.
            const VertexIndex corner = first + row * stride + column;
            for (const VertexIndex at :
                 {corner - stride - 1, corner - stride, corner, corner - stride - 1, corner, corner - 1}) {
                *index++ = at;
            }
        }
    }
}

}  // namespace

void SkeletonMesh::Build(const Skeleton& skeleton) {
    _runCount = 0;
    _order.clear();
    for (int slot = 0; slot < std::ssize(skeleton.Data().Slots); ++slot) {
        // What shows nothing takes no part in the ordering.
        if (skeleton.Channel(slot, SlotChannel::Alpha) <= 0 || skeleton.PicturesOf(slot).empty()) continue;
        _order.emplace_back(skeleton.Channel(slot, SlotChannel::Layer), slot);
    }
    // Pairs compare by layer first and then by slot index, so slots on the same layer keep the
    // order of the data.
    std::ranges::sort(_order);
    for (const auto& [layer, slot] : _order) AddSlot(skeleton, slot);
}

void SkeletonMesh::AddSlot(const Skeleton& skeleton, int slot) {
    const SkeletonData& data = skeleton.Data();
    // Build has already left out alphas at or below 0; here the clamp cuts what goes above 1.
    const float alpha = Clamp01(skeleton.Channel(slot, SlotChannel::Alpha));

    const int bone = data.Slots[slot].Bone;
    const Affine2 toLocal = skeleton.BoneToLocal(bone);
    const Color tint = skeleton.Color() * Colors::White.WithAlpha(alpha);
    const float bend = skeleton.Channel(bone, BoneChannel::Bend);
    const float curl = skeleton.Channel(bone, BoneChannel::Curl);
    std::optional<BentAxis> axis;
    if (bend != 0 || curl != 0) axis.emplace(bend, curl);

    for (const Skeleton::Picture& picture : skeleton.PicturesOf(slot)) {
        const Sprite* sprite = data.Sprites[picture.Sprite].get();
        if (!sprite) continue;
        Mesh& mesh = MeshFor(sprite->Texture.get());
        const Color32 color = (picture.Color * tint).ToBytes();
        if (axis) {
            // Wide cells would make a bent outline zigzag.
            const Vec2Int cells(4, std::max(1, CeilToInt(sprite->Size.y / BentAxis::Step)));
            // The bend works in the bone's space, so it comes after the picture's placement and
            // before the bone's transform.
            AddGrid(mesh, *sprite, cells, color, [&](Vec2 p) { return toLocal * axis->Bend(picture.Placement * p); });
        } else {
            AddGrid(mesh, *sprite, {1, 1}, color, [whole = toLocal * picture.Placement](Vec2 p) { return whole * p; });
        }
    }
}

// Looks at the latest run alone: textures A, B, A make three runs, since joining both A's would
// change what covers what. The reference holds until the next call, which may grow _runs.
Mesh& SkeletonMesh::MeshFor(const Texture* texture) {
    if (_runCount == 0 || _runs[_runCount - 1].Texture != texture) {
        if (_runCount == _runs.size()) _runs.emplace_back();
        Run& run = _runs[_runCount++];
        run.Texture = texture;
        run.Mesh.Clear();
    }
    return _runs[_runCount - 1].Mesh;
}

Rect SkeletonMesh::Bounds() const {
    // Old runs may still be stored, so the count decides whether there is anything to measure.
    if (_runCount == 0) return {Vec2(0), Vec2(0)};
    Rect bounds = _runs.front().Mesh.Bounds();
    for (const Run& run : Runs().subspan(1)) bounds = bounds.Union(run.Mesh.Bounds());
    return bounds;
}

}  // namespace qm
