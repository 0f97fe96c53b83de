#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace qm {

/// The game's texts by term, from the resources "Texts/<name>.<language code>.txt". Languages go by their English
/// names, such as "Korean".
class Localization {
public:
    static constexpr std::string_view English = "English";

    /// The term's text in the current language, else in English, else empty.
    static std::string Get(std::string_view term);
    static std::string Get(std::string_view term, std::string_view language);
    /// In order.
    static std::vector<std::string> TermsWithPrefix(std::string_view prefix);

    /// English, and every other language that has texts.
    static std::vector<std::string> Languages();
    /// The language with texts that a locale such as "ko", "ko-KR" or "zh-TW" asks for.
    static std::optional<std::string> LanguageFor(std::string_view locale);
    /// The player's choice, else the device's language if there are texts for it, else English.
    static std::string CurrentLanguage();
    /// Remembers the choice. A language that is not one of `Languages` is refused with a warning.
    static void SetLanguage(std::string_view language);
    static Event<>& OnChanged();

    /// "ko" for "Korean"; empty for a name that the game does not know.
    static std::string_view CodeOf(std::string_view language);
};

}  // namespace qm
