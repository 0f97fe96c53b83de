/*
 * Shows the server's save beside the local one and reports which the player picks, or that they
 * cancelled. Each cell passes its button's click on to the window, where all three choices meet in
 * SelectAndClose. The first choice locks the window, raises its event and asks for the window's
 * removal; OnShow unlocks it again. Listeners last for one showing, since disabling the window
 * clears them.
 */
#include "ui/windows/backup/SaveResolveWindow.h"

#include "core/time/DateTime.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "logic/rank/TownScoreLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(SaveResolveCell);
QM_COMPONENT(SaveResolveWindow);

std::string SaveResolveCell::FormatSavedAt(std::string_view savedAtIso, std::string_view unknown) {
    // A time that does not parse gives the `unknown` text instead of an error.
    const auto savedAt = DateTime::TryParse(savedAtIso);
    return savedAt ? savedAt->ToLocalTime().Format("yyyy-MM-dd HH:mm") : std::string(unknown);
}

void SaveResolveCell::Setup(int level, int catCount, std::string_view savedAtIso) {
    _savedAtText->SetText(FormatSavedAt(savedAtIso));
    _levelText->SetText(Localize("UI/SaveResolve/Level", {{"LEVEL", level}}));
    _catCountText->SetText(Localize("UI/SaveResolve/Cats", {{"CATS", catCount}}));
}

void SaveResolveCell::SetInteractable(bool interactable) {
    _selectButton->SetInteractable(interactable);
}

void SaveResolveCell::Bind(Fields& fields) {
    fields.Required("_savedAtText", _savedAtText);
    fields.Required("_levelText", _levelText);
    fields.Required("_catCountText", _catCountText);
    fields.Required("_selectButton", _selectButton);
}

void SaveResolveCell::Awake() {
    _selectButton->OnClick.Subscribe(this, [this] { OnSelected.Raise(); });
}

void SaveResolveWindow::SetServerMeta(SaveMetaDto serverMeta) {
    _serverMeta = std::move(serverMeta);
    // While hidden, storing the data is enough, as OnShow fills the cells from it.
    if (IsVisible()) RefreshCells();
}

void SaveResolveWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_serverCell", _serverCell);
    fields.Required("_localCell", _localCell);
    fields.Required("_cancelButton", _cancelButton);
}

void SaveResolveWindow::OnInitialize() {
    _serverCell->OnSelected.Subscribe(this, [this] { SelectAndClose(OnServerSelected); });
    _localCell->OnSelected.Subscribe(this, [this] { SelectAndClose(OnLocalSelected); });
    _cancelButton->OnClick.Subscribe(this, [this] { SelectAndClose(OnCancelled); });
}

void SaveResolveWindow::OnShow() {
    _isSelected = false;
    SetCellsInteractable(true);
    RefreshCells();
}

void SaveResolveWindow::OnDisable() {
    // The window may be shown again, and listeners left from this showing would then be called for
    // the next choice.
    OnServerSelected.Clear();
    OnLocalSelected.Clear();
    OnCancelled.Clear();
}

void SaveResolveWindow::RefreshCells() {
    _serverCell->Setup(_serverMeta.Level, _serverMeta.CatCount, _serverMeta.SavedAt);
    if (const PlayerSaveData* save = FindCurrentSave()) {
        _localCell->Setup(save->Level(), TownScoreLogic::CountOwnedCats(*save), save->SavedAt());
    } else {
        // Overwrites whatever the cell showed before, so that a missing local save does not appear
        // with old figures.
        _localCell->Setup(0, 0, "");
    }
}

void SaveResolveWindow::SetCellsInteractable(bool interactable) {
    _serverCell->SetInteractable(interactable);
    _localCell->SetInteractable(interactable);
}

void SaveResolveWindow::SelectAndClose(const Event<>& choice) {
    // The cells are switched off below but the cancel button is not, so this flag is what stops a
    // second choice while the window closes.
    if (std::exchange(_isSelected, true)) return;
    SetCellsInteractable(false);
    // Raised before the removal, since disabling the window would clear the listeners first.
    choice.Raise();
    // By id, since the choice may have opened another window over this one.
    if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowId()).Forget();
}

}  // namespace qm
