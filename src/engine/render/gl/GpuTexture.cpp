/*
 * Holds one texture in GL memory, filled whole, in bands of rows or from single-channel bytes, and
 * can later give up its finest levels of detail. A fill starts at Restart and ends in
 * FinishFilling, which settles the level and byte counts. Detail goes either at once through
 * LeaveOut, or in two steps: LeaveOutAhead readies the coarser copy, and a later LeaveOut of the
 * same count puts it in place. The framebuffer and the chosen level belong to the current GL name,
 * so they are reset wherever the name is replaced.
 */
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

// Create reads both flags, so the class has to declare them before `_name`: members are
// initialised in order of declaration, not of this list.
GpuTexture::GpuTexture(Texture::Sampling sampling)
    : _hasMipmaps(sampling.HasMipmaps), _repeats(sampling.Repeats), _name(Create()) {}

// Leaves the new name bound, which MakeCoarser and LeaveOutAhead rely on when they give it storage
// straight away.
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

// GL ignores the name 0, so a framebuffer never made or a copy never readied needs no check.
GpuTexture::~GpuTexture() {
    glDeleteTextures(1, &_readied);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
}

void GpuTexture::Fill(const Bitmap& pixels) {
    Restart();
    BindForSampling();
    _size = {pixels.Width(), pixels.Height()};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.Width(), pixels.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.Pixels().data());
    FinishFilling(pixels.Pixels().size_bytes());
}

// The pixels are undefined until FillRows has covered them, and the coarser levels do not match
// them until EndFilling.
void GpuTexture::BeginFilling(Vec2Int size) {
    Restart();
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
    // The same band is uploaded over and over, so the whole picture is never held here; the last
    // upload is cut to the rows that remain.
    const Bitmap band(size.x, std::min(BandRows, size.y));
    for (int row = 0; row < size.y; row += band.Height()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, size.x, std::min(band.Height(), size.y - row), GL_RGBA,
                        GL_UNSIGNED_BYTE, band.Pixels().data());
    }
    EndFilling();
}

// Later fills keep to the reduced number of levels through `_skippedLevels`. On false, the name
// and size stay as they were.
bool GpuTexture::LeaveOut(int count) {
    if (count <= 0 || !_hasMipmaps) return false;
    size_t byteCount = 0;
    GLuint coarser = 0;
    if (_readied != 0) {
        // What it holds now is not the finest level that a coarser copy would be made from.
        if (_readiedCount != count) return false;
        coarser = std::exchange(_readied, 0);
        byteCount = _readiedByteCount;
    } else {
        coarser = MakeCoarser(count, byteCount);
        if (coarser == 0) return false;
    }
    // The framebuffer is attached to the old name, so it goes too; BindForDrawing makes another on
    // demand.
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
    _name = coarser;
    _framebuffer = 0;
    _size = HalvedSize(_size, count);
    _skippedLevels += count;
    _levelCount = std::max(MaxMipmapLevel - _skippedLevels, 0);
    _byteCount = byteCount;
    _heldByteCount = byteCount;
    _aheadLevels = 0;
    // The new name has the base level and filter from Create, which an empty `_onlyLevel` stands
    // for. A value kept from the old name could make SampleOnly skip a change that is needed.
    _onlyLevel.reset();
    BindForSampling();
    return true;
}

// Returns 0 when the finest level cannot be read through a framebuffer; `byteCount` is written
// only on success. `_name` is kept, and bound again on success.
unsigned GpuTexture::MakeCoarser(int count, size_t& byteCount) {
    // A framebuffer may read only a level that sampling can reach, so the copy is no longer held to a coarser one.
    BindForSampling();
    SampleOnly(std::nullopt);
    BindForDrawing();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return 0;
    }
    const GLuint coarser = Create();
    const Vec2Int size = HalvedSize(_size, count);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Its rows are halved as the page's own were when it was filled, so that it holds what a new fill would.
    const int band = BandRows << count;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    for (int row = 0; row < _size.y; row += band) {
        Bitmap rows(_size.x, std::min(band, _size.y - row));
        glReadPixels(0, row, rows.Width(), rows.Height(), GL_RGBA, GL_UNSIGNED_BYTE, rows.Pixels().data());
        const Bitmap halved = std::move(rows).HalvedRows(row, _size.y, count);
        if (halved.Pixels().empty()) continue;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row >> count, halved.Width(), halved.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        halved.Pixels().data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const int levels = std::max(MaxMipmapLevel - (_skippedLevels + count), 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    if (levels > 0) glGenerateMipmap(GL_TEXTURE_2D);
    const size_t finest = static_cast<size_t>(size.x) * size.y * sizeof(Color32);
    // The coarser levels add 1/4, 1/16 and so on: 512 by 512 pixels take 1,048,576 bytes, counted
    // as 1,398,101 with mipmaps.
    byteCount = levels > 0 ? finest * 4 / 3 : finest;
    BindForSampling();
    return coarser;
}

// Leaves `_size`, `_levelCount`, `_skippedLevels` and `_byteCount` describing the full texture
// until LeaveOut; `_aheadLevels` records that `_name` starts at a coarser level.
bool GpuTexture::LeaveOutAhead(int count) {
    if (count <= 0 || !_hasMipmaps || _readied != 0 || _aheadLevels != 0 || count > _levelCount) return false;
    size_t readiedByteCount = 0;
    const GLuint readied = MakeCoarser(count, readiedByteCount);
    if (readied == 0) return false;
    // The coarser levels, each copied as it is: the pictures until the copy above takes its place show them as before.
    const GLuint held = Create();
    // With a `_levelCount` of 3 and a count of 1, levels 1 to 3 of the old name become 0 to 2 of
    // this one.
    const int levels = _levelCount - count;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels);
    size_t heldByteCount = 0;
    for (int level = 0; level <= levels; ++level) {
        const Vec2Int size = HalvedSize(_size, count + level);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        heldByteCount += static_cast<size_t>(size.x) * size.y * sizeof(Color32);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    for (int level = 0; level <= levels; ++level) {
        const Vec2Int size = HalvedSize(_size, count + level);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, count + level);
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // BindForDrawing takes an existing framebuffer to be attached to level 0, so the
            // attachment that this loop moved is put back.
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteTextures(1, &held);
            glDeleteTextures(1, &readied);
            BindForSampling();
            return false;
        }
        glCopyTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, 0, 0, size.x, size.y);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
    _name = held;
    _framebuffer = 0;
    _readied = readied;
    _readiedCount = count;
    _readiedByteCount = readiedByteCount;
    _aheadLevels = count;
    // Both textures exist until LeaveOut. For 1024 by 1024 with three coarser levels and a count
    // of 1, that is 1,376,256 + 1,398,101 bytes, against 5,592,405 before.
    _heldByteCount = heldByteCount + readiedByteCount;
    _onlyLevel.reset();
    return true;
}

// Has to run before a fill binds the texture, as it may change `_name`. After LeaveOutAhead, the
// readied copy would show the old pixels and `_name` lacks its finest levels, so both go;
// `_skippedLevels` stays.
void GpuTexture::Restart() {
    if (_aheadLevels == 0 && _readied == 0) return;
    glDeleteTextures(1, &_readied);
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_name);
    _readied = 0;
    _framebuffer = 0;
    _aheadLevels = 0;
    _onlyLevel.reset();
    _isNearest = false;
    _name = Create();
}

void GpuTexture::FillAlpha(Vec2Int size, std::span<const uint8_t> bytes) {
    Restart();
    BindForSampling();
    _size = size;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, bytes.data());
    // Sampling yields the byte in all four channels: 255 reads as opaque white, 0 as fully
    // transparent.
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }
    FinishFilling(bytes.size());
}

void GpuTexture::FinishFilling(size_t byteCount) {
    // The coarsest level stays where it was however many finer ones were left out.
    SampleOnly(std::nullopt);
    _levelCount = _hasMipmaps ? std::max(MaxMipmapLevel - _skippedLevels, 0) : 0;
    // Without this limit, GL would expect levels down to a single pixel and treat a mipmapped
    // texture as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, _levelCount);
    if (_levelCount > 0) glGenerateMipmap(GL_TEXTURE_2D);
    _byteCount = _levelCount > 0 ? byteCount * 4 / 3 : byteCount;
    _heldByteCount = _byteCount;
}

// Changes whichever texture is bound, so this one must be bound first. Mipmapped textures ignore
// it.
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
    // Levels count from the full texture's finest: with one left out ahead, level 2 is level 1 of
    // `_name`, and level 0 falls back to the finest held.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::max(level.value_or(0) - _aheadLevels, 0));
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

// Copies without scaling, into the window when `target` is null, and leaves the destination bound
// for drawing.
void GpuTexture::CopyInto(GpuTexture* target, Vec2Int size) {
    BindForDrawing();
    if (target) target->BindForDrawing();
    // Read only after BindForDrawing, which may have just made the framebuffer.
    const unsigned drawn = target ? target->_framebuffer : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
}

}  // namespace qm
