// What follows the top window: the music's muffling, the banner, and the click of its buttons.

#include <algorithm>

#include "app/ads/AdManager.h"
#include "app/sound/SoundManager.h"
#include "core/text/Strings.h"
#include "engine/canvas/controls/Button.h"
#include "ui/stack/UIManager.h"
#include "ui/widgets/input/UIButtonSound.h"

namespace qm {

// The top window decides whether the music is muffled, but any visible window in the stack can
// veto it, even one below the top. With nothing visible the music plays clear.
void UIManager::UpdateBgmLowPassState() const {
    if (!SoundManager::HasInstance()) return;
    const std::string top = GetTopWindowId();
    const bool isExcluded =
        top.empty() || IsMainWindowId(top) || std::ranges::count(_bgmLowPassExcludedWindowIds, top) > 0;
    const bool isSuppressed = std::ranges::any_of(
        Stack(), [](const Window& window) { return window->IsVisible() && window->SuppressBgmLowPass(); });
    SoundManager::Instance()->SetBgmLowPassMuffled(!isExcluded && !isSuppressed);
}

void UIManager::UpdateBannerVisibility() const {
    if (!AdManager::HasInstance()) return;
    const Window top = GetTopVisibleStackWindow();
    // A stack that holds only hidden windows still shows the banner, since there is no top window
    // to ask.
    if (_stack.empty() || (top && top->HideBannerOnShow())) {
        AdManager::Instance()->HideBannerAd();
    } else {
        AdManager::Instance()->ShowBannerAd();
    }
}

// Matches parts of the name regardless of case, and the cancel words are tried first:
// "CloseConfirm" gets the cancel sound.
const char* UIManager::ResolveDefaultButtonSfxKey(std::string_view buttonName) {
    const std::string name = ToLower(buttonName);
    const auto has = [&](std::string_view word) { return name.find(word) != std::string::npos; };
    if (has("cancel") || has("close") || has("back")) return UIButtonCancelSfxKey;
    if (has("confirm") || has("ok") || has("apply") || has("accept")) return UIButtonConfirmSfxKey;
    return UIButtonNormalSfxKey;
}

// Gives a click to each button that no sound component targets yet, inactive ones included, since
// they may be shown later. A second call finds them all voiced and adds nothing.
void UIManager::EnsureButtonSounds(const Window& window) {
    if (!window) return;
    std::vector<Handle<Button>> voiced;
    for (const auto& sound : window->Object().GetComponentsInChildren<UIButtonSound>(Inactive::Include)) {
        voiced.push_back(sound->TargetButton());
    }
    for (const auto& button : window->Object().GetComponentsInChildren<Button>(Inactive::Include)) {
        // The sound may sit on another object, so the targets are compared; otherwise such a
        // button would click twice.
        if (std::ranges::count(voiced, button) > 0) continue;
        auto sound = button->GetComponent<UIButtonSound>();
        // A sound already on the button keeps its own key and is only pointed at the button.
        if (!sound) {
            sound = button->Object().AddComponent<UIButtonSound>();
            sound->SetSfxKey(ResolveDefaultButtonSfxKey(button->Object().Name()), false);
        }
        sound->SetTargetButton(button);
    }
}

}  // namespace qm
