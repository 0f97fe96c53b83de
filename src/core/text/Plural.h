#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// A language's plural rules: the form, "one", "few", "many", "other"..., that a count takes in the language of a
/// code such as "ru" or "zh-TW". A code that the rules do not know has only "other".
namespace PluralRules {

std::string FormOf(std::string_view languageCode, double count);
/// Every form of the language, in a fixed order; a language without plurals has only "other".
std::vector<std::string> FormsOf(std::string_view languageCode);

}  // namespace PluralRules

}  // namespace qm
