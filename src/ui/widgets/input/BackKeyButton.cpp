#include "ui/widgets/input/BackKeyButton.h"

#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/UIRaycast.h"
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
    if (!window || window->IsInTransition() || windows.GetTopVisibleStackWindow() != window) return false;
    if (windows.IsNavigating() || windows.IsInputBlocked() || !IsReachable()) return false;
    _button->OnClick.Raise();
    return true;
}

bool BackKeyButton::IsReachable() const {
    // Whatever covers the button, such as a tutorial's hand, would take a finger's tap, and so takes the key's.
    const UIRect* rect = UIRect::Of(Object());
    const std::optional<UIHit> hit = rect ? UIRaycast::Topmost(rect->ScreenBounds().Center()) : std::nullopt;
    return hit && hit->AcceptsInput && hit->Object && hit->Object->GetComponentInParent<Button>() == _button;
}

}  // namespace qm
