/*
 * Runs what happens when the resell window is entered or a reward arrives: pending placements
 * first, then the tutorial's marker and camera move, then the first-entry guide. The steps are
 * awaited in turn, and a flag keeps a second run from starting meanwhile. The marker can also be
 * refreshed or cleared on its own, since its state is worked out afresh from the save, the
 * tutorial and the selection.
 */
#include "ui/windows/peddler/PeddlerResellModeWindow.h"
#include "data/savedata/PlayerSaveData.h"
#include "framework/core/SceneServices.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/camera/ITownCamera.h"
#include "town/placement/ITownPlacement.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

namespace qm {
namespace {

constexpr Vec2 TutorialFramingSize{3, 3};
constexpr float TutorialFramingMargin = 1.5f;
constexpr Seconds TutorialFramingTimeout = 2;

}  // namespace

void PeddlerResellModeWindow::HandlePendingRewardAdded() {
    if (IsVisible()) RunEntryPlacementAndTutorialGuideAsync().Forget();
}

Task<> PeddlerResellModeWindow::RunEntryPlacementAndTutorialGuideAsync() {
    if (_isProcessingEntryPlacement || !UIManager::HasInstance() ||
        UIManager::Instance()->GetTopWindowId() != WindowId())
        co_return;
    // Set before the first await, so a reward that arrives during placement finds it true and
    // returns without being queued. The guard resets it however the coroutine ends.
    _isProcessingEntryPlacement = true;
    const ScopeGuard done([this] { _isProcessingEntryPlacement = false; });
    // Goes first because its result tells the tutorial step whether to leave the camera alone.
    const bool didFocusPlacement = co_await PendingTileObjectInstall::RunAsync(Handle<UIWindow>(this));
    co_await ProcessResellTutorialGuideAsync(didFocusPlacement);
    co_await TownFacilityEntry::TryPushPeddlerFirstEntryGuideAsync();
}

Task<> PeddlerResellModeWindow::ProcessResellTutorialGuideAsync(bool didFocusPlacement) {
    RefreshTutorialTargetMarker();
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (!_spawnedTutorialTargetMarker || didFocusPlacement || _hasFocusedTutorialTarget || !camera) co_return;
    // Set before the await, so another call during the camera move cannot start a second one.
    _hasFocusedTutorialTarget = true;
    // Undoes the offset added when the marker was placed: for a cell at (10, 4) and an offset of
    // (0, 2), the marker stands at (10, 6) and the camera frames (10, 4).
    const Vec3 target = _spawnedTutorialTargetMarker->Position() - _tutorialTargetMarkerOffset;
    // Must stay a named local: it lasts until the framing ends, where a temporary would be gone
    // before the await.
    const ScopeGuard aside = StepAsideFor(Handle<UIWindow>(this), camera);
    co_await camera->FrameWorldAreaAsync(Vec2(target), TutorialFramingSize, TutorialFramingMargin,
                                         TutorialFramingTimeout);
}

void PeddlerResellModeWindow::RefreshTutorialTargetMarker() {
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = SceneServices::TryGet<ITownPlacement>();
    // A target found here implies that placement is not null, which the positioning below relies
    // on.
    const Placement* target =
        IsVisible() && GameLogic::TutorialProgress().IsPeddlerResellTutorialActive() && save && placement
            ? FindTutorialTarget(save->PlacedTiles())
            : nullptr;
    // Selecting the target itself removes the marker; selecting another piece leaves it.
    if (!target || (_selectedInstanceId && *_selectedInstanceId == target->InstanceId))
        return ClearTutorialTargetMarker();
    if (!_spawnedTutorialTargetMarker) {
        if (!_tutorialTargetMarkerPrefab) return;
        const auto worldUi = TownWorldUiSystem::FindOrCreateInstance();
        const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
        _spawnedTutorialTargetMarker = root ? _tutorialTargetMarkerPrefab->Instantiate(ObjectRef(root))
                                            : _tutorialTargetMarkerPrefab->Instantiate();
        if (!_spawnedTutorialTargetMarker) return;
        _spawnedTutorialTargetMarker->SetName("PeddlerResellTutorialTargetMarker");
    }
    // Runs for a reused marker too, so it follows when the target changes.
    _spawnedTutorialTargetMarker->SetPosition(placement->CellToWorld({target->CellX, target->CellY, 0}) +
                                              _tutorialTargetMarkerOffset);
    if (!_spawnedTutorialTargetMarker->IsActiveSelf()) _spawnedTutorialTargetMarker->SetActive(true);
}

void PeddlerResellModeWindow::ClearTutorialTargetMarker() {
    if (_spawnedTutorialTargetMarker) DestroyObject(*_spawnedTutorialTargetMarker);
    // Emptying the handle lets the next refresh spawn a new marker.
    _spawnedTutorialTargetMarker = nullptr;
}

}  // namespace qm
