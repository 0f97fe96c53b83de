#include "ui/widgets/input/BackKeyButton.h"

#include "engine/canvas/controls/Button.h"
#include "framework/core/BackActionInputDriver.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UIWindow.h"

namespace qm {

QM_COMPONENT(BackKeyButton);

void BackKeyButton::Awake() {
    _button = GetComponent<Button>();
}

void BackKeyButton::OnEnable() {
    BackActionInputDriver::Instance();
    _backKey = BackActionManager::RegisterHandler(Handle<BackKeyButton>(this));
}

bool BackKeyButton::TryHandleBackAction(BackActionSource) {
    if (!_button || !_button->IsActiveAndEnabled() || !_button->CanInteract() || !UIManager::HasInstance())
        return false;
    const UIManager& windows = *UIManager::Instance();
    const auto window = Object().GetComponentInParent<UIWindow>();
    // A window that is still coming or going, or that lies under another, is not what the player sees in front.
    if (!window || windows.IsNavigating() || windows.GetTopVisibleStackWindow() != window) return false;
    _button->OnClick.Raise();
    return true;
}

}  // namespace qm
