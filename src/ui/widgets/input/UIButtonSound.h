#pragma once

#include <string>
#include <string_view>

#include "ui/widgets/input/ButtonListener.h"

namespace qm {

/// Plays a sound when its button is clicked.
class UIButtonSound final : public ButtonListener {
public:
    static constexpr std::string_view DefaultSfxKey = "UI/sfx_ui_button_click_normal";
    static constexpr std::string_view CancelSfxKey = "UI/sfx_ui_button_click_cancel";

    const std::string& SfxKey() const { return _sfxKey; }
    /// An empty key is silence.
    void SetSfxKey(std::string sfxKey, bool useVariants = false);

private:
    void Bind(Fields& fields) override;
    void OnButtonClicked() override;

    std::string _sfxKey{DefaultSfxKey};
    /// Off, a button that its own click has switched off gives the cancel sound instead.
    bool _playOnlyWhenInteractable = true;
    bool _useVariants = false;
};

}  // namespace qm
