/*
 * Takes a lost board from its failure show to either a revive or the way out. OnGameOver marks the
 * ending as running, plays the show, then offers the revive window or leaves. From there the
 * window's buttons lead on: a free or ad-paid revive ends in PerformRevive, which rebuilds the
 * board from the session that was kept, and declining ends in ExitGameOver, which forgets the
 * session and removes the screen. _reviveWindow is set only while an answer is awaited, and the
 * ad's callback relies on that.
 */
#include <algorithm>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdManager.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/tasks/Waits.h"
#include "events/winstreak/WinStreakLogic.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/ads/DailyFreeReviveLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowFeedbackController.h"
#include "town/camera/ITownCamera.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"
#include "ui/windows/puzzle/ReviveWindow.h"

namespace qm {
namespace {

constexpr float GameOverRewindWaitTimeoutSeconds = 5;

// Both directions count, since an arrow that hit something moves back before it rests. A handle
// whose arrow has gone counts as at rest.
bool IsAnimating(const Handle<ArrowCore>& arrow) {
    return arrow && (arrow->State() == ArrowState::Moving || arrow->State() == ArrowState::Rewinding);
}

}  // namespace

Task<> PlayArrowCoreWindow::OnGameOver() {
    // Marked below before the first wait, so a second loss reported during the show, or while the
    // revive window is open, is ignored until PerformRevive ends the sequence.
    if (_isEndingSequenceInProgress) co_return;
    const ArrowSessionRef session = Session();
    // Copied before the waits, so that the board that was lost is the one forgotten, whatever the
    // member holds by then.
    const std::string sessionKey = _sessionKey;
    const CancellationToken token = GetEffectVisualCancellationToken();
    SetEndingSequenceInProgress(true);
    if (IsLevelSession()) {
        _scene.GameController->RecordLevelFailure();
        const int catCount = static_cast<int>(CurrentSave().Cats().size());
        Analytics::Track(
            AnalyticsEvents::LevelFailed(ResolvePlayerLevel(), catCount, session->DifficultyIndex(), session->Seed()));
    }

    try {
        co_await NextFrame(token);
        co_await PlayFailurePresentationAsync(token);
    } catch (const CancelledError&) {
        // The screen has gone, but the lost board must still be forgotten.
    }
    // Only the session is dropped here. ExitGameOver would also try to remove the window and move
    // the town camera.
    if (token.IsCancelled()) co_return ForgetSession(sessionKey);
    if (!_scene.GameController || !_scene.GameController->ShouldOfferRevive()) co_return ExitGameOver();
    co_await ShowReviveWindowAsync();
}

Task<> PlayArrowCoreWindow::PlayFailurePresentationAsync(CancellationToken token) {
    // Other sessions let the arrows come to rest and show the plain failure text. Levels replay
    // the collision, run the final failure sequence and end with the floating text.
    if (!IsLevelSession()) {
        co_await WaitForGameOverRewindAsync(token);
        co_return co_await PlayLevelFailureEffectAsync();
    }
    const Handle<ArrowFeedbackController> feedback = _scene.Feedback;
    if (!feedback) co_return;
    if (feedback->LastFailedArrow()) co_await feedback->PlayCollisionFeedbackAsync(feedback->LastFailedArrow(), false);
    // The collision feedback takes no token, so a cancel during it is first noticed here, before
    // the labels are touched.
    token.ThrowIfCancelled();
    ResetEndingTextState();
    ResetEndingFailedTextState();
    co_await feedback->PlayFinalFailureSequenceAsync(token);
    token.ThrowIfCancelled();
    co_await PlayLevelFinalFailureTextAnimationAsync(token);
}

Task<> PlayArrowCoreWindow::WaitForGameOverRewindAsync(CancellationToken token) {
    // Holds its own handle to the controller, and a controller that has gone counts as still, so
    // the wait does not outlast the board.
    const auto isStill = [game = _scene.GameController] {
        return !game || std::ranges::none_of(game->SpawnedArrows(), IsAnimating);
    };
    // The limit keeps an arrow that does not settle from holding back the ending for more than 5
    // seconds.
    co_await EndsWithin(WaitUntil(isStill, token), GameOverRewindWaitTimeoutSeconds, token);
}

Task<> PlayArrowCoreWindow::ShowReviveWindowAsync() {
    if (_scene.LevelCat) _scene.LevelCat->PauseActions();
    _reviveWindow = co_await UIManager::Instance()->Push<ReviveWindow>(WindowIds::Revive);
    // Without the window nobody could answer, and the lost board would stay up with its ending
    // marked as running.
    if (!_reviveWindow) {
        Log::Error("[PlayArrowCoreWindow] ReviveWindow push failed.");
        co_return ExitGameOver();
    }
    // The handlers are connected and the right button chosen before the buttons are enabled at the
    // end, so no press comes too early.
    _reviveWindow->OnAddChanceClicked.Subscribe(this, &PlayArrowCoreWindow::HandleReviveAddChance);
    _reviveWindow->OnRewardedAddChanceClicked.Subscribe(this, &PlayArrowCoreWindow::HandleReviveRewardedAddChance);
    _reviveWindow->OnDoLaterClicked.Subscribe(this, &PlayArrowCoreWindow::HandleReviveDoLater);

    const PlayerSaveData& save = CurrentSave();
    const int level = ResolvePlayerLevel();
    const bool needsAd = DailyFreeReviveLogic::ShouldUseRewardedReviveButton(save, level, Clock::Now());
    _reviveWindow->SetUseRewardedReviveButton(needsAd);
    if (needsAd) Analytics::Track(AnalyticsEvents::AdOffer(level, std::string(EnumName(AdEntryPoint::CoreRevive))));
    // While the win streak is closed there is no streak to lose, even one that a hand-edited save holds.
    _reviveWindow->SetWinStreakActive(GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::WinStreak) &&
                                      GameLogic::WinStreak().GetState(save) == WinStreakState::Active);
    _reviveWindow->SetButtonsInteractable(true);
}

void PlayArrowCoreWindow::HandleReviveAddChance() {
    // The free revive is checked again at the press, as it may no longer be there since the window
    // opened. In that case nothing is revived: the button turns into the ad's, and the player
    // chooses again.
    if (DailyFreeReviveLogic::TryConsumeFreeRevive(CurrentSave(), ResolvePlayerLevel(), Clock::Now())) {
        PerformRevive();
    } else if (_reviveWindow) {
        _reviveWindow->SetUseRewardedReviveButton(true);
        _reviveWindow->SetButtonsInteractable(true);
    }
}

void PlayArrowCoreWindow::HandleReviveRewardedAddChance() {
    // Locked while the ad runs; a failed ad unlocks them again.
    _reviveWindow->SetButtonsInteractable(false);
    // The ad can outlive this window, so its callbacks hold a checked handle, not a bare pointer.
    const Handle self(this);
    const auto succeed = [self] {
        // The reward counts only while an answer is still awaited. PerformRevive clears the revive
        // window, so a second report would not revive twice.
        if (self && self->_reviveWindow) self->PerformRevive();
    };
    const auto fail = [self](AdFailure why) {
        if (self) self->HandleReviveRewardedAdFailed(why == AdFailure::NoAd);
    };
    AdManager::Instance()->ShowRewardAd(AdEntryPoint::CoreRevive, succeed, fail);
}

void PlayArrowCoreWindow::HandleReviveRewardedAdFailed(bool hadNoAd) {
    // The player may try again or decline. Only a lack of ads is explained with a message, but
    // either kind of failure asks for a new ad.
    if (_reviveWindow) _reviveWindow->SetButtonsInteractable(true);
    if (hadNoAd)
        SystemMessageWindow::ShowMessageAsync(Localize("UI/Revive/NoAd"), Colors::White, 2, true, {}, _reviveWindow)
            .Forget();
    AdManager::Instance()->RequestLoadRewardedAd();
}

void PlayArrowCoreWindow::HandleReviveDoLater() {
    // Disconnected first, so that no further press or late reward can revive a board that is being
    // given up.
    UnsubscribeReviveWindow();
    GameLogic::WinStreak().ResetStreak(CurrentSave());
    ExitGameOver();
}

void PlayArrowCoreWindow::PerformRevive() {
    // Lets go of the window before anything else, which makes this revive the only one that the
    // window can bring about.
    UnsubscribeReviveWindow();
    UIManager::Instance()->RemoveWindow(WindowIds::Revive).Forget();
    if (_scene.GameController) _scene.GameController->Revive();
    RebuildBoard();
    ResetEndingTextState();
    ResetEndingFailedTextState();
    // Resumes the level's cat, which was paused when the revive window was opened.
    RefreshLevelCatPreviewBySession();
    // The loss zoomed in on the middle, and on the first levels the player cannot zoom out again: the board comes
    // back at the size that it settled at when the level began.
    if (_scene.CameraController) _scene.CameraController->RefitBoard(true);
    ConfigureArrowCameraMode();
    ResetHintStateRuntime();
    if (_scene.Feedback) _scene.Feedback->ResetState();
    // From here on the next loss is handled again.
    SetEndingSequenceInProgress(false);
}

void PlayArrowCoreWindow::UnsubscribeReviveWindow() {
    if (!_reviveWindow) return;
    _reviveWindow->OnAddChanceClicked.Unsubscribe(this);
    _reviveWindow->OnRewardedAddChanceClicked.Unsubscribe(this);
    _reviveWindow->OnDoLaterClicked.Unsubscribe(this);
    _reviveWindow = nullptr;
}

// The grid comes first, then the arrows are set from the session. The cat intro also uses this to
// bring up the board that it had hidden.
void PlayArrowCoreWindow::RebuildBoard() {
    if (_scene.Board) _scene.Board->BuildGrid();
    if (_scene.GameController) _scene.GameController->RebuildFromSession(Session(), true);
}

void PlayArrowCoreWindow::ForgetSession(const std::string& sessionKey) {
    // An empty key stands for no session, so there is nothing to forget.
    if (sessionKey.empty()) return;
    ResultAdoption::ClearResultAdoptionCandidate(sessionKey);
    ArrowSessionManager::RemoveSession(sessionKey);
}

void PlayArrowCoreWindow::ExitGameOver() {
    // Done before the check for visibility in the next call, so the session is forgotten even if
    // the screen is already hidden.
    ForgetSession(_sessionKey);
    ExitGameOverKeepSession();
}

void PlayArrowCoreWindow::ExitGameOverKeepSession() {
    // A hidden screen has been left already; going on could take the town camera's focus from
    // whatever uses it now.
    if (!IsVisible()) return;
    const auto ui = UIManager::Instance();
    ui->RemoveWindow(WindowId()).Forget();
    const auto townCamera = SceneServices::TryGet<ITownCamera>();
    // The camera stays on its cat while the cat's own window is still in the stack below.
    if (townCamera && !ui->IsWindowInStack(WindowIds::CatFocus)) townCamera->FocusOff();
}

}  // namespace qm
