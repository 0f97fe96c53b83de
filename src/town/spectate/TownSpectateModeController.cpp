/*
 * Runs two kinds of watch, told apart by _mode. Begin locks the town's pointer input for both;
 * Update then waits for two taps in Main, and in Title moves to another cat whenever the screen
 * has been left untouched long enough. Every way out passes through End, which undoes what either
 * kind changed. Entering from the main screen and leaving by taps both wait for the window stack,
 * so each takes a new _spectateTransitionVersion and compares it afterwards. Times are unscaled,
 * so the game's time scale does not alter them.
 */
#include "town/spectate/TownSpectateModeController.h"

#include <algorithm>
#include <utility>

#include "app/ads/AdManager.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/input/TownPointerInputRouter.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {
namespace {

constexpr Color ToastTextColor = Color::FromBytes({17, 19, 26, 255});
/// No time or distance that a scene sets counts for less.
constexpr float SmallestSetting = 0.1f;

}  // namespace

QM_COMPONENT(TownSpectateModeController);

void TownSpectateModeController::Bind(Fields& fields) {
    fields.Required("_townCameraController", _townCameraController);
    fields.Required("_townPointerInputRouter", _townPointerInputRouter);
    fields.Required("_catLifecycleSystem", _catLifecycleSystem);
    // The two times and the tap distance are raised to SmallestSetting where they are used, not
    // here.
    fields.Value("_idleSecondsToSwitchCat", _idleSecondsToSwitchCat);
    fields.Value("_spectateOrthoSize", _spectateOrthoSize);
    fields.Value("_tapMoveThreshold", _tapMoveThreshold);
    fields.Value("_exitConfirmSeconds", _exitConfirmSeconds);
}

void TownSpectateModeController::OnEnable() {
    SceneServices::Register<ISpectateModeControl>(this);
}

void TownSpectateModeController::OnDisable() {
    SceneServices::Unregister<ISpectateModeControl>(this);
    // Cleared first, so that End sees no guide as up and leaves the message window alone.
    _exitConfirmExpireAtUnscaledTime = 0;
    Interrupt(false);
}

void TownSpectateModeController::OnApplicationPause(bool paused) {
    // Time spent away is not idling: without this, Title could switch cats at the moment of
    // return. A regained focus arrives here too.
    if (!paused) RefreshLastInputTime();
}

// The window that asks must still be the top one, so a request made after another window has
// opened, or during a transition, comes to nothing.
bool TownSpectateModeController::CanEnterFrom(std::string_view windowId) const {
    return !IsSpectateModeActive() && !_isTransitioning && UIManager::HasInstance() &&
           UIManager::Instance()->GetTopWindowId() == windowId && !Scenes::Find(SceneName::Arrow) &&
           !ModeEntry::IsStarting();
}

bool TownSpectateModeController::CanEnterSpectateMode() const {
    return CanEnterFrom(WindowIds::Main) && GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Spectate) &&
           GameLogic::TutorialProgress().IsTutorialCompleted(GameConstants::TutorialMainPlayButtonIndex);
}

void TownSpectateModeController::RequestEnterFromMainButton() {
    if (CanEnterSpectateMode()) EnterFromMainAsync().Forget();
}

Task<> TownSpectateModeController::EnterFromMainAsync() {
    const int version = ++_spectateTransitionVersion;
    _isTransitioning = true;
    // Taken before the stack is emptied, and kept for the whole watch until End runs it.
    _emptyScreenRepairHold = UIManager::Instance()->HoldEmptyScreenRepair();
    // The clear would drop what another mode's start asked for meanwhile.
    const ModeEntry::Start start = ModeEntry::TryStart();
    co_await UIManager::Instance()->Clear();
    // Interrupt has already run End and cleared _isTransitioning. That flag may belong to a newer
    // transition by now, so it is left alone.
    if (version != _spectateTransitionVersion) co_return;

    _isTransitioning = false;
    _townCameraController->FocusOff();
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    Begin(Mode::Main);
}

void TownSpectateModeController::RequestEnterFromTitleWindow() {
    // The focus comes last in the test because it moves the camera: a refused request must not.
    // With no cat to show, nothing has been changed yet.
    if (!CanEnterFrom(WindowIds::Title) || !TryFocusRandomOwnedCat()) return;
    _emptyScreenRepairHold = UIManager::Instance()->HoldEmptyScreenRepair();
    // Only Title stores a size, so only its end sets the zoom back; after Main the zoom stays
    // where the player left it.
    _cachedOrthoSizeBeforeSpectate = _townCameraController->CurrentOrthoSize();
    _townCameraController->SetOrthoSize(_spectateOrthoSize, false);
    Begin(Mode::Title);
}

void TownSpectateModeController::Begin(Mode mode) {
    _mode = mode;
    _townPointerInputRouter->SetExternalInputLocked(true);
    // In Main the player still moves the camera, while in Title it belongs to the cat focus.
    _townCameraController->SetExternalInputLocked(mode == Mode::Title);
    RefreshLastInputTime();
}

Task<> TownSpectateModeController::ExitSpectateModeAsync() {
    const int version = ++_spectateTransitionVersion;
    _isTransitioning = true;
    // The mode is off before the wait below, so Update reads no more taps, while _isTransitioning
    // keeps a new watch from starting until the main screen is back.
    End(true);
    const auto ui = UIManager::Instance();
    // The watch is no window, so the stack does not know that it ended: what it uncovers comes in its place, and the
    // rest of the burst that ended it reaches nothing there, nor the main screen's buttons once they are back.
    if (SceneObject* uncovered = ui->WorldView()) PressRule::Renew(*uncovered);
    if (ui->GetTopWindowId() != WindowIds::Main) co_await ui->Push(WindowIds::Main);
    if (version == _spectateTransitionVersion) _isTransitioning = false;
}

// Works at once, without waiting. The new version counts even while the mode is off: it stops an
// entry that is still waiting for the stack to clear.
void TownSpectateModeController::Interrupt(bool shouldFocusOff) {
    ++_spectateTransitionVersion;
    _isTransitioning = false;
    End(shouldFocusOff);
}

void TownSpectateModeController::End(bool shouldFocusOff) {
    // Also called with no mode on. What was remembered is swapped for its empty value, so a second
    // call neither shows the bubbles nor sets the zoom again.
    const Mode ended = std::exchange(_mode, Mode::Off);
    const auto formerSize = std::exchange(_cachedOrthoSizeBeforeSpectate, std::nullopt);
    // The expiry is 0 when no guide was shown, which is never later than now. A guide that has run
    // out is not dismissed, as the message window may be showing something else.
    const bool isGuideUp = Time::UnscaledNow() < std::exchange(_exitConfirmExpireAtUnscaledTime, 0);
    _focusedCatInstanceId.clear();
    _tapStart.reset();
    _emptyScreenRepairHold.Run();

    if (isGuideUp) SystemMessageWindow::DismissAsync().Forget();
    if (ended == Mode::Main) WorldBubbleBase::SetAllBubblesVisible(this, true);
    if (_townPointerInputRouter) _townPointerInputRouter->SetExternalInputLocked(false);
    if (!_townCameraController) return;
    if (shouldFocusOff) _townCameraController->FocusOff();
    _townCameraController->SetExternalInputLocked(false);
    if (formerSize) _townCameraController->SetOrthoSize(*formerSize, false);
}

void TownSpectateModeController::Update() {
    if (!IsSpectateModeActive()) return;
    // An ad break neither counts as idling nor lets a tap begun before it finish after it.
    if (AdManager::HasInstance() && AdManager::Instance()->IsAdBreakActive()) {
        _tapStart.reset();
        return RefreshLastInputTime();
    }
    if (_mode == Mode::Main) {
        if (DetectTap()) HandleTap();
    } else if (Input::TouchCount() > 0) {
        RefreshLastInputTime();
    } else if (Time::UnscaledNow() - _lastInputAtUnscaledTime >= std::max(_idleSecondsToSwitchCat, SmallestSetting)) {
        // If no cat can be focused, the next attempt still waits the full interval.
        TryFocusRandomOwnedCat();
        RefreshLastInputTime();
    }
}

bool TownSpectateModeController::TryFocusRandomOwnedCat() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return false;
    auto candidates = GameplayLogic::CatSpawn().CollectOwnedCatInstanceIds(*save);
    // An owned cat may not be spawned, or may be switched off, and then the camera has nothing to
    // follow.
    std::erase_if(candidates, [this](const std::string& id) {
        const auto cat = _catLifecycleSystem->TryGetSpawnedCat(id);
        return !cat || !cat->IsActiveAndEnabled();
    });
    // The current cat is left out only if another remains: with A, B and C, B is followed by A or
    // C, but a lone B is picked again.
    if (candidates.size() > 1) std::erase(candidates, _focusedCatInstanceId);
    if (candidates.empty()) return false;

    _focusedCatInstanceId = Random::Shared().Pick(candidates);
    _townCameraController->FocusOn(_catLifecycleSystem->TryGetSpawnedCat(_focusedCatInstanceId),
                                   GameConstants::TitleSpectateFocusViewportY);
    return true;
}

/// Only a finger that came down during the mode counts, so never the one that pressed its button, and only one whose
/// press the screen takes: a press that reaches nothing neither offers the way out nor takes it, at its lift either.
bool TownSpectateModeController::DetectTap() {
    // A second finger drops the tap for good: lifting it again does not revive the first one's.
    if (Input::TouchCount() != 1) {
        _tapStart.reset();
        return false;
    }
    const Touch& touch = Input::Touches().front();
    if (touch.Phase == TouchPhase::Began) {
        _tapStart.reset();
        if (PointerDispatch::TakesPress(touch)) _tapStart = touch;
    }
    const bool isStill =
        _tapStart && _tapStart->FingerId == touch.FingerId &&
        glm::distance(_tapStart->Position, touch.Position) < std::max(_tapMoveThreshold, SmallestSetting);
    // A finger that strays once is out, even if it returns: with a threshold of 8, moving 9 away
    // forgets the start. The lift clears it too, after isStill was worked out, so the tap itself
    // still counts.
    if (!isStill || !touch.IsDown()) _tapStart.reset();
    return isStill && touch.Phase == TouchPhase::Ended;
}

void TownSpectateModeController::HandleTap() {
    // With 3 seconds, a tap at 10 opens the window until 13: another at 12 leaves, while one at 13
    // shows the guide anew.
    if (Time::UnscaledNow() < _exitConfirmExpireAtUnscaledTime) return ExitSpectateModeAsync().Forget();

    const float seconds = std::max(_exitConfirmSeconds, SmallestSetting);
    _exitConfirmExpireAtUnscaledTime = Time::UnscaledNow() + seconds;
    const std::string guide = LocalizeRequired("TownSpectateModeController", "UI/Town/SpectateExitGuide");
    // With an empty text nothing is shown, yet the second tap still leaves.
    if (!guide.empty()) SystemMessageWindow::ShowMessageAsync(guide, ToastTextColor, seconds).Forget();
}

void TownSpectateModeController::RefreshLastInputTime() {
    _lastInputAtUnscaledTime = Time::UnscaledNow();
}

}  // namespace qm
