#pragma once

#include <string>
#include <string_view>

/// A season's own texts: "SeasonPass/{index}/{suffix}". Empty for no season, or a term without text.
namespace qm::SeasonPassLocalization {

inline constexpr std::string_view PlainNameKeySuffix = "Name";
inline constexpr std::string_view StyledNameKeySuffix = "NameColored";
inline constexpr std::string_view ExpNameKeySuffix = "ExpName";

std::string GetTranslation(int seasonIndex, std::string_view keySuffix);
inline std::string GetPlainName(int seasonIndex) {
    return GetTranslation(seasonIndex, PlainNameKeySuffix);
}
/// With its colour, to stand in a title or a sentence.
inline std::string GetStyledName(int seasonIndex) {
    return GetTranslation(seasonIndex, StyledNameKeySuffix);
}
/// What its experience is called.
inline std::string GetExpName(int seasonIndex) {
    return GetTranslation(seasonIndex, ExpNameKeySuffix);
}

}  // namespace qm::SeasonPassLocalization
