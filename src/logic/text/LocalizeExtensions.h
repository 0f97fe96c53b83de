#pragma once

#include <string>
#include <string_view>

#include "core/text/Format.h"

namespace qm {

/// Fills the placeholders of translated texts: "{[NAME]}"; in Korean the particle after it, "{[NAME:이가]}"; and the
/// words that a count governs, in the form that the current language's rules give it: "{[COUNT|one:cat|other:cats]}".
inline namespace LocalizeExtensions {

std::string GetToken(std::string_view name);
/// `ReplaceLocalize(text, "COUNT", 3)`
std::string ReplaceLocalize(std::string_view text, std::string_view name, const FormatArg& value);
std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value);
/// For a value wrapped in markup: the particle is chosen by the plain `josaSource`.
std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value,
                                    std::string_view josaSource);

/// The text with each "{[NAME|form:words|...]}" replaced by the words of the form that the count takes in the current
/// language, or else of "other". The count is read from the value as a number, so "+1,200" counts as 1200.
std::string ResolvePlurals(std::string_view text, std::string_view name, std::string_view value);

/// The particle of the pair that fits after the source; empty for an unknown pair.
std::string_view ResolveJosa(std::string_view source, std::string_view pairKey);
/// Whether the last character that counts, past blanks and closing marks, has a final consonant.
bool HasFinalConsonant(std::string_view text);

}  // namespace LocalizeExtensions

}  // namespace qm
