/*
 * Parses the text of single cells into enums, lists, vectors, dates and colours. The list parsers
 * share SplitListTokens, log each bad item and keep the rest. The TryParse functions log nothing
 * and return nullopt, which leaves the message to the caller. No function keeps state between
 * calls.
 */
#include "data/gamedata/loading/Cells.h"

#include <charconv>
#include <cstdint>

namespace qm::Cells {
namespace {

constexpr int PacificHoursBehindUtc = 8;

std::optional<std::uint8_t> ParseHexByte(std::string_view text) {
    const std::string digits = Trim(text);
    const char* end = digits.data() + digits.size();
    std::uint8_t value = 0;
    const auto result = std::from_chars(digits.data(), end, value, 16);
    // Requires that all the text was consumed, because from_chars stops quietly at the first
    // character it cannot use: "1G" would otherwise read as 1.
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

}  // namespace

GameItemType ParseRewardType(std::string_view text) {
    return ParseEnumOr(text, "RewardType", GameItemType::Coin);
}

GameItemType ParseShopPriceType(std::string_view text) {
    return ParseEnumOr(text, "ShopPriceType", GameItemType::Coin);
}

std::vector<std::string> SplitListTokens(std::string_view text) {
    // One separator is picked for the whole text, so in "a|b,c" the comma stays inside the second
    // item.
    const char separator = ContainsText(text, "|") ? '|' : ContainsText(text, ";") ? ';' : ',';
    return Split(text, separator, {.Trim = true, .SkipEmpty = true});
}

std::vector<int> ParseIntList(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string& token : SplitListTokens(text)) {
        // The -1 folds text that is no number into the negative case, so one test rejects both.
        if (const int number = ParseInt(token).value_or(-1); number >= 0) {
            numbers.push_back(number);
        } else {
            Log::Warning("[DataLoader] Invalid int token '{}' while parsing int list.", token);
        }
    }
    return numbers;
}

std::vector<AcquisitionPath> ParseAcquisitionPaths(std::string_view text, std::string_view file, int rowIndex) {
    std::vector<AcquisitionPath> paths;
    for (const std::string& token : SplitListTokens(text)) {
        const std::size_t colon = token.find(':');
        // A token without a colon has source index 0. "Shop|LiveOpsEvent:5" thus gives Shop with 0
        // and LiveOpsEvent with 5.
        const auto sourceIndex = colon == std::string::npos ? 0 : ParseInt(token.substr(colon + 1));
        // Without a colon, substr(0, npos) takes the whole token. An unknown name becomes None, so
        // it is refused below just like a None that was written out.
        const auto type = ParseEnum<AcquisitionPathType>(token.substr(0, colon)).value_or(AcquisitionPathType::None);
        // Tested before the type, so a token that is wrong in both parts is reported once, for its
        // index.
        if (!sourceIndex) {
            Log::Error("[DataLoader] Invalid AcquisitionPath source index '{}' in {} (Index={})", token, file,
                       rowIndex);
        } else if (type == AcquisitionPathType::None) {
            Log::Error("[DataLoader] Invalid AcquisitionPath type '{}' in {} (Index={})", token, file, rowIndex);
        } else {
            paths.push_back({type, *sourceIndex});
        }
    }
    return paths;
}

std::optional<Vec2> TryParseVector2Token(std::string_view text) {
    const auto parts = Split(text, ContainsText(text, ":") ? ':' : ',');
    if (parts.size() != 2) return std::nullopt;
    const auto x = ParseFloat(parts[0]);
    const auto y = ParseFloat(parts[1]);
    return x && y ? std::optional(Vec2{*x, *y}) : std::nullopt;
}

std::optional<DateTime> TryParsePacificToUtc(std::string_view text) {
    const auto wallClock = DateTime::TryParse(Trim(text));
    if (!wallClock) return std::nullopt;
    // A text that states its own zone is converted by that zone, and the fixed offset applies only
    // to times without one.
    if (wallClock->Kind() != DateTimeKind::Unspecified) return wallClock->ToUniversalTime();
    // WithKind comes first to label the time as UTC, and the added hours then make it true: 17:00
    // becomes 01:00 on the next day.
    return wallClock->WithKind(DateTimeKind::Utc).AddHours(PacificHoursBehindUtc);
}

std::optional<Color32> TryParseHexColor(std::string_view text) {
    const std::string color = Trim(text);
    // The length is checked before the substr calls, which rely on it. "#FF8000" gives 255, 128, 0
    // and an alpha that is always 255.
    if (color.size() != 7 || color.front() != '#') return std::nullopt;
    const auto red = ParseHexByte(color.substr(1, 2));
    const auto green = ParseHexByte(color.substr(3, 2));
    const auto blue = ParseHexByte(color.substr(5, 2));
    return red && green && blue ? std::optional(Color32{*red, *green, *blue, 255}) : std::nullopt;
}

}  // namespace qm::Cells
