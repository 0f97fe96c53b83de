/*
 * Holds the kinds of texture that keep their pixels in main memory or only on the GPU, and how
 * each fills its GPU copy. `Upload` does the filling, and `MarkChanged` flags a copy as out of
 * date. Bitmap pixels stay straight here and are premultiplied on the way up; a render texture
 * goes the other way when read.
 */
#include "engine/render/image/Texture.h"

#include <algorithm>

#include "core/Error.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/GpuTexture.h"
#include "engine/scene/Fields.h"

namespace qm {

Texture::Texture(Vec2Int size, Sampling sampling) : _size(glm::max(size, 1)), _sampling(sampling) {}

Texture::~Texture() {
    DropGpuCopy();
}

void Texture::DropGpuCopy() const {
    // A texture without a copy never touches the `Gpu` instance.
    if (_gpu) Gpu::Instance().Release(*this);
}

BitmapTexture::BitmapTexture(Bitmap pixels, Sampling sampling)
    : Texture({pixels.Width(), pixels.Height()}, sampling),
      _pixels(pixels.Pixels().empty() ? Bitmap(1, 1) : std::move(pixels)) {}

void BitmapTexture::Upload(GpuTexture& gpu) const {
    Bitmap premultiplied = _pixels;
    premultiplied.Premultiply();
    gpu.Fill(premultiplied);
}

AlphaTexture::AlphaTexture(Vec2Int size, bool hasMipmaps)
    : Texture(size, {.HasMipmaps = hasMipmaps}), _bytes(static_cast<size_t>(Width()) * Height()) {}

void AlphaTexture::Write(Vec2Int position, Vec2Int size, std::span<const uint8_t> bytes) {
    const bool isInside =
        glm::min(position, 0) == Vec2Int(0) && glm::clamp(size, Vec2Int(0), Size() - position) == size;
    if (!isInside || bytes.size() < static_cast<size_t>(size.x) * size.y) {
        throw OutOfRangeError("The region to write does not lie inside the texture.");
    }
    for (int row = 0; row < size.y; ++row) {
        std::copy_n(bytes.begin() + row * size.x, size.x, _bytes.begin() + (position.y + row) * Width() + position.x);
    }
    MarkChanged();
}

Bitmap AlphaTexture::ReadPixels() const {
    Bitmap pixels(Width(), Height());
    std::ranges::transform(_bytes, pixels.Pixels().begin(),
                           [](uint8_t alpha) { return Color32{255, 255, 255, alpha}; });
    return pixels;
}

void AlphaTexture::Upload(GpuTexture& gpu) const {
    gpu.FillAlpha(Size(), _bytes);
}

RenderTexture::RenderTexture(Vec2Int size) : Texture(size, {}) {}

void RenderTexture::Clear() {
    // With the copy gone, the next `Upload` starts again from clear pixels.
    DropGpuCopy();
    _isOpaque = false;
}

Bitmap RenderTexture::ReadPixels() const {
    Bitmap pixels = Gpu::Instance().Read(*this);
    pixels.Unpremultiply();
    return pixels;
}

void RenderTexture::Upload(GpuTexture& gpu) const {
    _isOpaque = false;
    // A screen's worth of clear pixels would lie in main memory beside its copy, as the screen's first pages load.
    gpu.FillClear(Size());
}

void ParseField(std::string_view text, std::shared_ptr<RenderTexture>& texture) {
    Vec2Int size;
    ParseField(text, size);
    texture = std::make_shared<RenderTexture>(size);
}

}  // namespace qm
