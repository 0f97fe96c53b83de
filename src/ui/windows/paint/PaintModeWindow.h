/*
 * Holds the state of a town mode that recolours one placed object at a time: which object is
 * selected, which colour is being tried on it and which colour can be put back. Taps come in
 * through the tile-picker overrides and button presses through the click handlers, and both work
 * on the same selection fields. The dialogs and the applying are coroutines, so frames can pass
 * between a click and its result, and flags for closing and confirming are kept beside the
 * selection. Public getters let other code read this state without changing it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/types/PaintColorRef.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "town/cats/touch/ITileObjectPicker.h"
#include "town/rules/workshops/PaintRandomHue.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/townmodes/NearestActionablePiece.h"
#include "ui/windows/townmodes/TownModeLayerTabs.h"
#include "ui/windows/workshop/TownModeCameraFocus.h"

namespace qm {

class Button;
class CatBusPackageButtonView;
class Label;
class PaintColorOptionCell;
class PlayerSaveData;
class RedDotContainer;
class ResourcePanel;
struct TownTilePlacementSaveRecord;

/// The dye works' mode over the town. A tap selects a paintable object of the active layer: its footprint is outlined,
/// its colour chips preview on the object itself, and applying one spends paint. Objects that can take a random colour
/// roll for one paint, and the colour from before the first roll can be put back for free. Unpaintable objects fade
/// and the bubbles hide while the mode lasts.
class PaintModeWindow final : public UIWindow, public ITileObjectPicker {
public:
    enum class ViewState : std::int32_t { Unselected = 0, Selected = 1, Previewing = 2 };

    static constexpr Seconds UnselectableShakeSeconds = 0.35;
    static constexpr float UnselectableShakeStrength = 12;
    static constexpr const char* PaintAppliedCelebrationSfxKey = "Cat/sfx_cat_invite";
    static constexpr const char* RandomPreviewLoopSfxKey = "UI/sfx_ui_paint_random";
    static constexpr float RandomPreviewLoopVolumeScale = 0.1f;
    static constexpr const char* PaintWorkshopGuideWindowPrefab = "PaintWorkshopGuideWindow";
    static constexpr std::string_view PaintWorkshopGuideKey = "HasShownPaintWorkshopGuide";
    // Shares the int used for palette indices, so one parameter can carry either a fixed colour or
    // the random choice. It is an ordinary value and does not mean "nothing chosen"; an empty
    // _previewPaletteId says that.
    static constexpr int RandomPaletteIndex = -1;

    TileObjectLayer ActiveLayer() const override { return _activeLayer; }
    void SelectTileObject(const std::string& instanceId) override;
    void OnGroundTapped() override;

    ViewState CurrentViewState() const { return _viewState; }
    // Returns the member itself, not a copy: a caller that needs the id after the selection
    // changes must copy it first.
    const std::optional<std::string>& SelectedInstanceId() const { return _selectedInstanceId; }
    std::optional<int> PreviewPaletteId() const { return _previewPaletteId; }
    const std::optional<PaintColorRef>& RevertCandidate() const { return _revertCandidate; }
    bool IsRandomPreviewRunning() const { return _isRandomPreviewRunning; }
    bool IsConfirming() const { return _isConfirming; }

    /// One frame of the moving random preview: the object's hues a little further round, written to its palette.
    void StepRandomPreview(float unscaledDeltaSeconds);

    /// The placements that the mode dims: every one of the other layer, and the unpaintable ones of `activeLayer`.
    static std::vector<LayerCell> CollectGhostTargets(const PlayerSaveData* save, TileObjectLayer activeLayer);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override;
    void OnHide() override;
    void Update() override;
    void ShowTitleOnlyOnTop();
    std::optional<ActionablePiece> FindNearestPaintablePiece() const;
    void PointTheWayToAPaintablePiece();
    void GoToNearestPaintablePiece();
    void OnDestroy() override;

    // The selection and its preview.
    void ApplyLayerGhost() const;
    void TrySwitchLayer(TileObjectLayer layer);
    void ClearSelection();
    void ZoomOutToUnselected();
    void RebuildOptionCells();
    void DestroyOptionCells();
    void RefreshRandomOptionCell();
    void RefreshOptionCellSelection();
    void HandleOptionClicked(int paletteIndex);
    void RestorePreview();
    void SetViewState(ViewState state);
    void RefreshApplyButton();
    void RefreshRevertArea();
    void RefreshResourcePanel();
    void StartRandomPreview();
    void StopRandomPreview();
    void ShakeUnselectedGuide();
    void StopGuideShake();
    std::string SelectedName() const;
    static std::string ResolveCostText(int cost);

    // PaintModeWindow.Actions.cpp: the buttons and their dialogs.
    void OnCloseButtonClicked();
    Task<> CloseAsync();
    void OnApplyButtonClicked();
    void OnRevertButtonClicked();
    void OnExtractorButtonClicked();
    void OnPaintShopButtonClicked();
    // The id is taken by value on purpose: a coroutine's frame keeps its own copy, while a
    // reference could dangle or show a newer selection once the dialog has suspended it. Keep this
    // for the apply tasks too.
    Task<> ShowApplyConfirmAsync(std::string instanceId, int target, int cost, bool isRandom);
    Task<> ShowInsufficientPaintAsync();
    Task<> OpenExtractorAfterDialogAsync();
    Task<> ApplyPaintAsync(std::string instanceId, int target);
    // Takes no target, unlike ApplyPaintAsync, because the colour is not known before the roll;
    // HandleRandomApplied receives the resulting PaintColorRef instead of a palette number.
    Task<> ApplyRandomAsync(std::string instanceId);
    void HandlePaintApplied(int target);
    void HandleRandomApplied(const PaintColorRef& applied);
    void PlayPaintAppliedCelebration() const;
    void TrackPaintApply(int palette) const;
    void TryPushFirstEntryGuide() const;
    static void PushGuide();

    Handle<ResourcePanel> _resourcePanel;
    Handle<Button> _closeButton;
    Handle<Button> _guideButton;
    TownModeLayerTabs _layerTabs;
    Handle<SceneObject> _unselectedGuide;
    Handle<SceneObject> _title;
    Handle<SceneObject> _wayArrow;
    double _nextWayCheckTime = 0;
    // Spacing in seconds for the check timed by _nextWayCheckTime: 0.2 allows about five checks a
    // second rather than one per frame.
    static constexpr double WayCheckIntervalSeconds = 0.2;
    Handle<SceneObject> _selectionPanel;
    Handle<Label> _selectionNameText;
    Handle<SceneObject> _colorOptionContainer;
    TemplateRef _colorOptionCellPrefab;
    Handle<Button> _applyButton;
    Handle<Label> _applyCostText;
    Handle<Label> _applyLabelText;
    Handle<Button> _revertButton;
    Handle<SceneObject> _revertRoot;
    Handle<Button> _extractorButton;
    Handle<RedDotContainer> _extractorRedDotContainer;
    Handle<Button> _paintShopButton;
    Handle<CatBusPackageButtonView> _busPackageView;

    ViewState _viewState = ViewState::Unselected;
    TileObjectLayer _activeLayer = TileObjectLayer::Object;
    // Empty means nothing is selected. Test this rather than the fields below, whose starting
    // values (id 0, the Object layer, origin 0) cannot be told from real data by their type.
    std::optional<std::string> _selectedInstanceId;
    int _selectedTileObjectId = 0;
    TileObjectLayer _selectedLayer = TileObjectLayer::Object;
    Vec3Int _selectedOrigin{0};
    PaintColorRef _savedColor{};
    // Empty when there is no colour to put back, so a default PaintColorRef never has to stand for
    // that.
    std::optional<PaintColorRef> _revertCandidate;
    std::optional<int> _previewPaletteId;

    // The moving hues and their looping sound are tracked apart, so either can be stopped or found
    // stopped without assuming the other.
    bool _isRandomPreviewRunning = false;
    bool _isRandomPreviewSoundPlaying = false;
    float _randomPreviewTime = 0;
    // The starting colours have storage of their own, apart from _randomPreviewBuffer of the same
    // type, so a step can write shifted hues without losing the ones it began from.
    PaintRandomHue::SlotColors _randomPreviewBase{};
    PaintRandomHue::SlotGroups _randomPreviewGroups{};
    PaintRandomHue::GroupChannels _randomPreviewChannels{};
    int _randomPreviewSlotCount = 0;
    PaintRandomHue::SlotColors _randomPreviewBuffer{};

    std::vector<Handle<PaintColorOptionCell>> _optionCells;
    Handle<PaintColorOptionCell> _randomOptionCell;

    // The inner braces fill the options by name, and C++ requires those names to follow the order
    // in which the options type declares them.
    TownModeCameraFocus _cameraFocus{{.RestoreZoomOnLeave = false, .FocusCellWithoutObject = true}};
    bool _isClosing = false;
    bool _isConfirming = false;
    Tween _guideShakeTween;
};

}  // namespace qm
