#pragma once

#include <span>
#include <utility>
#include <vector>

#include "core/Math.h"
#include "engine/render/draw/Mesh.h"
#include "engine/skeleton/Skeleton.h"

namespace qm {

/// The triangles of a posed skeleton, in its own units. Rebuilding keeps the memory.
class SkeletonMesh {
public:
    /// Consecutive pictures from one texture.
    struct Run {
        const qm::Texture* Texture = nullptr;
        qm::Mesh Mesh;
    };

    void Build(const Skeleton& skeleton);

    /// From back to front.
    std::span<const Run> Runs() const { return {_runs.data(), _runCount}; }
    /// Empty when nothing shows.
    Rect Bounds() const;

private:
    void AddSlot(const Skeleton& skeleton, int slot);
    Mesh& MeshFor(const Texture* texture);

    std::vector<Run> _runs;
    size_t _runCount = 0;
    /// Each slot's layer and index, sorted.
    std::vector<std::pair<float, int>> _order;
};

}  // namespace qm
