/*
 * Links the tab buttons to the window stack. A tapped cell raises its window id, and the panel
 * replaces the top window with that one if the tab is unlocked and not already on top. Locks,
 * highlight and tutorial arrow are worked out when the panel is enabled. One flag, shared by all
 * panels, holds off further switches until the running one ends.
 */
#include "ui/windows/ownedcat/OwnedCatTabPanel.h"

#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

namespace qm {

QM_COMPONENT(OwnedCatTabCell);
QM_COMPONENT(OwnedCatTabPanel);

namespace {

ProcessState<bool> Switching;

// Empty when there is no manager, in which case OnEnable highlights no tab.
std::string TopWindowId() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetTopWindowId() : std::string();
}

}  // namespace

void OwnedCatTabCell::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Value("_windowId", _windowId);
    fields.Optional("_lockedObject", _lockedObject);
    fields.Optional("_selectedObject", _selectedObject);
    fields.Optional("_unselectedObject", _unselectedObject);
}

void OwnedCatTabCell::Awake() {
    if (_button) _button->OnClick.Subscribe(this, [this] { OnClicked.Raise(_windowId); });
}

void OwnedCatTabCell::SetLocked(bool locked) {
    SetActive(_lockedObject, locked);
}

void OwnedCatTabCell::SetSelected(bool selected) {
    SetActive(_selectedObject, selected);
    SetActive(_unselectedObject, !selected);
}

bool OwnedCatTabPanel::IsSwitching() {
    return *Switching;
}

void OwnedCatTabPanel::Bind(Fields& fields) {
    fields.Optional("_tabCells", _tabCells);
    fields.Optional("_catSkinTabTutorialArrowIndicator", _catSkinTabTutorialArrowIndicator);
}

void OwnedCatTabPanel::Awake() {
    for (const auto& cell : _tabCells) {
        if (cell) cell->OnClicked.Subscribe(this, &OwnedCatTabPanel::OnTabClicked);
    }
}

void OwnedCatTabPanel::OnDestroy() {
    for (const auto& cell : _tabCells) {
        if (cell) cell->OnClicked.Unsubscribe(this);
    }
}

void OwnedCatTabPanel::OnEnable() {
    const std::string top = TopWindowId();
    for (const auto& cell : _tabCells) {
        if (!cell || cell->WindowId().empty()) continue;
        cell->SetLocked(!OwnedCatContextWindow::IsTabUnlocked(cell->WindowId()));
        cell->SetSelected(!top.empty() && cell->WindowId() == top);
    }
    if (const auto& arrow = _catSkinTabTutorialArrowIndicator) {
        arrow->SetTargetTutorialIndex(EquipCostumeTutorialIndex);
        // The arrow points the way to the costume tab, so it needs that tab open but not current,
        // and its tutorial active.
        arrow->SetContextVisible(top != WindowIds::CatSkin &&
                                 OwnedCatContextWindow::IsTabUnlocked(WindowIds::CatSkin) &&
                                 GameLogic::TutorialProgress().IsEquipCostumeTutorialActive());
    }
}

void OwnedCatTabPanel::OnTabClicked(const std::string& windowId) {
    // A tap during a switch is dropped, not queued.
    if (windowId.empty() || !UIManager::HasInstance() || *Switching) return;
    if (!OwnedCatContextWindow::IsTabUnlocked(windowId) || TopWindowId() == windowId) return;
    SwitchToAsync(windowId).Forget();
}

// The id is taken by value because the coroutine outlives the click, and the cell that owns the
// string may go with the popped window.
Task<> OwnedCatTabPanel::SwitchToAsync(std::string windowId) {
    *Switching = true;
    // The guard lowers the flag however the coroutine ends, even by an exception; otherwise every
    // later tap would be ignored. It captures nothing, so it does not depend on the panel still
    // existing.
    const ScopeGuard done([] { *Switching = false; });
    // The pop must finish before the push, or it could take away the new window instead of the
    // old.
    co_await UIManager::Instance()->Pop();
    co_await UIManager::Instance()->Push(windowId);
}

}  // namespace qm
