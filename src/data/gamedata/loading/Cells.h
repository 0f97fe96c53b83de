#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "core/time/DateTime.h"
#include "data/gamedata/rows/AcquisitionPath.h"
#include "data/types/GameItem.h"

/// What the text of a cell may hold: a member's name, a list, a date or a colour.
namespace qm::Cells {

/// By name in any case, or by number, be it one that names no member.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    if (const auto number = ParseInt(text)) return static_cast<E>(*number);
    return qm::ParseEnum<E>(Trim(text), true);
}

/// "Head, Face, Body, Effect", for a message that lists what was expected.
template <NamedEnum E>
std::string MemberNames() {
    std::vector<std::string> names;
    for (const E member : EnumValues<E>()) names.push_back(EnumName(member));
    return Join(names, ", ");
}

template <NamedEnum E>
std::optional<E> ParseEnumOrWarn(std::string_view text, std::string_view what, std::string_view file) {
    const auto member = ParseEnum<E>(text);
    if (!member) Log::Warning("[DataLoader] Invalid {} '{}' in {}", what, text, file);
    return member;
}

template <NamedEnum E>
std::optional<E> ParseEnumOrError(std::string_view text, std::string_view what, std::string_view file) {
    const auto member = ParseEnum<E>(text);
    if (!member) Log::Error("[DataLoader] Invalid {} '{}' in {}", what, text, file);
    return member;
}

template <NamedEnum E>
E ParseEnumOr(std::string_view text, std::string_view what, E fallback) {
    const auto member = ParseEnum<E>(text);
    if (!member) Log::Warning("[DataLoader] Invalid {} '{}'. Defaulting to {}.", what, text, fallback);
    return member.value_or(fallback);
}

/// For the events' tables, where a bad name is an error.
template <NamedEnum E>
E ParseEventEnumOr(std::string_view text, std::string_view what, E fallback) {
    const auto member = ParseEnum<E>(text);
    if (!member) Log::Error("[DataLoader] Unknown {}: '{}' — defaulting to {}", what, text, fallback);
    return member.value_or(fallback);
}

GameItemType ParseRewardType(std::string_view text);
GameItemType ParseShopPriceType(std::string_view text);

/// The trimmed, non-empty items of a list, parted by "|" if it has one, else by ";", else by ",".
std::vector<std::string> SplitListTokens(std::string_view text);
/// What is not a whole number of 0 or more is reported and left out.
std::vector<int> ParseIntList(std::string_view text);
/// Reads "Shop|LiveOpsEvent:5".
std::vector<AcquisitionPath> ParseAcquisitionPaths(std::string_view text, std::string_view file, int rowIndex);

/// Reads "1.5:2", or "1.5,2" where there is no colon.
std::optional<Vec2> TryParseVector2Token(std::string_view text);

/// The schedules are written at UTC-8, summer and winter.
std::optional<DateTime> TryParsePacificToUtc(std::string_view text);
/// Only "#RRGGBB".
std::optional<Color32> TryParseHexColor(std::string_view text);

}  // namespace qm::Cells
