/*
 * Keeps a running count of the bytes that pixel storage holds, and does the pixel arithmetic of
 * bitmaps: cropping, halving, and turning straight alpha into premultiplied and back. The
 * allocator behind each bitmap's pixels calls `Hold` and `LetGo`, so the count follows bitmaps as
 * they are made, moved and destroyed. Halving a whole picture and halving it in bands must agree
 * on rounding and on which rows drop out, so `HalvedRows` is built on `Halved`, and `HalvedSize`
 * repeats the same division.
 */
#include "engine/render/image/Bitmap.h"

#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <fstream>

#include "core/Error.h"
#include "engine/render/image/ImageCodec.h"

namespace qm {
namespace {

std::atomic<size_t> heldBytes = 0;
std::atomic<size_t> mostHeldBytes = 0;

}  // namespace

size_t PixelMemory::ByteCount() {
    return heldBytes;
}

size_t PixelMemory::TakeMostHeld() {
    return mostHeldBytes.exchange(heldBytes);
}

void PixelMemory::Hold(size_t bytes) {
    const size_t held = heldBytes += bytes;
    // A failed exchange reloads `most`, so the loop ends once this peak is stored or another
    // thread has stored one at least as high.
    for (size_t most = mostHeldBytes; most < held && !mostHeldBytes.compare_exchange_weak(most, held);) {
    }
}

void PixelMemory::LetGo(size_t bytes) {
    heldBytes -= bytes;
}

Bitmap::Bitmap(int width, int height, Color32 fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _pixels(static_cast<size_t>(_width) * _height, fill) {}

Bitmap Bitmap::Crop(int x, int y, int width, int height) const {
    // Subtracting `x` from the width, instead of adding it to `width`, keeps a huge argument from
    // overflowing.
    if (x < 0 || y < 0 || width < 0 || height < 0 || width > _width - x || height > _height - y) {
        throw OutOfRangeError("The region to crop does not lie inside the bitmap.");
    }
    Bitmap part(width, height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) part.At(column, row) = At(x + column, y + row);
    }
    return part;
}

Bitmap Bitmap::Halved() const {
    // An odd side loses its last column or row: 5 wide becomes 2, from columns 0 to 3. A side of 1
    // stays 1, and the clamps below then read its one pixel twice.
    Bitmap half(std::max(_width / 2, 1), std::max(_height / 2, 1));
    for (int y = 0; y < half._height; ++y) {
        const int above = std::min(2 * y + 1, _height - 1);
        for (int x = 0; x < half._width; ++x) {
            const int right = std::min(2 * x + 1, _width - 1);
            const Color32 a = At(2 * x, 2 * y), b = At(right, 2 * y), c = At(2 * x, above), d = At(right, above);
            const auto mean = [&](uint8_t Color32::* channel) {
                // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7, and 9 / 4 gives 2.
                return static_cast<uint8_t>((a.*channel + b.*channel + c.*channel + d.*channel + 2) / 4);
            };
            half.At(x, y) = {mean(&Color32::R), mean(&Color32::G), mean(&Color32::B), mean(&Color32::A)};
        }
    }
    return half;
}

Bitmap Bitmap::HalvedRows(int firstRow, int height, int count) && {
    Bitmap rows = std::move(*this);
    for (int i = 0; i < count; ++i) {
        // A band that has come to nothing stays nothing, only narrower, as there is no row to take the mean of.
        rows = rows.Height() > 0 ? rows.Halved() : Bitmap(std::max(rows.Width() / 2, 1), 0);
        // A picture 5 high, halved once, has 2 rows. Its band from row 4 halves to one row at
        // `firstRow` 2, and 2 - 2 leaves room for none, so the crop below empties it.
        firstRow /= 2;
        height = std::max(height / 2, 1);
        // A lone row left at the top of the picture halves to a row of its own, where the whole picture's halving
        // leaves it out.
        if (rows.Height() > height - firstRow) rows = rows.Crop(0, 0, rows.Width(), height - firstRow);
    }
    return rows;
}

Vec2Int HalvedSize(Vec2Int size, int count) {
    for (int i = 0; i < count; ++i) size = glm::max(size / 2, 1);
    return size;
}

void Bitmap::Premultiply() {
    for (Color32& pixel : _pixels) {
        const auto scaled = [&](int channel) { return static_cast<uint8_t>((channel * pixel.A + 127) / 255); };
        pixel = {scaled(pixel.R), scaled(pixel.G), scaled(pixel.B), pixel.A};
    }
}

void Bitmap::Unpremultiply() {
    for (Color32& pixel : _pixels) {
        // Alpha 0 would divide by zero and has no colour left to recover; 255 changes nothing.
        if (pixel.A == 0 || pixel.A == 255) continue;
        const auto scaled = [&](int channel) {
            // Rounding loses a little: 200 at alpha 128 is stored as 100 and comes back as 199.
            // The cap matters where a channel exceeds its alpha.
            return static_cast<uint8_t>(std::min((channel * 255 + pixel.A / 2) / pixel.A, 255));
        };
        pixel = {scaled(pixel.R), scaled(pixel.G), scaled(pixel.B), pixel.A};
    }
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    const std::string bytes = ImageCodec::EncodePng(*this);
    std::ofstream stream(file, std::ios::binary);
    // Flushing here brings out a failed write while it can still be reported.
    if (bytes.empty() || !(stream << bytes).flush())
        throw IoError(fmt::format("Cannot write the picture {}.", file.string()));
}

}  // namespace qm
