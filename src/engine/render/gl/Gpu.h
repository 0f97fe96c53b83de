#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "engine/render/draw/DrawList.h"
#include "engine/render/gl/GlWindow.h"
#include "engine/render/image/Bitmap.h"
#include "engine/render/image/Texture.h"

namespace qm {

class StillPicture;

/// The GL context and everything in it. It is slow to make, so it is made on first use and outlives every boot.
class Gpu {
public:
    /// Makes it behind a window; nothing may have been drawn before.
    static void Open(const GlWindow::Request& window);
    /// Makes it off screen when it does not exist yet.
    static Gpu& Instance();
    static bool Exists();
    /// The number of pictures finished so far.
    static int64_t PictureCount();

    GlWindow& Window() { return _window; }
    std::string DeviceName() const;

    /// Draws into a texture, or with none into the window, which the list's view is stretched over. With a still
    /// picture and an opaque background, the list's still part is shown from that picture, drawn again only when the
    /// part has changed since.
    void Draw(const DrawList& list, const RenderTexture* target, const std::optional<Color>& background,
              StillPicture* still = nullptr);
    /// Premultiplied.
    Bitmap Read(const RenderTexture& texture);
    /// Drops the textures that have gone unused, the sooner the more memory they take, and one whose finest detail
    /// has gone unseen for a while, so that it comes back without it.
    void FinishPicture();

    /// Off, every call is drawn the long way, blended, filtered and choosing a level of detail at each pixel, so that a
    /// test can hold the picture of the shortcuts to it.
    void SetTakesShortcuts(bool takesShortcuts) { _takesShortcuts = takesShortcuts; }

    /// The draw calls that made the last picture finished, into the screen and into textures.
    int DrawCallsOfLastPicture() const { return _lastDrawCalls; }

    void Release(const Texture& texture);
    /// What the textures' copies take; the software rasteriser holds them in the process's own memory.
    size_t TextureByteCount() const;
    /// What they would take holding all the detail that they stand for, which the budget's rules go by.
    size_t StandingTextureByteCount() const;
    /// The most that the copies took at once since the last call, or since the start; the next call counts from now.
    size_t TakeMostTextureBytes() { return std::exchange(_mostTextureBytes, TextureByteCount()); }

private:
    struct Program {
        unsigned Name = 0;
        int View = 0;
        int Grayscale = 0;
        int Highlight = 0;
        int Solid = 0;
    };

    explicit Gpu(const GlWindow::Request& window);

    static Program Link(const char* options);
    /// Whether a batch is drawn in its one colour, without sampling its texture.
    bool IsDrawnSolid(const DrawList::Batch& batch) const { return _takesShortcuts && batch.Solid; }
    /// Whether a batch that the list found to cover the whole view paints it over in full as it is drawn.
    bool Covers(const DrawList& list, const DrawList::Batch& batch, Vec2Int size) const;
    /// Its copy, made or refreshed, that shows detail as fine as `finestLevel` where it can be halved.
    GpuTexture& Resident(const Texture& texture, int finestLevel = 0);
    /// Leaves out of the batches what a later one paints over in one opaque colour: sets the indices shown of each,
    /// and vertices added after the list's own. False when nothing is hidden, and the list is drawn as it is.
    bool LeaveOutHidden(const DrawList& list, std::span<const DrawList::Batch> batches, const Texture* target,
                        Vec2Int size);
    void DrawBatches(const DrawList& list, std::span<const DrawList::Batch> batches, const Texture* target,
                     Vec2Int size);
    /// Whether the picture holds the list's still part as it would be drawn now, keeping its textures in use.
    /// Whether `holder` holds the list's still part as it would be drawn now; keeps the part's textures in use.
    bool IsUpToDate(StillPicture& still, const DrawList& list, const RenderTexture& holder, const Color& background);
    void Redraw(StillPicture& still, const DrawList& list, const RenderTexture& holder, const Color& background);
    /// Has the software rasteriser let go of what its earlier scenes drew with.
    void EmptyEarlierScenes();

    GlWindow _window;
    Program _flat;
    Program _solid;
    Program _textured;
    Program _gray;
    Program _lit;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    /// Whole pixels that a batch paints over in one opaque colour, unblended.
    struct Hole {
        size_t Batch = 0;
        Rect Pixels;
    };

    std::vector<const Texture*> _residents;
    std::vector<Hole> _holes;
    std::vector<VertexIndex> _shownIndices;
    /// The first of `_shownIndices` and their count, for each batch drawn.
    std::vector<std::pair<uint32_t, uint32_t>> _shownRanges;
    std::vector<Vertex> _addedVertices;
    std::vector<Rect> _pieces;
    /// The finest level of detail that each batch of the last `DrawBatches` was drawn at.
    std::vector<int> _finestLevels;
    uint64_t _uploads = 0;
    size_t _mostTextureBytes = 0;
    int64_t _pictureCount = 0;
    int _drawCalls = 0;
    int _lastDrawCalls = 0;
    int _mipmapLimit = 0;
    bool _takesShortcuts = true;
    /// Whether a copy has been let go, or replaced, since the last picture was finished.
    bool _hasLetGo = false;
    /// A pixel that nothing shows, which scenes empty of any drawing go into.
    unsigned _emptyTexture = 0;
    unsigned _emptyFramebuffer = 0;
};

}  // namespace qm
