#pragma once

#include <string>
#include <string_view>

#include "core/text/Format.h"

namespace qm {

/// Fills the placeholders of translated texts: "{[NAME]}", and in Korean the particle after it, "{[NAME:이가]}".
inline namespace LocalizeExtensions {

std::string GetToken(std::string_view name);
/// `ReplaceLocalize(text, "COUNT", 3)`
std::string ReplaceLocalize(std::string_view text, std::string_view name, const FormatArg& value);
std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value);
/// For a value wrapped in markup: the particle is chosen by the plain `josaSource`.
std::string ReplaceLocalizeWithJosa(std::string_view text, std::string_view name, std::string_view value,
                                    std::string_view josaSource);

/// The particle of the pair that fits after the source; empty for an unknown pair.
std::string_view ResolveJosa(std::string_view source, std::string_view pairKey);
/// Whether the last character that counts, past blanks and closing marks, has a final consonant.
bool HasFinalConsonant(std::string_view text);

}  // namespace LocalizeExtensions

}  // namespace qm
