/*
 * Shortens amounts for display and folds full-width characters, each function working on its
 * arguments alone.
 */
#include "logic/text/TextUtils.h"

#include <utility>

#include "core/text/Format.h"
#include "core/text/Unicode.h"

namespace qm {

std::string TextUtils::FormatNumber(double value, int decimalPlaces) {
    constexpr std::pair<double, char> Units[] = {{1e9, 'b'}, {1e6, 'm'}, {1e3, 'k'}};
    const std::string picture = decimalPlaces < 1 ? "0" : "0." + std::string(decimalPlaces, '#');
    for (const auto& [size, suffix] : Units) {
        // Units run from the largest down, so 2500000 stops at 'm' as 2.5m. Negative amounts match
        // no unit and stay unshortened.
        if (value >= size) return qm::FormatNumber(value / size, picture) + suffix;
    }
    return qm::FormatNumber(value, picture);
}

std::string TextUtils::NormalizeFullwidthToHalfwidth(std::string_view text) {
    std::u32string characters = DecodeUtf8(text);
    for (char32_t& character : characters) character = ConvertFullwidthChar(character);
    return EncodeUtf8(characters);
}

char32_t TextUtils::ConvertFullwidthChar(char32_t character) {
    constexpr char32_t IdeographicSpace = 0x3000;
    constexpr std::u32string_view Signs = U"¢£¬¯¦¥₩";
    if (character == IdeographicSpace) return U' ';
    // Both ranges run in the same order, so one offset serves them all: 'Ａ' becomes 'A'.
    if (character >= U'！' && character <= U'～') return character - U'！' + U'!';
    // Signs must keep one entry for each code point from '￠' to '￦', in that order.
    if (character >= U'￠' && character <= U'￦') return Signs[character - U'￠'];
    return character;
}

}  // namespace qm
