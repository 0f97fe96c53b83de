#include "engine/render/gl/GpuTexture.h"

#include <GLES3/gl3.h>
#include <algorithm>

namespace qm {
namespace {

/// As deep as the padding of an atlas keeps its sprites apart.
constexpr int MaxMipmapLevel = 3;
/// Blending two levels would double the cost of every pixel where there is no GPU.
constexpr GLint ChoosingFilter = GL_LINEAR_MIPMAP_NEAREST;

}  // namespace

GpuTexture::GpuTexture(Texture::Sampling sampling) : _hasMipmaps(sampling.HasMipmaps) {
    glGenTextures(1, &_name);
    BindForSampling();
    const GLint wrap = sampling.Repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? ChoosingFilter : GL_LINEAR);
}

GpuTexture::~GpuTexture() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
}

void GpuTexture::Fill(const Bitmap& pixels) {
    BindForSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Pixels().data());
    FinishFilling(pixels.Pixels().size_bytes());
}

void GpuTexture::FillAlpha(Vec2Int size, std::span<const uint8_t> bytes) {
    BindForSampling();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
    FinishFilling(bytes.size());
}

void GpuTexture::FinishFilling(size_t byteCount) {
    // The coarsest level stays where it was however many finer ones were left out.
    SampleOnly(std::nullopt);
    _levelCount = _hasMipmaps ? std::max(MaxMipmapLevel - _skippedLevels, 0) : 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, _levelCount);
    if (_levelCount > 0) glGenerateMipmap(GL_TEXTURE_2D);
    _byteCount = _levelCount > 0 ? byteCount * 4 / 3 : byteCount;
}

void GpuTexture::SampleNearest(bool isNearest) {
    if (_hasMipmaps || isNearest == _isNearest) return;
    _isNearest = isNearest;
    const GLint filter = isNearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GpuTexture::SampleOnly(std::optional<int> level) {
    if (!_hasMipmaps || level == _onlyLevel) return;
    _onlyLevel = level;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level.value_or(0));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, level ? GL_LINEAR : ChoosingFilter);
}

void GpuTexture::BindForSampling() const {
    glBindTexture(GL_TEXTURE_2D, _name);
}

void GpuTexture::BindForDrawing() {
    if (_framebuffer != 0) return glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
}

void GpuTexture::CopyInto(GpuTexture* target, Vec2Int size) {
    BindForDrawing();
    if (target) target->BindForDrawing();
    const unsigned drawn = target ? target->_framebuffer : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
}

}  // namespace qm
