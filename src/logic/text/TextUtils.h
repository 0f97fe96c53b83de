#pragma once

#include <string>
#include <string_view>

namespace qm {

namespace TextUtils {

/// The short form of an amount: 999, 1.5k, 1m, 2.5b.
std::string FormatNumber(double value, int decimalPlaces = 1);

/// Full-width letters, digits and signs, as East Asian keyboards type them, become the ordinary ones.
std::string NormalizeFullwidthToHalfwidth(std::string_view text);
char32_t ConvertFullwidthChar(char32_t character);

}  // namespace TextUtils

}  // namespace qm
