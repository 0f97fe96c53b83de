#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/Math.h"
#include "engine/render/image/Texture.h"

namespace qm {

/// A texture's copy on the GPU.
class GpuTexture {
public:
    explicit GpuTexture(Texture::Sampling sampling);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    /// Takes premultiplied pixels, at any resolution.
    void Fill(const Bitmap& pixels);
    void FillAlpha(Vec2Int size, std::span<const uint8_t> bytes);
    /// Fills it a band of rows at a time, so that its pixels never lie whole in main memory: makes room for pixels of
    /// that size, whose rows each `FillRows` writes from `firstRow` up, and the coarser levels once all are written.
    void BeginFilling(Vec2Int size);
    void FillRows(int firstRow, const Bitmap& rows);
    void EndFilling();
    /// Fills it with transparent pixels of that size, a band of rows at a time, so that they never lie whole in main
    /// memory.
    void FillClear(Vec2Int size);
    /// Lets its `count` finest levels of detail go, as if it had been filled with its pixels halved that many more
    /// times, without them being read again: they are its own finest level, read back a band of rows at a time. False
    /// where the driver cannot read it back, and it is then as it was.
    bool LeaveOut(int count);
    /// Readies `LeaveOut(count)` ahead of its turn: makes the copy that it will put in place, and until then holds only
    /// the coarser levels of this one, each as it was, so that what is drawn without the finest detail looks the same.
    /// The copy still stands for all its levels; drawing a level that it let go ahead needs it filled again. False
    /// where the driver cannot read it back, or it has readied one already, and it is then as it was.
    bool LeaveOutAhead(int count);
    /// How many of its finest levels it has let go ahead of `LeaveOut`.
    int LevelsLeftOutAhead() const { return _aheadLevels; }

    void BindForSampling() const;
    void BindForDrawing();
    /// Copies its pixels, one for one, into the bottom left of another's, or of the window with none, and leaves that
    /// bound for drawing.
    void CopyInto(GpuTexture* target, Vec2Int size);
    /// What it takes, as it is.
    size_t ByteCount() const { return _heldByteCount; }
    /// What it would take holding every level that it stands for: the texture budget's measure, so that detail let go
    /// ahead changes none of the budget's choices.
    size_t StandingByteCount() const { return _byteCount; }
    /// How many of the finest levels of detail the next fill leaves out; its pixels are halved that often already.
    int SkippedLevels() const { return _skippedLevels; }
    void SetSkippedLevels(int count) { _skippedLevels = count; }
    /// How many coarser levels it holds below its finest.
    int LevelCount() const { return _levelCount; }
    /// Samples only that level, which must be one that it holds, as if it had no others; none lets each pixel choose
    /// its own. It must be bound.
    void SampleOnly(std::optional<int> level);
    /// For one without levels of detail: takes the nearest texel instead of filtering. It must be bound.
    void SampleNearest(bool isNearest);

    /// Rows of its finest level that a band holds; each band halved as a whole is the same as those rows of it halved.
    static constexpr int BandRows = 16;

private:
    /// A texture name with this one's sampling.
    unsigned Create() const;
    void FinishFilling(size_t byteCount);
    /// A texture name filled as `LeaveOut(count)` fills it, from its finest level; 0 where that cannot be read.
    unsigned MakeCoarser(int count, size_t& byteCount);
    /// Before a fill: lets go of what was let go or readied ahead, on a texture name of its own.
    void Restart();

    bool _hasMipmaps;
    bool _repeats;
    Vec2Int _size{0, 0};
    unsigned _name = 0;
    unsigned _framebuffer = 0;
    size_t _byteCount = 0;
    size_t _heldByteCount = 0;
    /// The copy that `LeaveOut` will put in place, readied ahead, and how many levels it leaves out.
    unsigned _readied = 0;
    int _readiedCount = 0;
    size_t _readiedByteCount = 0;
    int _aheadLevels = 0;
    int _skippedLevels = 0;
    int _levelCount = 0;
    std::optional<int> _onlyLevel;
    bool _isNearest = false;
};

}  // namespace qm
