/*
 * Strips and upper-cases a typed coupon code, checks its form and groups it for display;
 * NormalizeCode has to come first, since IsValidCodeFormat refuses lower case and separators.
 */
#include "logic/items/CouponLogic.h"

#include <algorithm>

#include "core/text/Unicode.h"

namespace qm {

std::string CouponLogic::NormalizeCode(std::string_view raw) {
    std::string code;
    for (const char32_t character : DecodeUtf8(raw)) {
        if (character != DisplaySeparator && !IsWhiteSpace(character)) AppendUtf8(code, ToUpper(character));
    }
    return code;
}

bool CouponLogic::IsValidCodeFormat(std::string_view code) {
    // The size is in bytes, which equals characters for any code that passes, as only ASCII does.
    return code.size() >= MinCodeLength && code.size() <= MaxCodeLength &&
           std::ranges::all_of(code, IsAsciiUpperAlphanumeric);
}

bool CouponLogic::IsAsciiUpperAlphanumeric(char32_t character) {
    return (character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9');
}

std::string CouponLogic::FormatForDisplay(std::string_view code) {
    std::string shown;
    for (int position = 0; const char32_t character : DecodeUtf8(code)) {
        // ABCDEFGH gets one dash, before E, and none is added at the end.
        if (position > 0 && position % DisplayGroupSize == 0) shown += DisplaySeparator;
        AppendUtf8(shown, character);
        ++position;
    }
    return shown;
}

}  // namespace qm
