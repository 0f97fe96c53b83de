#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/life/TutorialLevelSetup.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

bool HasFirstPuzzleStarted() {
    return GameLogic::TutorialProgress().IsFirstLaunchCorePlayStarted();
}

bool IsWaitingForFirstPuzzle() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save || save->HasCompletedTutorial(GameConstants::TutorialFirstLaunchIndex)) return false;
    const bool isOnTitle = UIManager::IsTopWindow(WindowIds::Title);
    return !isOnTitle && !HasFirstPuzzleStarted();
}

}  // namespace

void TownCameraController::FocusOn(ObjectRef target, float viewportY) {
    FocusOff();
    _focusTarget = target.Get();
    _focusViewportY = viewportY;
    if (_focusTarget) {
        _press.reset();
        _isViewOfPlayersMaking = false;
    }
    ApplyFocusPosition();
}

void TownCameraController::FocusOnWorldPosition(Vec2 worldPosition, float viewportY) {
    FocusOff();
    _staticFocusWorldPosition = worldPosition;
    _focusViewportY = viewportY;
    _isBoundsIgnoredUntilUserInput = true;
    _isViewOfPlayersMaking = false;
    _press.reset();
    ApplyFocusPosition();
}

void TownCameraController::FocusOnWorldPositionForSeconds(Vec2 worldPosition, Seconds hold, float viewportY) {
    FocusOnWorldPosition(worldPosition, viewportY);
    if (hold > 0) _autoFocusReleaseTime = Time::Now() + hold;
}

void TownCameraController::FocusOnTileObject(const Handle<TileObjectBehaviorController>& tileObject, float viewportY) {
    if (!tileObject) return;
    Vec3 center = tileObject->Object().Position();
    if (const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObject->TileObjectId())) {
        const Vec2Int size = TileObjectFootprintUtils::GetFootprintSize(row, tileObject->IsFlippedX());
        center = _tilemapSystem->GetFootprintCenterWorld(tileObject->OriginCell(), size);
    }
    FocusOnWorldPosition(center, viewportY);
}

void TownCameraController::FocusOff() {
    _focusTarget = nullptr;
    _staticFocusWorldPosition.reset();
    _suspendedFocus.reset();
    _autoFocusReleaseTime.reset();
}

void TownCameraController::FocusOffAndSetViewportY(float viewportY) {
    _focusViewportY = viewportY;
    if (_focusTarget) ApplyFocusPosition();
    FocusOff();
}

void TownCameraController::SuspendFocusFollow() {
    if (_suspendedFocus || !_focusTarget) return;
    const SuspendedFocus focus{_focusTarget, _focusViewportY};
    FocusOff();
    _suspendedFocus = focus;
}

void TownCameraController::ResumeFocusFollow() {
    const auto focus = std::exchange(_suspendedFocus, std::nullopt);
    if (focus && focus->Target) FocusOn(focus->Target, focus->ViewportY);
}

void TownCameraController::UpdateFocus() {
    if (_autoFocusReleaseTime && Time::Now() >= *_autoFocusReleaseTime) FocusOff();
    ApplyFocusPosition();
}

void TownCameraController::ApplyFocusPosition() {
    if (!IsFocusing()) return;
    const Vec2 point = _focusTarget ? Vec2(_focusTarget->Position()) : *_staticFocusWorldPosition;
    _targetPosition = point + Vec2(0, _targetOrthoSize * (2 * _focusViewportY - 1));
}

void TownCameraController::UpdateFirstLaunchTutorialLock() {
    _isFirstLaunchTutorialInputLocked = IsWaitingForFirstPuzzle();
    if (!_isFirstLaunchTutorialInputLocked) {
        const auto tangle = std::exchange(_firstLaunchTutorialFocusTarget, nullptr);
        if (tangle && tangle == _focusTarget && !HasFirstPuzzleStarted()) FocusOff();
        return;
    }
    SetOrthoSize(FirstLaunchTutorialOrthoSize, true);
    if (const auto tangle = TutorialLevelSetup::TutorialNatureTransform()) {
        _firstLaunchTutorialFocusTarget = tangle;
        FocusOn(tangle, FirstLaunchTutorialFocusViewportY);
    }
}

}  // namespace qm
