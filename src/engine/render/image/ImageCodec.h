#pragma once

#include <string>
#include <string_view>

#include "engine/render/image/Bitmap.h"

/// Pictures as the bytes of a file.
namespace qm::ImageCodec {

/// Empty when the picture cannot be encoded.
std::string EncodePng(const Bitmap& picture);
std::string EncodeJpeg(const Bitmap& picture, int quality);
/// Reads a PNG or a JPEG of at most 8192 pixels a side; throws FormatError for anything else.
Bitmap Decode(std::string_view bytes);

}  // namespace qm::ImageCodec
