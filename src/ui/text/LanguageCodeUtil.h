#pragma once

#include <string>
#include <string_view>

#include "core/Log.h"
#include "engine/text/Localization.h"

namespace qm::LanguageCodeUtil {

inline constexpr std::string_view EnglishCode = "en";
inline constexpr std::string_view KoreanCode = "ko";

/// The code that servers and links know the current language by.
inline std::string CurrentCode() {
    const std::string language = Localization::CurrentLanguage();
    const std::string_view code = Localization::CodeOf(language);
    if (code.empty()) Log::Warning("[LanguageCodeUtil] Unknown language '{}'. Using \"{}\".", language, EnglishCode);
    return std::string(code.empty() ? EnglishCode : code);
}

}  // namespace qm::LanguageCodeUtil
