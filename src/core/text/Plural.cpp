/*
 * Answers from ICU's rules which plural form a count takes in a language, and which forms that
 * language has. Both functions get their rules from the cache in RulesOf and fall back to "other"
 * when it has none.
 */
#include "core/text/Plural.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

namespace qm::PluralRules {
namespace {

constexpr std::string_view Other = "other";

/// The rules of each language asked for, made once; none where the code is not one.
const icu::PluralRules* RulesOf(std::string_view languageCode) {
    static std::mutex guard;
    static std::map<std::string, std::unique_ptr<icu::PluralRules>, std::less<>> made;
    const std::lock_guard lock(guard);
    // A code that failed before is found as well, with a null pointer, so it is not tried again.
    // The pointers stay valid after the lock is released because no entry is ever removed.
    if (const auto found = made.find(languageCode); found != made.end()) return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(std::string(languageCode), status);
    std::unique_ptr<icu::PluralRules> rules(U_SUCCESS(status) ? icu::PluralRules::forLocale(locale, status) : nullptr);
    if (U_FAILURE(status)) rules.reset();
    return made.emplace(std::string(languageCode), std::move(rules)).first->second.get();
}

}  // namespace

std::string FormOf(std::string_view languageCode, double count) {
    const icu::PluralRules* rules = RulesOf(languageCode);
    if (!rules) return std::string(Other);
    std::string form;
    rules->select(count).toUTF8String(form);
    return form;
}

std::vector<std::string> FormsOf(std::string_view languageCode) {
    std::vector<std::string> forms;
    const icu::PluralRules* rules = RulesOf(languageCode);
    UErrorCode status = U_ZERO_ERROR;
    // Without rules this stays null, the loop is skipped and "other" becomes the only form.
    const std::unique_ptr<icu::StringEnumeration> keywords(rules ? rules->getKeywords(status) : nullptr);
    while (keywords && U_SUCCESS(status)) {
        const char* keyword = keywords->next(nullptr, status);
        if (!keyword) break;
        forms.emplace_back(keyword);
    }
    if (std::ranges::find(forms, Other) == forms.end()) forms.emplace_back(Other);
    // Makes the order independent of ICU's enumeration: "one" comes before "other".
    std::ranges::sort(forms);
    return forms;
}

}  // namespace qm::PluralRules
