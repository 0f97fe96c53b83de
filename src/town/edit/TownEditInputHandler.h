#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "town/edit/TownMultiSelectionSession.h"
#include "town/edit/TownPackagePlacementSession.h"
#include "town/edit/display/TownEditWorldUISpawner.h"
#include "town/input/TownInputHandlers.h"

namespace qm {

class TileObjectBehaviorController;

class TileObjectEditCell;
class TileObjectPackageEditCell;
class TownCameraController;
class TownEditOverlay;
class TownObjectVisualSystem;

/// The town's layout editor. The pointer router feeds it presses with the cell under them, and it lets the player move
/// one object, a group of them, or a theme that waits to be installed. See docs/editing.md.
class TownEditInputHandler final : public Component, public ITownEditInput {
public:
    /// A press may miss an object by so many cells.
    static constexpr int SelectionPadding = 1;
    static constexpr double MultiSelectHoldSeconds = 0.5;

    Event<int> OnSelectedTileObjectChanged;
    Event<bool> OnMultiSelectAvailabilityChanged;

    // What `ITownEditMode` and `ITownPackagePlacement` promise.

    bool IsEditMode() const override { return _isEditMode; }
    void EnterEditMode();
    void ExitEditMode();
    TileObjectLayer ActiveEditLayer() const { return _activeEditLayer; }
    bool TrySetActiveEditLayer(TileObjectLayer layer);
    int SelectedTileObjectId() const { return _selection && !IsInConflict() ? _selection->TileObjectId : 0; }
    bool IsMultiSelectAvailable() const { return !_packageSession && !_purchaseFirstInstallInstanceId; }
    bool TryAutoPlaceAndSelectFromPending(int tileObjectId);
    bool TryBeginPackagePlacement(int themeIndex, bool isEditModeOpenedForPackage);

    // For the pointer router.

    bool IsEditDragActive() const override;
    void HandleEditModePointerDown(Vec2 screenPosition, int pointerId, Vec3Int cell, Vec3 worldPosition) override;
    void HandlePointerMove(Vec2 screenPosition, int pointerId, Vec3Int cell, Vec3 worldPosition) override;
    void HandlePointerUp(Vec2 screenPosition, int pointerId) override;
    void RefreshDragPreviewToCell(Vec3Int cell, Vec3 worldPosition) override;
    /// Outside edit mode a tapped object only wobbles.
    bool TryHandleNonEditTap(Vec3Int cell) override;

    void FlipSelected();

private:
    /// A finger that is down, and where it came down.
    struct Press {
        int PointerId = 0;
        Vec2 ScreenPosition{0};
        Vec3Int Cell{0};
        /// Where in its cell the finger came down, from the cell's middle. A carried piece goes to the cell under the
        /// finger less this grip, so that it moves by the cells nearest the finger's own travel, wherever it is held:
        /// counted from the press's cell alone, a press near a cell's edge threw it a cell further along each axis.
        Vec3 Grip{0};
        /// From the finger's cell to the position of what it holds.
        Vec3Int DragOffset{0};
        bool IsDragging = false;
    };
    using PressSlot = std::optional<Press>;

    struct SelectedObject {
        Vec2Int Footprint(bool isFlipped) const;
        Vec2Int Footprint() const { return Footprint(IsFlipped); }
        /// A move is saved at once, and taken back unless the player confirms it.
        bool HasPendingMove() const { return OriginCell != ConfirmedOriginCell; }

        int TileObjectId = 0;
        TileObjectLayer Layer = TileObjectLayer::Object;
        Vec3Int OriginCell{0};
        Vec3Int ConfirmedOriginCell{0};
        /// Differs from `OriginCell` only during a drag or a conflict.
        Vec3Int DisplayedOrigin{0};
        /// As it is shown, which in a conflict may not be as it is placed.
        bool IsFlipped = false;
        std::shared_ptr<TownTilePlacementSaveRecord> SaveData;
    };

    /// How the selection is really placed while a conflict shows it otherwise.
    struct PlacementBaseline {
        bool IsFlipped = false;
    };

    void Bind(Fields& fields) override;
    void Update() override;
    void OnDestroy() override;

    // TownEditInputHandler.cpp: the mode, and whom a finger belongs to.
    static bool CanEnterEditMode();
    void SetEditMode(bool isEditMode);
    void CloseEditModeAndWindow();
    Task<> CloseEditModeAndWindowAfterConfirmAsync();
    /// How long Decorate, closed by the ✓ of a bought piece's first place, catches taps before it goes.
    static constexpr float ConfirmCloseHoldSeconds = 0.8f;
    void CheckMultiSelectAvailability();
    static bool IsHeldBy(const PressSlot& press, int pointerId) { return press && press->PointerId == pointerId; }
    static bool IsDragging(const PressSlot& press) { return press && press->IsDragging; }
    bool HasLeftPressPoint(const Press& press, Vec2 screenPosition) const;
    /// Gives whether the press was a drag.
    bool EndPress(PressSlot& press);
    void RefreshCameraLock();
    Vec2 WorldSizeOf(Vec2Int footprint) const;

    // .Selection.cpp: one object.
    bool IsInConflict() const { return _placementBaseline.has_value(); }
    std::optional<PlacedTileInfo> TryResolveSelectableInfoAtCell(Vec3Int cell) const;
    static std::shared_ptr<TownTilePlacementSaveRecord> FindSaveRecord(const PlacedTileInfo& info);
    bool TrySelectAtCell(Vec3Int cell);
    void EnterSelectionMode();
    void PunchSelection();
    void SettleSelection();
    void ClearSelection();
    void PressWithSelection(const Press& press);
    bool IsCellOnSelectedObject(Vec3Int cell) const;
    bool CanPlaceSelection(Vec3Int origin, bool isFlipped) const;
    void ShowSelectionAt(Vec3Int origin);
    void UpdateDragPreview(Vec3Int target);
    void CommitDrag();
    void BringSelectionClearOfPanels();
    std::optional<Vec3Int> TryFindNearestValidOrigin() const;
    bool TryLiftSelection();
    bool TryPutDownSelection(Vec3Int origin, bool isFlipped);
    bool TryCommitMove(Vec3Int target);
    void EnterAdvancedConflictMode();
    bool CanRollbackPendingMove() const;
    void RollbackPendingMoveIfNeeded();
    bool IsPurchaseFirstInstallSelected() const;
    void HandleSelectionWorldUiConfirmClicked();
    void HandleSelectionWorldUiCancelClicked();

    // .Group.cpp: several.
    bool CanFireMultiSelectHold() const;
    void ArmMultiSelectHold(const Press& press);
    void FireMultiSelectHold();
    bool BeginMultiSelectCollectAt(Vec3Int cell);
    void HandleMultiSelectPick(Vec3Int cell);
    void FinalizeMultiSelectCollect();
    void PressWithGroup(Press press);
    void MoveGroupBy(Vec3Int delta);
    void ApplyGroupPreview();
    void SwitchFromGroupToSingleSelection(Vec3Int cell);
    void HandleMultiSelectWorldUiConfirmClicked();
    void HandleMultiSelectWorldUiCancelClicked();
    void EndMultiSelection();

    // .Package.cpp: a theme.
    void WarnIfPackageOverlaps() const;
    void MovePackageTo(Vec3Int anchorCell);
    void HandlePackageInstallClicked();
    void AbandonPackage();
    void EndPackageSession();

    // .Display.cpp: everything that is shown follows from the state.
    void ApplyEditModeVisualState();
    void RefreshHighlight();
    void PaintSelection();
    void PaintGroup();
    void PaintPackage();
    void RefreshGhosts();
    std::vector<LayerCell> FindBlockingObjects() const;
    void RefreshSelectionFocus();
    void RefreshWorldUi();
    void RefreshSelectionWorldUi();
    void RefreshMultiSelectWorldUi();
    void RefreshPackageWorldUi();
    void PlaceActionRow(TileObjectEditCell& row, Vec3Int origin, Vec2Int footprint, Vec2Int unflippedFootprint) const;

    Handle<TownPlacementSystem> _placementSystem;
    Handle<TownObjectVisualSystem> _visualSystem;
    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<TownCameraController> _townCameraController;
    Handle<TownEditWorldUISpawner> _worldUiSpawner;
    Handle<TownEditOverlay> _overlay;
    /// In screen pixels.
    float _dragThreshold = 8;

    bool _isEditMode = false;
    TileObjectLayer _activeEditLayer = TileObjectLayer::Object;
    /// A bought piece while it is first placed, which no cat takes meanwhile.
    Handle<TileObjectBehaviorController> _firstInstallObject;
    bool _isCameraInputLockedByDrag = false;
    int _notifiedSelectedTileObjectId = 0;
    bool _isNotifiedMultiSelectAvailable = true;

    std::optional<SelectedObject> _selection;
    /// Held exactly during a conflict: the selection is shown at a place or turn where it does not fit.
    std::optional<PlacementBaseline> _placementBaseline;
    std::optional<std::string> _purchaseFirstInstallInstanceId;
    PressSlot _selectionPress;
    PressSlot _conflictCancelPress;
    SpawnedWorldUi<TileObjectEditCell> _selectionWorldUi;

    /// Never beside a selection or a package.
    std::optional<TownMultiSelectionSession> _multiSelection;
    PressSlot _holdPress;
    double _holdStartTime = 0;
    PressSlot _sweepPress;
    PressSlot _groupPress;
    PressSlot _groupSwitchPress;
    SpawnedWorldUi<TileObjectEditCell> _multiSelectWorldUi;

    std::unique_ptr<TownPackagePlacementSession> _packageSession;
    bool _isEditModeOpenedForPackage = false;
    PressSlot _packagePress;
    SpawnedWorldUi<TileObjectPackageEditCell> _packageWorldUi;
};

}  // namespace qm
