/*
 * Finds the text of a term, reading a language's files when it is first needed and falling back to
 * English. One process-wide state holds the loaded terms, the current language and the change
 * event. `CurrentLanguage` settles the language when first asked: the stored choice, else the
 * device's locale, else English. `SetLanguage` replaces it, stores it and then tells the watchers.
 */
#include "engine/text/Localization.h"

#include <SDL.h>
#include <algorithm>
#include <map>
#include <set>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/text/Strings.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "platform/Environment.h"

namespace qm {
namespace {

struct Language {
    std::string_view Name;
    std::string_view Code;
};

// `Languages` lists the names in this order, and `LanguageFor` takes the first code that matches.
constexpr Language KnownLanguages[] = {{Localization::English, "en"},
                                       {"Korean", "ko"},
                                       {"Spanish", "es"},
                                       {"French", "fr"},
                                       {"German", "de"},
                                       {"Portuguese", "pt"},
                                       {"Indonesian", "id"},
                                       {"Chinese (Simplified)", "zh-CN"},
                                       {"Chinese (Traditional)", "zh-TW"},
                                       {"Japanese", "ja"},
                                       {"Vietnamese", "vi"},
                                       {"Russian", "ru"},
                                       {"Thai", "th"}};

constexpr std::string_view LanguageKey = "Localization_Language";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

using Terms = std::map<std::string, std::string, std::less<>>;

struct State {
    /// Each language is read when it is first asked for.
    std::map<std::string, Terms, std::less<>> TermsByLanguage;
    // Empty until `CurrentLanguage` or `SetLanguage` first fills it.
    std::string Current;
    Event<> OnChanged;
};

ProcessState<State> TheState;

std::vector<std::string> FilesOf(std::string_view language) {
    // For Korean the suffix is ".ko", which keeps a file such as "Texts/Items.ko".
    const std::string suffix = fmt::format(".{}", Localization::CodeOf(language));
    std::vector<std::string> files = Resources::List("Texts/", ".txt");
    std::erase_if(files, [&](const std::string& file) { return !file.ends_with(suffix); });
    return files;
}

/// `\-` is a soft hyphen: where a long word may break, with a hyphen in the scripts that write one.
std::string Unescape(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no next character, so it stays as it is.
        const char next = value[i] == '\\' && i + 1 < value.size() ? value[i + 1] : '\0';
        if (next == '-') {
            text += "\u00AD";
            ++i;
            continue;
        }
        // An unknown escape keeps its backslash: `\q` gives `\q`, since only the backslash is
        // added here and the `q` follows in the next round.
        const char escaped = next == 'n' ? '\n' : next == 's' ? ' ' : next == '\\' ? '\\' : '\0';
        text += escaped ? escaped : value[i];
        if (escaped) ++i;
    }
    return text;
}

void ReadTerms(const std::string& file, Terms& terms) {
    std::string contents = Resources::Read(file, ".txt").value_or("");
    if (contents.starts_with(ByteOrderMark)) contents.erase(0, ByteOrderMark.size());
    int number = 0;
    for (const std::string& line : Split(contents, '\n', {.Trim = true})) {
        // Counted before blank lines and comments are skipped, so that the errors below point at
        // the right line.
        ++number;
        if (line.empty() || line.starts_with('#')) continue;
        // The first `=` divides the line, so `a = b = c` gives the term `a` the text `b = c`. The
        // text is trimmed before it is unescaped, which lets `\s` keep a blank at either end. A
        // repeated term keeps its first text.
        const size_t equals = line.find('=');
        const std::string term = Trim(line.substr(0, equals));
        if (equals == std::string::npos || term.empty()) {
            Log::Error("[Localization] {}.txt:{}: expected \"term = text\"", file, number);
        } else if (!terms.emplace(term, Unescape(Trim(line.substr(equals + 1)))).second) {
            Log::Error("[Localization] {}.txt:{}: {} already has a text", file, number, term);
        }
    }
}

const Terms& TermsOf(std::string_view language) {
    auto& loaded = TheState->TermsByLanguage;
    if (const auto found = loaded.find(language); found != loaded.end()) return found->second;
    // The entry is made before reading, so a language without files is not looked for again.
    // References to map entries stay valid while other languages are added; `TermsWithPrefix`
    // holds two at once.
    Terms& terms = loaded[std::string(language)];
    for (const std::string& file : FilesOf(language)) ReadTerms(file, terms);
    return terms;
}

bool IsAvailable(std::string_view language) {
    // English counts even without files, since it is the last resort.
    return language == Localization::English || !FilesOf(language).empty();
}

/// Such as "ko" or "zh-TW".
std::string DeviceLocale() {
    const Environment& environment = Environment::Current();
    // A headless run never asks SDL. An empty locale matches no code in `LanguageFor`, so
    // `FirstLanguage` then ends at English.
    if (!environment.Language.empty() || environment.IsHeadless) return environment.Language;
    // SDL hands over an array that the caller must free. Only its first entry, the most preferred
    // locale, is read.
    const std::unique_ptr<SDL_Locale, void (*)(void*)> locale(SDL_GetPreferredLocales(), SDL_free);
    if (!locale || !locale->language) return {};
    return fmt::format("{}-{}", locale->language, locale->country ? locale->country : "");
}

std::string FirstLanguage() {
    if (std::string chosen = Preferences::GetString(LanguageKey); IsAvailable(chosen)) return chosen;
    return Localization::LanguageFor(DeviceLocale()).value_or(std::string(Localization::English));
}

}  // namespace

std::string Localization::Get(std::string_view term) {
    return Get(term, CurrentLanguage());
}

std::string Localization::Get(std::string_view term, std::string_view language) {
    const Terms& terms = TermsOf(language);
    // An empty text counts as missing, so a term not yet translated shows in English.
    if (const auto found = terms.find(term); found != terms.end() && !found->second.empty()) return found->second;
    // English itself ends the recursion.
    return language == English ? "" : Get(term, English);
}

std::vector<std::string> Localization::TermsWithPrefix(std::string_view prefix) {
    std::set<std::string> found;
    // Terms of both languages are gathered, since one may lack what the other has; the set drops
    // duplicates and sorts.
    for (const Terms* terms : {&TermsOf(English), &TermsOf(CurrentLanguage())}) {
        for (auto at = terms->lower_bound(prefix); at != terms->end() && at->first.starts_with(prefix); ++at) {
            found.insert(at->first);
        }
    }
    return {found.begin(), found.end()};
}

std::optional<std::string> Localization::LanguageFor(std::string_view locale) {
    // The added hyphen makes whole subtags match: "ko-KR-" starts with "ko-", but "kok-" does not.
    // A bare "zh" matches neither Chinese entry, as both codes name a region.
    const std::string subtags = fmt::format("{}-", locale);
    for (const auto& [name, code] : KnownLanguages) {
        if (subtags.starts_with(fmt::format("{}-", code)) && IsAvailable(name)) return std::string(name);
    }
    return std::nullopt;
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> names;
    for (const Language& language : KnownLanguages) {
        if (IsAvailable(language.Name)) names.emplace_back(language.Name);
    }
    return names;
}

std::string Localization::CurrentLanguage() {
    if (TheState->Current.empty()) TheState->Current = FirstLanguage();
    return TheState->Current;
}

void Localization::SetLanguage(std::string_view language) {
    if (!IsAvailable(language)) {
        Log::Warning("[Localization] There are no texts in {}", language);
        return;
    }
    // Must be compared before `Current` is overwritten. The choice is stored even when nothing
    // changes, so a language taken from the device becomes the player's own choice.
    const bool changes = language != CurrentLanguage();
    TheState->Current = language;
    Preferences::SetString(LanguageKey, TheState->Current);
    Preferences::Flush();
    // Raised last, so that watchers calling `Get` already read the new language.
    if (changes) OnChanged().Raise();
}

Event<>& Localization::OnChanged() {
    return TheState->OnChanged;
}

std::string_view Localization::CodeOf(std::string_view language) {
    const auto found = std::ranges::find(KnownLanguages, language, &Language::Name);
    return found == std::end(KnownLanguages) ? "" : found->Code;
}

}  // namespace qm
