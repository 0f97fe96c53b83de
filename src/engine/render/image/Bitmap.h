#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Math.h"

namespace qm {

/// The pixels held in main memory, by bitmaps and by the textures that keep a copy of their own, beside the copies
/// that the GPU holds (`Gpu::TextureByteCount`).
namespace PixelMemory {

size_t ByteCount();
/// The most held at once since the last call, or since the start; the next call counts from what is held now.
size_t TakeMostHeld();
void Hold(size_t bytes);
void LetGo(size_t bytes);

/// Allocates as the standard allocator does and counts what it holds.
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}

    T* allocate(size_t count) {
        T* values = std::allocator<T>().allocate(count);
        Hold(count * sizeof(T));
        return values;
    }
    void deallocate(T* values, size_t count) {
        LetGo(count * sizeof(T));
        std::allocator<T>().deallocate(values, count);
    }
    bool operator==(const Allocator&) const = default;
};

template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace PixelMemory

/// Pixels in main memory. Row 0 is the bottom one.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Color32 fill = {0, 0, 0, 0});

    int Width() const { return _width; }
    int Height() const { return _height; }
    Color32& At(int x, int y) { return _pixels[static_cast<size_t>(y) * _width + x]; }
    Color32 At(int x, int y) const { return _pixels[static_cast<size_t>(y) * _width + x]; }
    std::span<Color32> Pixels() { return _pixels; }
    std::span<const Color32> Pixels() const { return _pixels; }

    /// A copy of a region, which must lie inside.
    Bitmap Crop(int x, int y, int width, int height) const;
    /// Half as wide and high, each pixel the mean of four.
    Bitmap Halved() const;
    /// Rows of a picture `height` high, from `firstRow` up, halved `count` times as the whole picture would be, for a
    /// picture that is halved a band of rows at a time. Each band but the last starts `1 << count` rows after the one
    /// before, or a multiple of that.
    Bitmap HalvedRows(int firstRow, int height, int count) &&;
    /// Textures hold colour multiplied by alpha, so that filtering leaves no fringe; files and callers do not.
    void Premultiply();
    void Unpremultiply();

    /// Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

private:
    int _width = 0;
    int _height = 0;
    PixelMemory::Vector<Color32> _pixels;
};

/// The size of a picture halved `count` times.
Vec2Int HalvedSize(Vec2Int size, int count);

}  // namespace qm
