/*
 * Turns bitmaps into PNG or JPEG bytes and back through the stb libraries, always with four
 * channels. Both directions pass through `Flipped`, since the row order differs. Encoding reports
 * failure with an empty string, decoding with a FormatError.
 */
#include "engine/render/image/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <memory>

#include "core/Error.h"

namespace qm::ImageCodec {
namespace {

constexpr int Channels = 4;
constexpr int MaxSide = 8192;

/// Files begin with the top row, bitmaps with the bottom one.
Bitmap Flipped(const void* pixels, int width, int height) {
    Bitmap flipped(width, height);
    const auto rowBytes = static_cast<size_t>(width) * Channels;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped.At(0, height - 1 - y), static_cast<const char*>(pixels) + y * rowBytes, rowBytes);
    }
    return flipped;
}

// The library may hand over the file in several pieces, so each is added to the string passed as
// context.
void Append(void* file, void* bytes, int count) {
    static_cast<std::string*>(file)->append(static_cast<const char*>(bytes), static_cast<size_t>(count));
}

// Both writers take the same arguments but for the last, `option`: the bytes in a row for PNG, the
// quality for JPEG.
template <class Writer>
std::string Encode(const Bitmap& picture, Writer write, int option) {
    if (picture.Pixels().empty()) return {};
    const Bitmap rows = Flipped(picture.Pixels().data(), picture.Width(), picture.Height());
    std::string file;
    return write(Append, &file, rows.Width(), rows.Height(), Channels, rows.Pixels().data(), option) ? file : "";
}

}  // namespace

std::string EncodePng(const Bitmap& picture) {
    return Encode(picture, stbi_write_png_to_func, picture.Width() * Channels);
}

std::string EncodeJpeg(const Bitmap& picture, int quality) {
    return Encode(picture, stbi_write_jpg_to_func, quality);
}

Bitmap Decode(std::string_view bytes) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    const bool isKnownFormat = bytes.starts_with("\x89PNG") || bytes.starts_with("\xFF\xD8");
    // This reads only the header, so an oversized picture is refused before its pixels are
    // decoded.
    if (!isKnownFormat || !stbi_info_from_memory(data, length, &width, &height, nullptr)) {
        throw FormatError("The data is not an image.");
    }
    if (width > MaxSide || height > MaxSide) throw FormatError("The image is too large.");

    // Asking for four channels makes the rows fit `Color32` whatever the file holds; the pointer
    // frees them even if `Flipped` throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &width, &height, nullptr, Channels), stbi_image_free);
    if (!pixels) throw FormatError("The image is damaged.");
    return Flipped(pixels.get(), width, height);
}

}  // namespace qm::ImageCodec
