#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

/// Numbers read the same in every language. White space around them and a sign are allowed; anything else left
/// over, a value out of range, an infinity or a NaN gives none.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::uint64_t> ParseUInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace qm
