/*
 * Keeps two toggles in step with the localization's current language. A toggle event passes its
 * language to OnLanguageToggled, which may change the language and then resets both ticks from the
 * current one, so the two act like a radio group.
 */
#include "ui/windows/settings/LanguageWindow.h"

#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Toggle.h"
#include "engine/text/Localization.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(LanguageWindow);

void LanguageWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_englishButton", _englishButton);
    fields.Optional("_koreanButton", _koreanButton);
    fields.Optional("_backButton", _backButton);
    // These names are compared with the current language and passed to SetLanguage, so they must
    // match the localization's spelling exactly.
    fields.Value("_englishLanguage", _englishLanguage);
    fields.Value("_koreanLanguage", _koreanLanguage);
}

void LanguageWindow::OnInitialize() {
    if (_englishButton) {
        _englishButton->OnValueChanged.Subscribe(this,
                                                 [this](bool isOn) { OnLanguageToggled(_englishLanguage, isOn); });
    }
    if (_koreanButton) {
        _koreanButton->OnValueChanged.Subscribe(this, [this](bool isOn) { OnLanguageToggled(_koreanLanguage, isOn); });
    }
    if (_backButton) {
        _backButton->OnClick.Subscribe(this, [] {
            if (UIManager::HasInstance()) UIManager::Instance()->Pop().Forget();
        });
    }
}

void LanguageWindow::SyncLanguageToggles() {
    const std::string current = Localization::CurrentLanguage();
    // Set without notifying, or each correction would call OnLanguageToggled again. With a third
    // language current, both ticks are off.
    if (_englishButton) _englishButton->SetIsOnWithoutNotify(current == _englishLanguage);
    if (_koreanButton) _koreanButton->SetIsOnWithoutNotify(current == _koreanLanguage);
}

void LanguageWindow::OnLanguageToggled(const std::string& language, bool isOn) {
    // Unticking the current language changes nothing, so its tick comes back.
    if (isOn && Localization::CurrentLanguage() != language) Localization::SetLanguage(language);
    // Runs after a change too, to clear the tick of the language just left.
    SyncLanguageToggles();
}

}  // namespace qm
