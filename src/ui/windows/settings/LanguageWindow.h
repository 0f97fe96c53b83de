#pragma once

#include <string>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Toggle;

/// One toggle for English and one for Korean.
class LanguageWindow final : public UIWindow {
public:
    void SyncLanguageToggles();
    /// Only a toggle that is switched on to another language changes it.
    void OnLanguageToggled(const std::string& language, bool isOn);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override { SyncLanguageToggles(); }

    Handle<Toggle> _englishButton;
    Handle<Toggle> _koreanButton;
    Handle<Button> _backButton;
    /// As the localization names them.
    std::string _englishLanguage = "English";
    std::string _koreanLanguage = "Korean";
};

}  // namespace qm
