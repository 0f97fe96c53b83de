#pragma once

#include <filesystem>
#include <span>
#include <vector>

#include "core/Color.h"

namespace qm {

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
    /// Textures hold colour multiplied by alpha, so that filtering leaves no fringe; files and callers do not.
    void Premultiply();
    void Unpremultiply();

    /// Throws when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
};

}  // namespace qm
