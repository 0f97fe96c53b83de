/*
 * Runs the town's paint mode: it shows which pieces take paint, lets one be selected, and previews
 * colours on it. OnShow switches the town to paint input, fades what cannot be painted and hides
 * the bubbles, and OnHide undoes this. A selection loads the piece's saved colour and builds its
 * chips; a chip tap sets _previewPaletteId and paints only the visual, while saving is left to the
 * apply actions. SetViewState then derives the panels and buttons from that state, so the preview,
 * the saved colour and the revert candidate must be set before it is called. RestorePreview must
 * come before ClearSelection, which forgets where the previewed piece stands.
 */
#include "ui/windows/paint/PaintModeWindow.h"

#include <fmt/format.h>
#include "app/sound/SoundManager.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/rows/TileObjectColorData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/RedDotServices.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/ITownCamera.h"
#include "town/edit/display/TownFootprintHighlightSystem.h"
#include "town/input/TownInteractionModeController.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "town/visuals/ITownObjectVisual.h"
#include "ui/cats/CatBusViews.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/CameraPanPassthrough.h"
#include "ui/windows/paint/PaintColorOptionCell.h"
#include "ui/windows/townmodes/NearestActionablePiece.h"

namespace qm {
namespace {

constexpr const char* LogTag = "PaintModeWindow";

// Returns null for a missing save, an empty id or an id with no placement, so callers need one
// check.
std::shared_ptr<TownTilePlacementSaveRecord> FindPlacement(const PlayerSaveData* save, std::string_view instanceId) {
    return save && !instanceId.empty() ? save->Town().FindPlacement(instanceId) : nullptr;
}

Handle<ITownObjectVisual> Visual() {
    return SceneServices::TryGet<ITownObjectVisual>();
}

}  // namespace

QM_COMPONENT(PaintModeWindow);

void PaintModeWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_resourcePanel", _resourcePanel);
    fields.Required("_closeButton", _closeButton);
    fields.Optional("_guideButton", _guideButton);
    _layerTabs.Bind(fields);
    fields.Optional("_unselectedGuide", _unselectedGuide);
    fields.Optional("_title", _title);
    fields.Required("_selectionPanel", _selectionPanel);
    fields.Optional("_selectionNameText", _selectionNameText);
    fields.Required("_colorOptionContainer", _colorOptionContainer);
    fields.Value("_colorOptionCellPrefab", _colorOptionCellPrefab);
    fields.Required("_applyButton", _applyButton);
    fields.Optional("_applyCostText", _applyCostText);
    fields.Optional("_applyLabelText", _applyLabelText);
    fields.Optional("_revertButton", _revertButton);
    fields.Optional("_revertRoot", _revertRoot);
    fields.Required("_extractorButton", _extractorButton);
    fields.Optional("_extractorRedDotContainer", _extractorRedDotContainer);
    fields.Required("_paintShopButton", _paintShopButton);
    fields.Optional("_busPackageView", _busPackageView);
}

void PaintModeWindow::OnInitialize() {
    // The prefab is bound as a value, so its absence is logged here; RebuildOptionCells then
    // simply makes no chips.
    if (!_colorOptionCellPrefab)
        Log::Error("[PaintModeWindow] Missing required serialized reference: _colorOptionCellPrefab");
    CameraPanPassthroughSetup::SweepDisplayOnlyBranches(this);
    if (_unselectedGuide && _unselectedGuide->Parent())
        CameraPanPassthroughSetup::SweepDisplayOnlyBranches(_unselectedGuide->Parent());
    if (_selectionNameText) CameraPanPassthroughSetup::SetRaycastTargetOff(_selectionNameText);

    // Takes both member functions and lambdas, and skips optional buttons that are not there.
    const auto wire = [this](const Handle<Button>& button, auto handler) {
        if (button) button->OnClick.Subscribe(this, handler);
    };
    wire(_closeButton, &PaintModeWindow::OnCloseButtonClicked);
    wire(_guideButton, [] { PushGuide(); });
    wire(_applyButton, &PaintModeWindow::OnApplyButtonClicked);
    wire(_revertButton, &PaintModeWindow::OnRevertButtonClicked);
    wire(_extractorButton, &PaintModeWindow::OnExtractorButtonClicked);
    wire(_paintShopButton, &PaintModeWindow::OnPaintShopButtonClicked);
    if (_unselectedGuide) {
        // The guide's own object may carry a button, which makes the whole guide a way to the
        // nearest piece.
        wire(_unselectedGuide->GetComponent<Button>(), &PaintModeWindow::GoToNearestPaintablePiece);
        _wayArrow = _unselectedGuide->Find("WayArrow");
    }
    _layerTabs.Initialize(*this, LogTag, [this](TileObjectLayer layer) { TrySwitchLayer(layer); });
    if (_extractorRedDotContainer) _extractorRedDotContainer->ChangePath(PaintWorkshopRedDotPath::Extractor);
}

// Stops the loop sound and the shake and unhooks the chips before the base class tears down.
void PaintModeWindow::OnDestroy() {
    StopRandomPreview();
    StopGuideShake();
    DestroyOptionCells();
    UIWindow::OnDestroy();
}

void PaintModeWindow::OnShow() {
    // Both flags may still be set from the last visit, for instance by a close that succeeded, and
    // would block the buttons.
    _isClosing = false;
    _isConfirming = false;
    _activeLayer = TileObjectLayer::Object;
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Paint);
    // Reads _activeLayer, so the layer has to be reset first.
    ApplyLayerGhost();
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    _cameraFocus.Enter();
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->FocusOff();
    RefreshResourcePanel();
    // Also puts the view into Unselected, which sets up the panels and the apply button for a
    // fresh start.
    ClearSelection();
    _layerTabs.Refresh(_activeLayer);
    PaintWorkshopRedDotService::SyncFromBalances();
    if (_busPackageView) {
        // A pass for a bus that cannot leave yet would only puzzle the player.
        const bool isBusOpen = GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CatBus);
        SetActive(_busPackageView->Object(), isBusOpen);
        if (isBusOpen) _busPackageView->Refresh();
    }
    TryPushFirstEntryGuide();
}

// A window opened above may have changed the paint balance, so what depends on it is read again.
void PaintModeWindow::OnFocus() {
    RefreshResourcePanel();
    PaintWorkshopRedDotService::SyncFromBalances();
    RefreshApplyButton();
}

void PaintModeWindow::OnHide() {
    // Comes first, while the selection still tells which piece wears an unsaved colour.
    RestorePreview();
    StopGuideShake();
    if (const auto highlight = SceneServices::TryGet<ITownFootprintHighlight>()) highlight->Clear();
    if (const auto visual = Visual()) visual->SetGhost(TownTileGhostKind::None, _activeLayer);
    // The window passes itself both when hiding and when showing the bubbles, so the two calls
    // must keep the same owner.
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    if (const auto mode = SceneServices::TryGet<IInteractionMode>()) mode->SetMode(TownInteractionMode::Normal);
    _cameraFocus.Leave();
}

void PaintModeWindow::Update() {
    // Real time is used, so the colours keep moving whatever the game's time scale.
    if (_isRandomPreviewRunning) StepRandomPreview(static_cast<float>(Time::UnscaledDelta()));
    ShowTitleOnlyOnTop();
    PointTheWayToAPaintablePiece();
}

// Empty when nothing on the active layer takes paint; the callers accept that.
std::optional<ActionablePiece> PaintModeWindow::FindNearestPaintablePiece() const {
    return FindNearestActionablePiece([layer = _activeLayer](const TownTilePlacementSaveRecord& placement) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement.TileObjectId);
        return row && row->Layer == layer && GameLogic::PaintWorkshop().IsPaintable(placement.TileObjectId);
    });
}

// Where the view shows nothing to paint, as in a furnished town whose every piece stands faded, the guide's arrow
// points to the nearest piece that takes paint, and a tap on the guide chooses it.
void PaintModeWindow::PointTheWayToAPaintablePiece() {
    if (!_wayArrow || !_unselectedGuide || !_unselectedGuide->IsActive()) return;
    // The search goes over placements, so it runs at intervals and not each frame.
    if (Time::UnscaledNow() < _nextWayCheckTime) return;
    _nextWayCheckTime = Time::UnscaledNow() + WayCheckIntervalSeconds;
    PointTheWay(_wayArrow, FindNearestPaintablePiece());
}

void PaintModeWindow::GoToNearestPaintablePiece() {
    // The guide's button works only while nothing is selected, so it cannot replace a piece that
    // is being painted.
    if (_viewState != ViewState::Unselected || _isConfirming) return;
    if (const auto nearest = FindNearestPaintablePiece()) SelectTileObject(nearest->InstanceId);
}

// A window opened over the mode (its guide, the extractor) brings its own ribbon, lower on the screen: the mode's
// own title would peek out above it as a second heading.
void PaintModeWindow::ShowTitleOnlyOnTop() {
    if (!_title) return;
    const auto ui = UIManager::Instance();
    // Without a UI manager the mode counts as being on top and keeps its title.
    const bool isOnTop = !ui || ui->GetTopVisibleStackWindow().Get() == this;
    // Fading keeps the title object active, and this check runs each frame to bring it back.
    _title->GetOrAddComponent<CanvasGroup>()->SetAlpha(isOnTop ? 1.f : 0.f);
}

// Layers.

std::vector<LayerCell> PaintModeWindow::CollectGhostTargets(const PlayerSaveData* save, TileObjectLayer activeLayer) {
    std::vector<LayerCell> targets;
    if (!save) return targets;
    for (const auto& placement : save->PlacedTiles()) {
        const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId);
        // A placement whose id has no data row has no known layer, so it is passed over.
        if (!row) continue;
        if (row->Layer == activeLayer && GameLogic::PaintWorkshop().IsPaintable(placement->TileObjectId)) continue;
        targets.push_back({row->Layer, {placement->CellX, placement->CellY, 0}});
    }
    return targets;
}

void PaintModeWindow::ApplyLayerGhost() const {
    // With this kind the visual system dims exactly the targets, so they name the other layer's objects too.
    const auto targets = CollectGhostTargets(FindCurrentSave(), _activeLayer);
    TownModeLayerTabs::ApplyGhost(_activeLayer, targets, TownTileGhostKind::Unpaintable);
}

void PaintModeWindow::TrySwitchLayer(TileObjectLayer layer) {
    if (layer == _activeLayer) return;
    _activeLayer = layer;
    // The old piece gets its saved look back before the selection that locates it is cleared.
    RestorePreview();
    ClearSelection();
    ZoomOutToUnselected();
    // The targets depend on the active layer, so they are collected anew.
    ApplyLayerGhost();
    _layerTabs.Refresh(_activeLayer);
}

// The selection.

void PaintModeWindow::SelectTileObject(const std::string& instanceId) {
    if (instanceId.empty()) return;
    const auto placement = FindPlacement(FindCurrentSave(), instanceId);
    if (!placement) {
        Log::Warning("[PaintModeWindow] 선택한 인스턴스의 배치 레코드가 없습니다. instanceId={}", instanceId);
        return;
    }
    if (!GameLogic::PaintWorkshop().IsPaintable(placement->TileObjectId)) return ShakeUnselectedGuide();
    // Has to run before the fields below change, or the restore would go to the new piece and the
    // old one would keep the preview.
    if (_selectedInstanceId) RestorePreview();

    _selectedInstanceId = instanceId;
    _selectedTileObjectId = placement->TileObjectId;
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId);
    if (!row)
        Log::Warning("[PaintModeWindow] 타일오브젝트 {}의 레이어를 해석하지 못했습니다.", placement->TileObjectId);
    _selectedLayer = row ? row->Layer : TileObjectLayer::Object;
    _selectedOrigin = {placement->CellX, placement->CellY, 0};
    _savedColor = PaintColorRef(placement->PaletteId, placement->ColorRandomSeed, placement->ColorRandomChannels);
    // A revert belongs to the piece that was rolled and must not carry over to another.
    _revertCandidate.reset();

    const bool isRandom = _savedColor.PaletteIndex == RandomPaletteIndex;
    // A piece already saved with a random colour opens with the random choice on trial, so it can
    // be rolled again at once. A piece saved with colour 3 opens with no preview.
    _previewPaletteId = isRandom ? std::optional(RandomPaletteIndex) : std::nullopt;
    if (const auto highlight = SceneServices::TryGet<ITownFootprintHighlight>())
        highlight->Show(_selectedOrigin, TileObjectFootprintUtils::GetFootprintSize(row, placement->IsFlipped));
    _cameraFocus.Focus(placement.get(), instanceId);

    // The chips take their selected mark from _savedColor, so that is loaded first.
    RebuildOptionCells();
    if (_selectionNameText) _selectionNameText->SetText(SelectedName());
    SetViewState(isRandom ? ViewState::Previewing : ViewState::Selected);
}

void PaintModeWindow::OnGroundTapped() {
    RestorePreview();
    ClearSelection();
    ZoomOutToUnselected();
}

void PaintModeWindow::ZoomOutToUnselected() {
    _cameraFocus.ZoomOut();
}

// Forgets the piece but does not repaint it; a caller with a preview on show runs RestorePreview
// first.
void PaintModeWindow::ClearSelection() {
    StopRandomPreview();
    if (const auto highlight = SceneServices::TryGet<ITownFootprintHighlight>()) highlight->Clear();
    _selectedInstanceId.reset();
    _selectedTileObjectId = 0;
    _previewPaletteId.reset();
    _revertCandidate.reset();
    DestroyOptionCells();
    // Last, because the buttons are derived from the values reset above.
    SetViewState(ViewState::Unselected);
}

std::string PaintModeWindow::SelectedName() const {
    return GameItemLogic::GetDisplayName({GameItemType::TileObject, 1, _selectedTileObjectId});
}

// The chips.

void PaintModeWindow::DestroyOptionCells() {
    // The random chip is in this list too, as spawn adds every chip, so its separate handle only
    // needs clearing.
    for (const auto& cell : _optionCells) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        cell->Object().Destroy();
    }
    _optionCells.clear();
    _randomOptionCell = {};
}

void PaintModeWindow::RebuildOptionCells() {
    // The chips belong to one object, so those of the last selection go before new ones are made.
    DestroyOptionCells();
    if (!_colorOptionCellPrefab || !_colorOptionContainer) return;
    const auto spawn = [this](int paletteIndex) -> Handle<PaintColorOptionCell> {
        const auto cell = _colorOptionCellPrefab->Instantiate<PaintColorOptionCell>(ObjectRef(_colorOptionContainer));
        if (!cell) return {};
        cell->Object().SetName(paletteIndex == RandomPaletteIndex ? std::string("PaintChipRandom")
                                                                  : fmt::format("PaintChip{}", paletteIndex));
        // The cell raises its current index, so the handler needs nothing captured about the chip.
        cell->OnClicked.Subscribe(this, [this](int paletteIndex) { HandleOptionClicked(paletteIndex); });
        _optionCells.push_back(cell);
        return cell;
    };
    for (const PaintColorOption& option : GameLogic::PaintWorkshop().GetColorOptions(_selectedTileObjectId)) {
        if (const auto cell = spawn(option.PaletteIndex))
            cell->Bind(option, option.PaletteIndex == _savedColor.PaletteIndex, _selectedTileObjectId);
    }
    if (GameLogic::PaintWorkshop().SupportsRandomColor(_selectedTileObjectId)) {
        // Added after the fixed colours; it may be empty if the spawn failed, which the refresh
        // checks.
        _randomOptionCell = spawn(RandomPaletteIndex);
        RefreshRandomOptionCell();
    }
}

// The random chip is bound again after a paint, a roll or a revert, because its option is built
// from the saved colour.
void PaintModeWindow::RefreshRandomOptionCell() {
    if (!_randomOptionCell || _selectedTileObjectId < 1) return;
    _randomOptionCell->Bind(GameLogic::PaintWorkshop().BuildRandomOption(_selectedTileObjectId, _savedColor),
                            _savedColor.PaletteIndex == RandomPaletteIndex, _selectedTileObjectId);
}

void PaintModeWindow::RefreshOptionCellSelection() {
    // The colour on trial wins over the saved one: with 3 saved and 5 previewed, chip 5 is marked,
    // and once the preview is dropped the mark returns to 3.
    const int reference = _previewPaletteId.value_or(_savedColor.PaletteIndex);
    for (const auto& cell : _optionCells) {
        if (cell) cell->SetSelected(cell->PaletteIndex() == reference);
    }
}

void PaintModeWindow::HandleOptionClicked(int paletteIndex) {
    if (!_selectedInstanceId || _isConfirming) return;
    // Any choice ends the moving preview first, including a second tap on the random chip, which
    // starts it afresh.
    StopRandomPreview();
    if (paletteIndex == RandomPaletteIndex) {
        _previewPaletteId = RandomPaletteIndex;
        RefreshOptionCellSelection();
        SetViewState(ViewState::Previewing);
        // The outcome of a new roll is unknown, so the colours cycle. If a random colour is saved
        // already, the piece shows that one instead.
        if (_savedColor.PaletteIndex != RandomPaletteIndex) {
            StartRandomPreview();
        } else if (const auto visual = Visual()) {
            visual->RestorePalette(_selectedLayer, _selectedOrigin);
        }
        return;
    }
    // Tapping the saved colour is a way out of the preview: with 3 saved and 5 on trial, a tap on
    // 3 restores the piece and hides the apply button.
    if (paletteIndex == _savedColor.PaletteIndex) {
        RestorePreview();
        return SetViewState(ViewState::Selected);
    }
    _previewPaletteId = paletteIndex;
    RefreshOptionCellSelection();
    SetViewState(ViewState::Previewing);
    // Changes only the look; the saved colour is untouched, which is what lets RestorePreview go
    // back.
    if (const auto visual = Visual()) visual->SetPalette(_selectedLayer, _selectedOrigin, PaintColorRef(paletteIndex));
}

void PaintModeWindow::RestorePreview() {
    StopRandomPreview();
    // With nothing on trial the piece already wears its saved colour, so repeated calls do no
    // harm.
    if (!_previewPaletteId) return;
    // Reset before the chips are refreshed, so that the mark falls back to the saved colour.
    _previewPaletteId.reset();
    if (const auto visual = Visual(); visual && _selectedInstanceId)
        visual->RestorePalette(_selectedLayer, _selectedOrigin);
    RefreshOptionCellSelection();
}

// The panel.

void PaintModeWindow::SetViewState(ViewState state) {
    // Stored first, since RefreshApplyButton reads it.
    _viewState = state;
    SetActive(_unselectedGuide, state == ViewState::Unselected);
    SetActive(_selectionPanel, state != ViewState::Unselected);
    RefreshApplyButton();
    RefreshRevertArea();
}

std::string PaintModeWindow::ResolveCostText(int cost) {
    if (cost < 1) return Localize("UI/PaintWorkshop/Free");
    return GameItem{GameItemType::Paint, cost}.ToString();
}

// The button shows only for a colour that can be bought now. With 3 saved, previewing 5 shows it
// at the price of 5, and previewing 3 hides it. The random choice always shows it, with the
// repaint label and the random price.
void PaintModeWindow::RefreshApplyButton() {
    if (!_applyButton) return;
    bool isActive = false;
    std::string label = "UI/PaintWorkshop/Apply";
    // Outside a preview the button is hidden, so this starting price is not seen.
    int cost = PaintWorkshopLogic::RandomPaintCost;
    if (_viewState == ViewState::Previewing && _previewPaletteId) {
        if (*_previewPaletteId == RandomPaletteIndex) {
            isActive = true;
            label = "UI/PaintWorkshop/Repaint";
        } else {
            isActive = *_previewPaletteId != _savedColor.PaletteIndex;
            cost = PaintWorkshopLogic::CalculatePaintCost(*_previewPaletteId);
        }
    }
    if (_applyButton->Object().IsActiveSelf() != isActive) _applyButton->Object().SetActive(isActive);
    _applyButton->SetInteractable(isActive);
    if (_applyLabelText) _applyLabelText->SetText(Localize(label));
    if (_applyCostText) _applyCostText->SetText(ResolveCostText(cost));
}

void PaintModeWindow::RefreshRevertArea() {
    // The whole area follows the candidate, which exists from the first roll until a revert, a
    // fixed colour or a change of selection.
    const bool hasCandidate = _revertCandidate.has_value();
    if (_revertRoot && _revertRoot->IsActiveSelf() != hasCandidate) _revertRoot->SetActive(hasCandidate);
    if (_revertButton) _revertButton->SetInteractable(hasCandidate);
}

void PaintModeWindow::RefreshResourcePanel() {
    if (_resourcePanel) _resourcePanel->Refresh();
}

// The random preview.

void PaintModeWindow::StartRandomPreview() {
    StopRandomPreview();
    // The hues are turned from the original palette and not from the saved colour, so the preview
    // looks the same whatever the piece wears.
    const TileObjectPaletteData* palette =
        GameDataContainer::GetTileObjectPalette(_selectedTileObjectId, PaintColorRef::Original().PaletteIndex);
    const TileObjectColorSlotData* slots = GameDataContainer::GetTileObjectColorSlot(_selectedTileObjectId);
    // Without this data nothing moves, yet the random choice stays on trial and can still be
    // applied.
    if (!palette || !slots) {
        Log::Warning("[PaintModeWindow] 무작위 미리보기 데이터 부재. TileObjectId={}", _selectedTileObjectId);
        return;
    }
    _randomPreviewBase = palette->Colors;
    _randomPreviewGroups = PaintRandomHue::ParseGroups(slots->RandomHueGroups);
    _randomPreviewChannels = PaintRandomHue::ParseChannelsByGroup(slots->RandomChannelsByGroup);
    _randomPreviewSlotCount = slots->SlotCount;
    // Each start begins the cycle at zero.
    _randomPreviewTime = 0;
    _isRandomPreviewRunning = true;
    if (SoundManager::HasInstance()) {
        SoundManager::Instance()->PlayAmbient(RandomPreviewLoopSfxKey, RandomPreviewLoopVolumeScale);
        // Records that this window started the ambient loop, so that only then will it stop it.
        _isRandomPreviewSoundPlaying = true;
    }
}

void PaintModeWindow::StepRandomPreview(float unscaledDeltaSeconds) {
    if (!_isRandomPreviewRunning) return;
    // The loop ends itself when the state it belongs to is gone, even if no one stopped it.
    if (_viewState != ViewState::Previewing || _previewPaletteId != RandomPaletteIndex || !_selectedInstanceId)
        return StopRandomPreview();
    _randomPreviewTime += unscaledDeltaSeconds;
    // Computed from the base and the total time, not from the last frame, so small errors do not
    // pile up.
    _randomPreviewBuffer = PaintRandomHue::ApplyContinuous(_randomPreviewBase, _randomPreviewGroups,
                                                           _randomPreviewChannels, _randomPreviewTime);
    if (const auto visual = Visual())
        visual->SetPaletteColors(_selectedLayer, _selectedOrigin, _randomPreviewBuffer, _randomPreviewSlotCount);
}

// Can be called at any time, and leaves the last colours on the piece; putting the saved ones back
// is left to RestorePreview.
void PaintModeWindow::StopRandomPreview() {
    _isRandomPreviewRunning = false;
    // Stops the ambient sound once, and only if the preview had started it, so another ambient
    // loop is not cut off.
    if (!std::exchange(_isRandomPreviewSoundPlaying, false)) return;
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopAmbient();
}

// The guide's shake, when a tap finds nothing to paint.

void PaintModeWindow::ShakeUnselectedGuide() {
    if (!_unselectedGuide || _viewState != ViewState::Unselected) return;
    // The running shake is killed before the position is read: its OnKill puts the guide back, and
    // otherwise a quick second tap would take a shaken place as the resting one.
    StopGuideShake();
    const auto rect = _unselectedGuide->GetComponent<UIRect>();
    if (!rect) return;
    const Vec2 rest = rect->AnchoredPosition();
    // Captures the rect and not the window, and checks it, as the guide may be gone when the tween
    // ends.
    const auto putBack = [rect, rest] {
        if (rect) rect->SetAnchoredPosition(rest);
    };
    // The strength has no vertical part, so the guide shakes from side to side.
    _guideShakeTween = Tween::Shake(_unselectedGuide, {UnselectableShakeStrength, 0}, UnselectableShakeSeconds, 12, 90)
                           .SetUnscaled()
                           .OnKill(putBack);
}

void PaintModeWindow::StopGuideShake() {
    if (_guideShakeTween) _guideShakeTween.Kill();
    // An empty tween marks that there is nothing left to kill on the next call.
    _guideShakeTween = {};
}

}  // namespace qm
