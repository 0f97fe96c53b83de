#include "engine/render/gl/GpuTexture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <utility>

namespace qm {
namespace {

/// As deep as the padding of an atlas keeps its sprites apart.
constexpr int MaxMipmapLevel = 3;
/// Blending two levels would double the cost of every pixel where there is no GPU.
constexpr GLint ChoosingFilter = GL_LINEAR_MIPMAP_NEAREST;

}  // namespace

GpuTexture::GpuTexture(Texture::Sampling sampling)
    : _hasMipmaps(sampling.HasMipmaps), _repeats(sampling.Repeats), _name(Create()) {}

unsigned GpuTexture::Create() const {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint wrap = _repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, _hasMipmaps ? ChoosingFilter : GL_LINEAR);
    return name;
}

GpuTexture::~GpuTexture() {
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
}

void GpuTexture::Fill(const Bitmap& pixels) {
    BindForSampling();
    _size = {pixels.Width(), pixels.Height()};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Pixels().data());
    FinishFilling(pixels.Pixels().size_bytes());
}

void GpuTexture::BeginFilling(Vec2Int size) {
    BindForSampling();
    _size = size;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

void GpuTexture::FillRows(int firstRow, const Bitmap& rows) {
    if (rows.Pixels().empty()) return;
    BindForSampling();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, rows.Width(), rows.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    rows.Pixels().data());
}

void GpuTexture::EndFilling() {
    BindForSampling();
    FinishFilling(static_cast<size_t>(_size.x) * _size.y * sizeof(Color32));
}

void GpuTexture::FillClear(Vec2Int size) {
    BeginFilling(size);
    const Bitmap band(size.x, std::min(BandRows, size.y));
    for (int row = 0; row < size.y; row += band.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, size.x, std::min(band.Height(), size.y - row), GL_RGBA,
                        GL_UNSIGNED_BYTE, band.Pixels().data());
    }
    EndFilling();
}

bool GpuTexture::LeaveOut(int count) {
    if (count <= 0 || !_hasMipmaps) return false;
    // A framebuffer may read only a level that sampling can reach, so the copy is no longer held to a coarser one.
    BindForSampling();
    SampleOnly(std::nullopt);
    BindForDrawing();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    const GLuint finer = std::exchange(_name, Create());
    const GLuint reading = std::exchange(_framebuffer, 0);
    const Vec2Int finest = _size;
    BeginFilling(HalvedSize(finest, count));
    // Its rows are halved as the page's own were when it was filled, so that it holds what a new fill would.
    const int band = BandRows << count;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, reading);
    for (int row = 0; row < finest.y; row += band) {
        Bitmap rows(finest.x, std::min(band, finest.y - row));
        glReadPixels(0, row, rows.Width(), rows.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.Pixels().data());
        FillRows(row >> count, std::move(rows).HalvedRows(row, finest.y, count));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &reading);
    glDeleteTextures(1, &finer);
    _skippedLevels += count;
    _onlyLevel.reset();
    EndFilling();
    return true;
}

void GpuTexture::FillAlpha(Vec2Int size, std::span<const uint8_t> bytes) {
    BindForSampling();
    _size = size;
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
