/*
 * Decides which point the town camera looks at and when it lets go. A focus is either a followed
 * object or a fixed world point, and starting one clears the other through `FocusOff`.
 * `UpdateFocus` runs each frame: it first ends a focus whose time is up or whose target has
 * settled, then turns what is left into `_targetPosition`, towards which the controller eases. The
 * first-launch lock uses the same focus to hold the view on the tutorial's object until the first
 * puzzle starts.
 */
#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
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
    // Without a save there is nothing to wait for, so the camera is left unlocked.
    const PlayerSaveData* save = FindCurrentSave();
    if (!save || save->HasCompletedTutorial(GameConstants::TutorialFirstLaunchIndex)) return false;
    const bool isOnTitle = UIManager::IsTopWindow(WindowIds::Title);
    return !isOnTitle && !HasFirstPuzzleStarted();
}

/// How long what the camera follows stands still before a settling focus lets go, and how long it follows at most.
constexpr double SettledSeconds = 1.2;
// Counted from the call to `FocusOffOnceSettled`, so an object that never stops is let go after
// ten seconds.
constexpr double LongestSettlingSeconds = 10;
constexpr float CatStaysAtRestSeconds = 3;
/// Less than this in a frame is standing still, in world units.
constexpr float StillDistance = 0.002f;

/// A cat that pauses to get ready for where it goes, or on the way there, has not come to rest.
bool IsOnItsWay(const CatBehaviorController& cat) {
    using enum CatInteractionPhase;
    // The cat may stand still while it picks a target, so its position alone would make it look
    // settled.
    if (cat.CurrentState() == CatFsmState::Targeting) return true;
    const CatInteractionPhase phase = cat.CurrentInteractionPhase();
    return cat.CurrentState() == CatFsmState::Interaction && (phase == Preparing || phase == MovingToTarget);
}

}  // namespace

void TownCameraController::FocusOn(ObjectRef target, float viewportY) {
    // Clears the fixed point, both release timers and any suspended focus first. A null target
    // therefore amounts to a plain `FocusOff`, apart from the stored `viewportY`.
    FocusOff();
    _focusTarget = target.Get();
    _focusViewportY = viewportY;
    if (_focusTarget) {
        _lastFocusTarget = _focusTarget;
        // A drag under way is dropped, or it could break the new focus in the same frame.
        _press.reset();
        _isViewOfPlayersMaking = false;
    }
    ApplyFocusPosition();
}

void TownCameraController::FocusOnWorldPosition(Vec2 worldPosition, float viewportY) {
    FocusOff();
    _staticFocusWorldPosition = worldPosition;
    _focusViewportY = viewportY;
    // Keeps the view on a point near the town's edge even after the focus ends. A pan by the
    // player or a new framing brings the bounds back.
    _isBoundsIgnoredUntilUserInput = true;
    _isViewOfPlayersMaking = false;
    _press.reset();
    ApplyFocusPosition();
}

void TownCameraController::FocusOnWorldPositionForSeconds(Vec2 worldPosition, Seconds hold, float viewportY) {
    FocusOnWorldPosition(worldPosition, viewportY);
    // A hold of 0 or less sets no release time, so the focus stays until something else ends it.
    if (hold > 0) _autoFocusReleaseTime = Time::Now() + hold;
}

void TownCameraController::FocusOnTileObject(const Handle<TileObjectBehaviorController>& tileObject, float viewportY) {
    if (!tileObject) return;
    Vec3 center = tileObject->Object().Position();
    if (const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObject->TileObjectId())) {
        // The footprint depends on the flip, so the centre is worked out from the origin cell and
        // the flipped size. An object without a data row is focused at its own position.
        const Vec2Int size = TileObjectFootprintUtils::GetFootprintSize(row, tileObject->IsFlippedX());
        center = _tilemapSystem->GetFootprintCenterWorld(tileObject->OriginCell(), size);
    }
    FocusOnWorldPosition(center, viewportY);
}

void TownCameraController::FocusOff() {
    _focusTarget = nullptr;
    _staticFocusWorldPosition.reset();
    // Forgotten here too, so a focus set or ended during a suspension is not undone by a later
    // resume.
    _suspendedFocus.reset();
    _autoFocusReleaseTime.reset();
    _settlingRelease.reset();
}

void TownCameraController::FocusOffOnceSettled() {
    // A fixed point cannot come to rest, so that focus, or none at all, ends at once.
    if (!_focusTarget) return FocusOff();
    const double now = Time::Now();
    _settlingRelease = SettlingRelease{Vec2(_focusTarget->Position()), now, now + LongestSettlingSeconds};
}

void TownCameraController::FocusOffAndSetViewportY(float viewportY) {
    _focusViewportY = viewportY;
    // The target position is worked out once more with the new height before the focus goes, so
    // the view still eases to that place.
    if (_focusTarget) ApplyFocusPosition();
    FocusOff();
}

void TownCameraController::SuspendFocusFollow() {
    // A second suspension keeps what the first one stored.
    if (_suspendedFocus || !_focusTarget) return;
    const SuspendedFocus focus{_focusTarget, _focusViewportY};
    // `FocusOff` empties `_suspendedFocus`, so the copy taken above is stored after it, not
    // before.
    FocusOff();
    _suspendedFocus = focus;
}

void TownCameraController::ResumeFocusFollow() {
    // Taken out before `FocusOn`, which would clear it. A target that has become null is not
    // focused again.
    const auto focus = std::exchange(_suspendedFocus, std::nullopt);
    if (focus && focus->Target) FocusOn(focus->Target, focus->ViewportY);
}

void TownCameraController::UpdateFocus() {
    // Releases come before the position update, so a focus that ends in this frame no longer moves
    // the target.
    if (_autoFocusReleaseTime && Time::Now() >= *_autoFocusReleaseTime) FocusOff();
    if (_settlingRelease) UpdateSettlingRelease();
    ApplyFocusPosition();
}

void TownCameraController::UpdateSettlingRelease() {
    const double now = Time::Now();
    if (!_focusTarget) return FocusOff();
    const Vec2 seen(_focusTarget->Position());
    const auto cat = _focusTarget->GetComponent<CatBehaviorController>();
    // Distance is measured from the last recorded place, not from the previous frame, so slow
    // drift adds up: at 0.001 a frame, the third frame passes 0.002 and restarts the wait.
    if (glm::distance(seen, _settlingRelease->LastSeen) > StillDistance || (cat && IsOnItsWay(*cat))) {
        _settlingRelease->LastSeen = seen;
        _settlingRelease->StillSince = now;
    }
    // An object last seen moving at second 3 is let go at about 4.2, unless the deadline comes
    // first.
    if (now - _settlingRelease->StillSince < SettledSeconds && now < _settlingRelease->Deadline) return;
    // A cat stays a while where the view came to rest on it, so that it does not walk out of it at once.
    if (cat) cat->StayAWhile(CatStaysAtRestSeconds);
    FocusOff();
    // The view stays over it until the player moves it, even where the town's edge would push it off what it showed.
    _isBoundsIgnoredUntilUserInput = true;
}

void TownCameraController::ApplyFocusPosition() {
    if (!IsFocusing()) return;
    const Vec2 point = _focusTarget ? Vec2(_focusTarget->Position()) : *_staticFocusWorldPosition;
    // With a size of 8, a `viewportY` of 0.5 adds nothing, while 0.25 puts the camera 8 * -0.5 = 4
    // units below the point, which then shows higher up. The size being eased to is used, so the
    // offset is right once the zoom ends.
    _targetPosition = point + Vec2(0, _targetOrthoSize * (2 * _focusViewportY - 1));
}

void TownCameraController::UpdateFirstLaunchTutorialLock() {
    _isFirstLaunchTutorialInputLocked = IsWaitingForFirstPuzzle();
    if (!_isFirstLaunchTutorialInputLocked) {
        const auto tangle = std::exchange(_firstLaunchTutorialFocusTarget, nullptr);
        // Lets go just where the view is still on the tutorial's object. Once the puzzle has
        // started, the focus is left to whoever handles it next.
        if (tangle && tangle == _focusTarget && !HasFirstPuzzleStarted()) FocusOff();
        return;
    }
    // Repeated each frame while locked, so other zoom requests do not last. It comes before
    // `FocusOn`, whose offset depends on the size.
    SetOrthoSize(FirstLaunchTutorialOrthoSize, true);
    if (const auto tangle = TutorialLevelSetup::TutorialNatureTransform()) {
        _firstLaunchTutorialFocusTarget = tangle;
        FocusOn(tangle, FirstLaunchTutorialFocusViewportY);
    }
}

}  // namespace qm
