#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Bytes travel in strings. Both digests are 32 raw bytes.
std::string Sha256(std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);
/// 16 raw bytes, for identifiers that others define by it. It protects nothing.
std::string Md5(std::string_view bytes);
/// Compares secrets without revealing by its timing where they differ.
bool ConstantTimeEquals(std::string_view left, std::string_view right);

/// Lower case.
std::string ToHex(std::string_view bytes);

std::string ToBase64(std::string_view bytes);
/// The form for links and tokens: "-" and "_", no padding.
std::string ToBase64Url(std::string_view bytes);
/// Reads either form, padded or not.
std::optional<std::string> FromBase64(std::string_view text);

/// Escapes everything but letters, digits and "-._~".
std::string PercentEncode(std::string_view text);
/// A malformed escape is kept as it stands, and "+" stays a plus.
std::string PercentDecode(std::string_view text);

}  // namespace qm
