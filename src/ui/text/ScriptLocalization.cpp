/*
 * Fetches a term's text and fills in its placeholders one after another, each working on the
 * result of the one before.
 */
#include "ui/text/ScriptLocalization.h"

#include "core/Log.h"
#include "engine/text/Localization.h"
#include "logic/text/LocalizeExtensions.h"

namespace qm {
// Inline, so code in `qm` calls these functions without naming the namespace.
inline namespace ScriptLocalization {

std::string Localize(std::string_view term, std::initializer_list<Placeholder> values) {
    std::string text = Localization::Get(term);
    for (const auto& [name, value] : values) text = ReplaceLocalizeWithJosa(text, name, value.ToString());
    return text;
}

std::string LocalizeRequired(std::string_view logTag, std::string_view term,
                             std::initializer_list<Placeholder> values) {
    std::string text = Localize(term, values);
    // Only reports; the caller still gets the empty text and chooses its own fallback.
    if (text.empty()) Log::Error("[{}] Missing localization: {}", logTag, term);
    return text;
}

}  // namespace ScriptLocalization
}  // namespace qm
