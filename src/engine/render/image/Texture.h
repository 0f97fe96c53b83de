#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "engine/render/image/Bitmap.h"

namespace qm {

class GpuTexture;
class Palette;

/// A picture that triangles are drawn with; (0, 0) is its bottom left. It reaches the GPU only when first drawn.
class Texture {
public:
    struct Sampling {
        bool Repeats = false;
        bool HasMipmaps = false;
    };

    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _size.x; }
    int Height() const { return _size.y; }
    Vec2Int Size() const { return _size; }

    /// A copy of the pixels, with straight alpha.
    virtual Bitmap ReadPixels() const = 0;
    /// This texture in the colours of `palette`; itself when it is not paintable. Good until the frame ends.
    virtual const Texture& Painted(const Palette&) const { return *this; }
    /// Whether every one of its pixels is known to be opaque.
    virtual bool IsOpaque() const { return false; }

protected:
    Texture(Vec2Int size, Sampling sampling);

    /// Fills a new GPU copy, or refreshes one after `MarkChanged`. A texture that `CanBeHalved` fills it with its
    /// pixels halved `gpu.SkippedLevels()` times.
    virtual void Upload(GpuTexture& gpu) const = 0;
    /// Whether its copy may leave out the finest levels of detail while nothing is drawn large enough to show them.
    virtual bool CanBeHalved() const { return false; }
    /// Whether the GPU copy may be dropped while unused, because `Upload` can make it again.
    virtual bool CanReload() const { return true; }
    void MarkChanged() { _hasChanged = true; }
    void DropGpuCopy() const;

private:
    friend class Gpu;

    Vec2Int _size;
    Sampling _sampling;
    mutable std::unique_ptr<GpuTexture> _gpu;
    mutable bool _hasChanged = false;
    mutable int64_t _lastPicture = 0;
    /// The last picture that drew its copy's finest level, and the finest level drawn since.
    mutable int64_t _detailShownAt = 0;
    mutable int _finestSinceDetail = 0;
    /// Changes whenever its copy is filled, so that a picture drawn with an older copy is known to be out of date.
    mutable uint64_t _revision = 0;
};

using TextureRef = std::shared_ptr<const Texture>;

/// A texture made from pixels with straight alpha.
class BitmapTexture final : public Texture {
public:
    explicit BitmapTexture(Bitmap pixels, Sampling sampling = {false, false});

    Bitmap ReadPixels() const override { return _pixels; }

private:
    void Upload(GpuTexture& gpu) const override;

    Bitmap _pixels;
};

/// One byte a pixel, drawn as white with that opacity, and writable at any time: a glyph atlas.
class AlphaTexture final : public Texture {
public:
    explicit AlphaTexture(Vec2Int size, bool hasMipmaps = false);

    /// Replaces a region, which must lie inside. Rows of `size.x` bytes follow each other towards larger v.
    void Write(Vec2Int position, Vec2Int size, std::span<const uint8_t> bytes);
    Bitmap ReadPixels() const override;

private:
    void Upload(GpuTexture& gpu) const override;

    PixelMemory::Vector<uint8_t> _bytes;
};

/// A texture that a camera draws into. It starts transparent.
class RenderTexture final : public Texture {
public:
    /// Each side is at least one pixel.
    explicit RenderTexture(Vec2Int size);

    void Clear();
    Bitmap ReadPixels() const override;
    /// Once a camera has painted it all with an opaque background, until it is cleared.
    bool IsOpaque() const override { return _isOpaque; }

private:
    friend class Gpu;

    void Upload(GpuTexture& gpu) const override;
    bool CanReload() const override { return false; }

    mutable bool _isOpaque = false;
};

/// In a template, a render texture is its size: "512 512".
void ParseField(std::string_view text, std::shared_ptr<RenderTexture>& texture);

}  // namespace qm
