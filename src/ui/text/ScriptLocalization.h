#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/text/Format.h"

namespace qm {

/// How code reads its fixed texts. Spell each term out as one literal: the content check finds it there, and fails if
/// it has no text or if its placeholders are not those given.
inline namespace ScriptLocalization {

struct Placeholder {
    std::string_view Name;
    FormatArg Value;
};

/// The term's text in the current language; empty when it has none. Korean particles follow the values put in:
/// `Localize("UI/Shop/PurchaseLimitRemaining", {{"COUNT", 3}})`
std::string Localize(std::string_view term, std::initializer_list<Placeholder> values = {});
/// The same, logging an error under `logTag` when there is no text.
std::string LocalizeRequired(std::string_view logTag, std::string_view term,
                             std::initializer_list<Placeholder> values = {});

}  // namespace ScriptLocalization
}  // namespace qm
