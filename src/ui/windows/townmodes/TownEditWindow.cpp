/*
 * Drives the town's edit mode from the window that lies over it. OnShow enters the mode and
 * listens for changes of the selection and of multi-select availability; OnHide lets go of both
 * and leaves the mode. A selected object leads through ApplyThemePanel to its theme, and
 * _ribbonThemeIndex then decides whether the panel shows and what the ribbon button opens. Without
 * an edit mode the handlers pass over it, and the error is logged once.
 */
#include "ui/windows/townmodes/TownEditWindow.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/camera/ITownCamera.h"
#include "town/edit/ITownEditMode.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/CameraPanPassthrough.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/shop/packages/ThemePackageCompactCell.h"
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

namespace qm {
namespace {

bool IsMoleWorkshopUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::MoleWorkshop);
}

/// Lets the town's lowest cells be pulled out from under the window's sheet.
void SetExtraBottomPan(bool isEnabled) {
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->SetExtraBottomPanEnabled(isEnabled);
}

/// Every floor the player has lies in the town: a bought one is laid down as edit mode opens.
bool OwnsAnyFloor() {
    const PlayerSaveData* save = FindCurrentSave();
    // Empty entries are passed over, and a town with no tiles, like a missing save, counts as
    // having no floor.
    return save && std::ranges::any_of(save->PlacedTiles(), [](const auto& tile) {
               return tile && GameDataContainer::GetTileObjectLayer(tile->TileObjectId) == TileObjectLayer::Floor;
           });
}

}  // namespace

QM_COMPONENT(TownEditWindow);

void TownEditWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_exitButton", _exitButton);
    fields.Required("_moleWorkshopButton", _moleWorkshopButton);
    fields.Required("_codexButton", _codexButton);
    _layerTabs.Bind(fields);
    fields.Required("_multiSelectGuideRoot", _multiSelectGuideRoot);
    fields.Required("_noFloorsNote", _noFloorsNote);
    fields.Required("_themePackagePanelRoot", _themePackagePanelRoot);
    fields.Required("_themePackageCard", _themePackageCard);
    fields.Required("_themeRibbonButton", _themeRibbonButton);
    fields.Required("_themeNameText", _themeNameText);
    fields.Required("_themeRibbonIcon", _themeRibbonIcon);
    fields.Required("_themeRibbonFrame", _themeRibbonFrame);
}

void TownEditWindow::OnInitialize() {
    _themeRibbonButton->OnClick.Subscribe(this, [this] {
        using Preview = TileObjectThemePreviewWindow;
        // The index is read at the click, so this one subscription serves whichever theme the
        // ribbon shows by then; at 0 it opens nothing.
        if (_ribbonThemeIndex > 0) Preview::OpenAsync(_ribbonThemeIndex, Preview::Mode::Collection, 1).Forget();
    });
    CameraPanPassthroughSetup::SweepDisplayOnlyBranches(this);
    _exitButton->OnClick.Subscribe(this, &TownEditWindow::OnExitButtonClicked);
    _moleWorkshopButton->OnClick.Subscribe(this, &TownEditWindow::OnMoleWorkshopButtonClicked);
    _codexButton->OnClick.Subscribe(this, &TownEditWindow::OnCodexButtonClicked);
    _layerTabs.Initialize(*this, "TownEditWindow", [this](TileObjectLayer layer) { OnLayerButtonClicked(layer); });
}

void TownEditWindow::OnShow() {
    const auto editMode = FindEditMode();
    if (editMode) {
        editMode->EnterEditMode();
        editMode->OnSelectedTileObjectChanged().Subscribe(this, &TownEditWindow::HandleSelectedTileObjectChanged);
        editMode->OnMultiSelectAvailabilityChanged().Subscribe(this,
                                                               &TownEditWindow::HandleMultiSelectAvailabilityChanged);
    }
    SetActive(_moleWorkshopButton, IsMoleWorkshopUnlocked());
    SetActive(_codexButton, GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CodexBook));
    // Whatever changed inside EnterEditMode came before the subscriptions above, so the present
    // state is applied by hand. Without an edit mode this means no selection, and the multi-select
    // guide is shown.
    HandleSelectedTileObjectChanged(editMode ? editMode->SelectedTileObjectId() : 0);
    HandleMultiSelectAvailabilityChanged(!editMode || editMode->IsMultiSelectAvailable());
    // Paired with the call in OnHide; left on, the camera would keep the extra reach after the
    // window is gone.
    SetExtraBottomPan(true);
}

void TownEditWindow::OnHide() {
    SetActive(_multiSelectGuideRoot, false);
    SetActive(_noFloorsNote, false);
    if (const auto editMode = FindEditMode()) {
        // Unsubscribed before the mode ends, so that a selection dropped by ExitEditMode cannot
        // call back into a window that is hiding.
        editMode->OnSelectedTileObjectChanged().Unsubscribe(this);
        editMode->OnMultiSelectAvailabilityChanged().Unsubscribe(this);
        editMode->ExitEditMode();
    }
    // Object 0 stands for no selection, as it does in OnShow.
    ApplyThemePanel(0);
    SetExtraBottomPan(false);
}

Handle<ITownEditMode> TownEditWindow::FindEditMode() {
    const auto editMode = SceneServices::TryGet<ITownEditMode>();
    // The exchange sets the flag and gives its old value, so the first miss logs and later ones
    // stay quiet. While the system is found, the flag is not touched at all.
    if (!editMode && !std::exchange(_hasLoggedMissingTownEditSystem, true)) {
        Log::Error("[TownEditWindow] Missing required TownEditSystem.");
    }
    return editMode;
}

// Reads the layer back from edit mode rather than from the clicked tab, so the tabs and the note
// agree with the layer in force, even when edit mode changed it by itself.
void TownEditWindow::RefreshLayerButtons() {
    const auto editMode = FindEditMode();
    if (!editMode) return;
    _layerTabs.Refresh(editMode->ActiveEditLayer());
    RefreshNoFloorsNote(editMode->ActiveEditLayer());
}

/// The floor layer with nothing on it would leave the player with nothing to touch and no word why.
void TownEditWindow::RefreshNoFloorsNote(TileObjectLayer activeLayer) {
    _noFloorsNote->SetActive(activeLayer == TileObjectLayer::Floor && !OwnsAnyFloor());
}

void TownEditWindow::ApplyThemePanel(int tileObjectId) {
    // An object that belongs to no theme gives 0, which hides the panel and disarms the ribbon's
    // click.
    _ribbonThemeIndex = GameDataContainer::TryGetThemeIndexByTileObject(tileObjectId).value_or(0);
    _themePackagePanelRoot->SetActive(_ribbonThemeIndex > 0);
    if (_ribbonThemeIndex <= 0) return;

    const TileObjectThemeData* theme = GameDataContainer::GetTileObjectTheme(_ribbonThemeIndex);
    const std::string name = GameItemLogic::GetDisplayName({GameItemType::TileObjectTheme, 1, _ribbonThemeIndex});
    // The name and the icon are looked up by index, not through this row, so a missing row costs
    // just the frame's colour.
    _themeRibbonFrame->SetColor(theme ? theme->BackgroundColor : Colors::White);
    _themeRibbonIcon->SetSprite(GameItemLogic::GetSprite(GameItemType::TileObjectTheme, _ribbonThemeIndex));
    _themeNameText->SetText(Localize("UI/TownEdit/ThemeName", {{"NAME", name}}));

    const ShopProductData* package = ThemePackageShopLogic::TryFindPurchasableThemePackage(_ribbonThemeIndex);
    // A package that can be bought is not enough: the card shows only while the peddler is
    // trading. The test of the package comes first, so a true result also means that the pointer
    // may be followed below.
    const bool isOnSale = package && GameLogic::Peddler().GetState() == PeddlerState::Trade;
    SetActive(_themePackageCard, isOnSale);
    if (isOnSale) _themePackageCard->Setup(*package, _ribbonThemeIndex);
}

void TownEditWindow::HandleSelectedTileObjectChanged(int tileObjectId) {
    ApplyThemePanel(tileObjectId);
    // Placing a bought floor switches the layer by itself.
    RefreshLayerButtons();
}

void TownEditWindow::HandleMultiSelectAvailabilityChanged(bool isAvailable) {
    _multiSelectGuideRoot->SetActive(isAvailable);
}

void TownEditWindow::OnLayerButtonClicked(TileObjectLayer layer) {
    const auto editMode = FindEditMode();
    // A refused switch leaves the tabs as they are, still marking the old layer.
    if (editMode && editMode->TrySetActiveEditLayer(layer)) RefreshLayerButtons();
}

Task<> TownEditWindow::OnExitButtonClicked() {
    // Edit mode ends before the window pops, and OnHide then calls ExitEditMode again, so that
    // call must bear being made twice.
    if (const auto editMode = FindEditMode()) editMode->ExitEditMode();
    co_await PopIfTop();
}

void TownEditWindow::OnCodexButtonClicked() {
    TownFacilityEntry::OpenCodexBookTheme(false);
}

Task<> TownEditWindow::OnMoleWorkshopButtonClicked() {
    // The button was shown or hidden in OnShow, so the unlock is asked for again at the click.
    if (!IsMoleWorkshopUnlocked()) co_return;
    // Waits until edit mode has ended and the pop is done. Pushed first, the next window would lie
    // on top, and PopIfTop would no longer find this one there.
    co_await OnExitButtonClicked();
    co_await UIManager::Instance()->Push(WindowIds::ManagementMode, true, true);
}

}  // namespace qm
