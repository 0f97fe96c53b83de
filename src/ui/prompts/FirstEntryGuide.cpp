/*
 * Stores each flag as an integer preference, where any value but 0 means consumed. An empty key is
 * never stored and never counts as consumed.
 */
#include "ui/prompts/FirstEntryGuide.h"

#include "engine/Preferences.h"

namespace qm::FirstEntryGuide {

bool TryConsume(std::string_view prefKey) {
    if (prefKey.empty() || HasConsumed(prefKey)) return false;
    Preferences::SetInt(prefKey, 1);
    // Written out at once, so the flag outlives a sudden end of the app.
    Preferences::Flush();
    return true;
}

bool HasConsumed(std::string_view prefKey) {
    return !prefKey.empty() && Preferences::GetInt(prefKey) != 0;
}

void Reset(std::string_view prefKey) {
    if (prefKey.empty()) return;
    Preferences::DeleteKey(prefKey);
    Preferences::Flush();
}

}  // namespace qm::FirstEntryGuide
