#pragma once

#include <string>
#include <string_view>

namespace qm {

/// The shape of a coupon code, as checked before the server is asked.
namespace CouponLogic {

inline constexpr int MinCodeLength = 4;
inline constexpr int MaxCodeLength = 20;
inline constexpr int DisplayGroupSize = 4;
inline constexpr char DisplaySeparator = '-';

/// Upper case, with no separators or blanks.
std::string NormalizeCode(std::string_view raw);
bool IsValidCodeFormat(std::string_view code);
bool IsAsciiUpperAlphanumeric(char32_t character);
/// "ABCD-1234"
std::string FormatForDisplay(std::string_view code);

}  // namespace CouponLogic

}  // namespace qm
