#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/utils/BigNumber.h"

/// Reads numbers that a person may have typed: a comma counts as the decimal mark. `Parse...` throws FormatError.
namespace qm::TextUtil {

bool ParseBool(std::string_view text);
int ParseInt(std::string_view text);
std::uint64_t ParseUlong(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);
/// Reads `BigNumber::ToInvariantString`; throws BigNumberStringParseException.
BigNumber ParseBigNum(std::string_view text);

std::optional<int> TryParseInt(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

}  // namespace qm::TextUtil

namespace qm::FileSizeUtil {

/// "1023B", "1.5KB", "1.0MB", "5.00GB"
std::string FormatFileSize(std::int64_t size);

}  // namespace qm::FileSizeUtil
