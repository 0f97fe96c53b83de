/*
 * Gathers the buttons under its object once, in Awake, and then polls them. Enabling refreshes
 * them at once, and Update does so again when the interval has run out, on unscaled time. A button
 * added after Awake is not in the list.
 */
#include "ui/bottombar/MainBottomBar.h"

#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "ui/bottombar/MainBottomBarButton.h"

namespace qm {

QM_COMPONENT(MainBottomBar);

void MainBottomBar::RefreshAll() {
    SetActive(_background, MainBottomBarButton::ShouldShowExpandedButtons());
    for (const auto& button : _buttons) {
        if (button) button->Refresh();
    }
}

void MainBottomBar::Bind(Fields& fields) {
    fields.Optional("_background", _background);
}

void MainBottomBar::Awake() {
    _buttons = Object().GetComponentsInChildren<MainBottomBarButton>(Inactive::Include);
}

void MainBottomBar::OnEnable() {
    _nextRefreshTime = 0;
    RefreshAll();
}

void MainBottomBar::Update() {
    if (Time::UnscaledNow() < _nextRefreshTime) return;
    _nextRefreshTime = Time::UnscaledNow() + RefreshIntervalSeconds;
    RefreshAll();
}

}  // namespace qm
