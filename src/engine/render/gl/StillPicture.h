#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"
#include "engine/render/draw/Mesh.h"
#include "engine/render/image/Texture.h"

namespace qm {

/// The still part of a view, such as a town's ground, drawn once into a texture of the target's size and shown from
/// it until that part changes. The rasteriser then fills each of its pixels once, without blending, where it had
/// blended every layer of patches, lanes and scenery over the one below. A view drawn into a texture that is still as
/// a whole, as a puzzle board is between moves, is held by that texture and not drawn again.
class StillPicture {
private:
    friend class Gpu;

    /// What a batch of the part was drawn with, down to the revision of its texture's copy.
    struct DrawnBatch {
        const Texture* Texture = nullptr;
        uint64_t Revision = 0;
        int FinestLevel = 0;
        float Grayscale = 0;
        std::optional<Rect> Clip;
        uint32_t IndexCount = 0;
        Color Highlight;

        bool operator==(const DrawnBatch&) const = default;
    };

    /// Holds the part of a view that is drawn to the screen.
    std::unique_ptr<RenderTexture> _own;
    /// Where the part was last drawn, and the revision of its copy then.
    const RenderTexture* _holder = nullptr;
    uint64_t _holderRevision = 0;
    bool _isKeepable = false;
    Rect _view;
    Vec2 _pixel;
    Color _background;
    std::vector<Vertex> _vertices;
    std::vector<VertexIndex> _indices;
    std::vector<DrawnBatch> _batches;
};

}  // namespace qm
