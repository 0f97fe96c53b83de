/*
 * Plays the win streak steps that the player has not seen, over a scene loaded anew for each
 * showing. OnShow fills the texts and starts the load; once the scene's controller is found,
 * PlaySequenceAsync takes the queued steps out of the save, claims a completed reward and only
 * then animates. Pending steps keep the close buttons hidden until the hops end or the scene or
 * popup fails, while a confirmed reward removes the window itself. OnHide cancels the sequence
 * before it unloads the scene, since the running steps use the scene's controller.
 */
#include "events/winstreak/windows/WinStreakWindow.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "events/winstreak/WinStreakLogic.h"
#include "events/winstreak/scene/WinStreakSceneController.h"
#include "events/winstreak/windows/WinStreakRewardWindow.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {
namespace {

constexpr double TimeRefreshIntervalSeconds = 1;
constexpr const char* RewardSfxKey = "UI/sfx_ui_mission_complete";

WinStreakLogic& Streak() {
    return GameLogic::WinStreak();
}

// Accepts an empty handle, which the optional info button may be, and touches the object only when
// its own active flag differs.
void SetShown(const Handle<Button>& button, bool isShown) {
    if (button && button->Object().IsActiveSelf() != isShown) button->Object().SetActive(isShown);
}

}  // namespace

QM_COMPONENT(WinStreakWindow);

void WinStreakWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_rewardText", _rewardText);
    fields.Optional("_messageText", _messageText);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_closeButton2", _closeButton2);
    fields.Optional("_infoButton", _infoButton);
}

void WinStreakWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, &WinStreakWindow::Close);
    _closeButton2->OnClick.Subscribe(this, &WinStreakWindow::Close);
    if (_infoButton) _infoButton->OnClick.Subscribe(this, &WinStreakWindow::OpenGuide);
}

void WinStreakWindow::OnDestroy() {
    // After OnHide this does nothing, because the source has been taken out of its field by then.
    CancelSequence();
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_closeButton2) _closeButton2->OnClick.Unsubscribe(this);
    if (_infoButton) _infoButton->OnClick.Unsubscribe(this);
}

void WinStreakWindow::OnShow() {
    // The pond shows between the header and the message, so nothing below may show there.
    SetHidesWindowsBelow(true);
    if (_rewardText) _rewardText->SetText(WinStreakLogic::RewardText("  "));
    // Reads the pending queue, so it must come before LoadSceneAsync, which leads to the sequence
    // that empties the queue. Asked later, it could show the close button in the middle of the
    // hops.
    ConfigureCloseButtons();
    _nextTimeRefreshTime = 0;
    RefreshRemainingTime();
    LoadSceneAsync().Forget();
    if (FirstEntryGuide::TryConsume(GuideKey)) OpenGuide();
}

void WinStreakWindow::OnHide() {
    CancelSequence();
    UnloadScene();
    if (UIManager::HasInstance() && !UIManager::Instance()->IsWindowInStack(WindowIds::Main)) {
        Log::Warning("[WinStreakWindow] MainWindow missing after close. Restoring.");
        UIManager::Instance()->Push(WindowIds::Main, true, false).Forget();
    }
}

void WinStreakWindow::Update() {
    // Unscaled time keeps the countdown going when the game's time is slowed or stopped. A refresh
    // at 10.0 sets the next one to 11.0, and the frames before that return here.
    if (!IsVisible() || Time::UnscaledNow() < _nextTimeRefreshTime) return;
    RefreshRemainingTime();
}

// Pending steps hide the close and the info button, so the player cannot leave before they have
// played; without a save nothing counts as pending and both show. The second close button starts
// hidden in either case and is shown by PlayStepsAsync after hops that did not complete the
// streak.
void WinStreakWindow::ConfigureCloseButtons() {
    const PlayerSaveData* save = FindCurrentSave();
    const bool hasPendingSteps = save && !save->WinStreak().PendingAnimationQueue.empty();
    SetShown(_closeButton, !hasPendingSteps);
    SetShown(_infoButton, !hasPendingSteps);
    SetShown(_closeButton2, false);
}

void WinStreakWindow::RefreshRemainingTime() {
    // Set before the label is tested, so that a window without the label also comes here once a
    // second and not in each frame.
    _nextTimeRefreshTime = Time::UnscaledNow() + TimeRefreshIntervalSeconds;
    if (!_remainingTimeText) return;
    const PlayerSaveData* save = FindCurrentSave();
    _remainingTimeText->SetText(save ? TimeFormatUtil::FormatRemainingTime(Streak().GetActiveRemainingTime(*save))
                                     : std::string());
}

void WinStreakWindow::OpenGuide() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::Guide, GuideTemplate, true, false).Forget();
}

void WinStreakWindow::Close() {
    if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowId(), true).Forget();
}

// The pond.

Task<> WinStreakWindow::LoadSceneAsync() {
    // A pond that lands after the window has gone, or after it has gone and come back, is none of this showing's.
    const std::optional<Handle<Scene>> scene = co_await _scene.LoadAsync();
    // An empty optional is such an outdated load and ends silently. An optional that holds an
    // empty handle is a load that failed, and has to show a way out.
    if (!scene) co_return;
    if (!*scene) co_return FailScene("[WinStreakWindow] Failed to load WinStreak scene.");
    // Inactive objects are searched too, so a controller that the scene keeps switched off is
    // still found.
    _sceneController = (*scene)->FindComponent<WinStreakSceneController>(Inactive::Include);
    if (!_sceneController) co_return FailScene("[WinStreakWindow] WinStreakSceneController not found in scene.");
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayAmbient(AmbientSfxKey);
    PlaySequenceAsync().Forget();
}

void WinStreakWindow::FailScene(const char* warning) {
    Log::Warning("{}", warning);
    // The steps stay in the save for the next showing, and the player is not shut in meanwhile.
    SetShown(_closeButton, true);
}

void WinStreakWindow::UnloadScene() {
    if (SoundManager::HasInstance()) SoundManager::Instance()->StopAmbient();
    // Null when the window is hidden before the load has finished or after it has failed.
    // Otherwise the cleanup has to run while the controller's scene is still loaded.
    if (_sceneController) {
        _sceneController->Cleanup();
        _sceneController = nullptr;
    }
    _scene.Unload();
}

// The sequence.

void WinStreakWindow::CancelSequence() {
    // The field is emptied before Cancel is called, so code woken by the cancellation already
    // finds no sequence running.
    if (_sequenceCts) std::exchange(_sequenceCts, std::nullopt)->Cancel();
}

Task<> WinStreakWindow::PlaySequenceAsync() {
    CancelSequence();
    _sequenceCts.emplace();
    const CancellationToken token = _sequenceCts->Token();
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !_sceneController) co_return;

    // Read before the calls below, which are handed the save and may change it. It is the start
    // only when the queue is empty or its first step is below 1; a queue of 3, 4 starts at 2
    // instead. A negative streak counts as 0.
    const int streakBefore = std::max(save->WinStreak().CurrentStreak, 0);
    std::vector<int> queue = Streak().ConsumeAnimationQueue(*save);
    // The baby starts where it stood before the first win that it has not shown yet.
    const int startStreak = !queue.empty() && queue.front() >= 1 ? queue.front() - 1 : streakBefore;
    // Asked before the claim and kept, because the claim may change the answer while the steps
    // still have to end with the prize.
    const bool isCompleted = Streak().IsCompleted(*save);
    // Paid before anything plays, so that closing the window or quitting during the hops cannot lose it.
    if (isCompleted) Streak().TryClaimReward(*save);

    _sceneController->Setup(startStreak);
    // The message needs the whole queue, which the call below moves away.
    SetMessage(queue);
    try {
        co_await PlayStepsAsync(std::move(queue), isCompleted, token);
    } catch (const CancelledError&) {
        // Hiding the window ended it; what was taken from the save stays taken.
        co_return;
    }
    // The field may already hold the source of a later run. Comparing tokens keeps a run that ends
    // late from clearing its successor's source.
    if (_sequenceCts && _sequenceCts->Token() == token) _sequenceCts.reset();
}

Task<> WinStreakWindow::PlayStepsAsync(std::vector<int> queue, bool isCompleted, CancellationToken token) {
    // Noted before the move, after which the queue no longer tells whether there were steps.
    const bool hadSteps = !queue.empty();
    if (hadSteps) co_await _sceneController->PlayQueueAsync(std::move(queue), token);
    // Completion does not depend on hops: an empty queue with a completed streak goes straight to
    // the success animation and the popup. When there is neither, nothing needs showing, because
    // the first close button has been visible since OnShow.
    if (isCompleted) {
        co_await _sceneController->PlaySuccessAsync(token);
        co_await ShowRewardPopupAsync(token);
    } else if (hadSteps) {
        SetShown(_closeButton2, true);
    }
}

Task<> WinStreakWindow::ShowRewardPopupAsync(CancellationToken token) {
    PlaySfx(RewardSfxKey);
    const auto popup =
        (co_await UIManager::Instance()->Push(WindowIds::WinStreakReward, true, false)).As<WinStreakRewardWindow>();
    // The push is not given the token, so a cancellation during it is noticed only here.
    token.ThrowIfCancelled();
    if (!popup) {
        // A push that did not yield the expected window may still have left something under this
        // id.
        co_await UIManager::Instance()->RemoveWindow(WindowIds::WinStreakReward, true);
        // The prize is paid already; only its popup is lost, and the player must not be shut in with the pond.
        SetShown(_closeButton, true);
        co_return;
    }
    bool isConfirmed = false;
    // Kept in a local declared after isConfirmed, so that it is destroyed before the flag its
    // callback writes to, also when the wait throws.
    const auto confirmation = popup->OnConfirmClicked.Watch([&isConfirmed] { isConfirmed = true; });
    co_await WaitUntil([&isConfirmed] { return isConfirmed; }, token);
    popup->PlayCollectEffect();
    co_await UIManager::Instance()->RemoveWindow(WindowIds::WinStreakReward, true);
    // Not awaited, since hiding this window cancels the very sequence that this call belongs to.
    UIManager::Instance()->RemoveWindow(WindowId(), true).Forget();
}

// Completion outranks failure: a queue that holds both RequiredWinCount and FailedStep gets the
// complete message. A queue with neither gets the progress message, and an empty one the goal.
void WinStreakWindow::SetMessage(const std::vector<int>& queue) {
    if (!_messageText) return;
    const char* term = "UI/WinStreak/ProgressMessage";
    if (queue.empty()) {
        term = "UI/WinStreak/ChallengeGoal";
    } else if (std::ranges::count(queue, WinStreakLogic::RequiredWinCount) > 0) {
        term = "UI/WinStreak/CompleteMessage";
    } else if (std::ranges::count(queue, WinStreakLogic::FailedStep) > 0) {
        term = "UI/WinStreak/FailMessage";
    }
    _messageText->SetText(ScriptLocalization::Localize(term));
}

}  // namespace qm
