/*
 * Keeps one support code in the preferences, checks its form whenever it is asked for and makes a
 * new one if the check fails.
 */
#include "app/support/InstallationSupportCodeStore.h"

#include "core/Random.h"
#include "core/text/Strings.h"
#include "engine/Preferences.h"

namespace qm::InstallationSupportCodeStore {
namespace {

constexpr std::string_view CodePrefix = "SC-";
constexpr size_t HexDigitCount = 16;

}  // namespace

std::string GetOrCreate() {
    std::string code = Preferences::GetString(PrefsKey);
    if (IsWellFormed(code)) return code;
    // IsWellFormed takes capitals only; without ToUpper, a code with small letters would be
    // replaced at the next call.
    code = std::string(CodePrefix) + ToUpper(NewId().substr(0, HexDigitCount));
    Preferences::SetString(PrefsKey, code);
    Preferences::Flush();
    return code;
}

bool IsWellFormed(std::string_view code) {
    return code.size() == CodePrefix.size() + HexDigitCount && code.starts_with(CodePrefix) &&
           code.find_first_not_of("0123456789ABCDEF", CodePrefix.size()) == std::string_view::npos;
}

}  // namespace qm::InstallationSupportCodeStore
