/*
 * Turns two events of the save sync into dialogs, and the player's clicks into calls back on the
 * sync. A conflict found by a backup opens a confirm dialog, which leads to `ResolveConflict` or,
 * after a customer service change, to a restore. A choice between two saves opens the resolve
 * window, whose outcome completes the `TaskSource<bool>` that `AwaitBranchResolutionAsync` waits
 * on. The handlers share that source and the manager's handle, so `Wire` has to run before the
 * events are raised.
 */
#include "backend/sync/SaveConflictUxHandler.h"

#include <optional>
#include <string>

#include "app/boot/GameRestart.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Markup.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/backup/SaveResolveWindow.h"

namespace qm {
namespace {

struct State {
    Handle<RemoteSaveManager> Sync;
    /// The answer to the last choice between two saves.
    std::optional<TaskSource<bool>> BranchResolution;
};
ProcessState<State> state;

Task<> ShowResolveWindowAsync(SaveMetaDto serverMeta);

// Only the paths of the resolve window come here, after `HandleResolveRequired` has created the
// source; the conflict dialogs do not touch it.
void Answer(bool isResolved) {
    state->BranchResolution->SetResult(isResolved);
}

void ReportRestoreFailure(std::string_view phase, const std::exception& error) {
    Log::Error("[SaveConflictUxHandler] {} 중 예외가 발생했습니다.\n{}", phase, Describe(error));
    RemoteSaveManager::ReportNonFatal(error);
}

/// There is one confirm dialog, so a question waits for the one that is being asked.
Task<> WaitForTurnAsync() {
    return WaitUntil(
        [] { return UIManager::HasInstance() && UIManager::Instance()->GetTopWindowId() != WindowIds::Confirm; });
}

Task<Handle<ConfirmWindow>> OpenConfirmWindowAsync(std::string description) {
    co_await WaitForTurnAsync();
    const auto dialog = co_await ConfirmWindow::OpenAsync(std::move(description));
    if (!dialog) Log::Error("[SaveConflictUxHandler] ConfirmWindow 열기에 실패했습니다.");
    co_return dialog;
}

/// Ends as the notice opens.
Task<Handle<ConfirmWindow>> ShowNoticeAsync(std::string description) {
    const auto notice = co_await OpenConfirmWindowAsync(std::move(description));
    if (notice) notice->SetSingleConfirmMode(true);
    co_return notice;
}

/// `failed` is the notice for a copy that could not be read.
std::string WhyRestoreFailed(std::string_view failed = "UI/Backup/BackupFailed") {
    return Localize(state->Sync->IsRestoreBlockedBySchema() ? "UI/Backup/NeedAppUpdate" : failed);
}

/// Whether the server's copy was restored; none after an error, which has then been reported.
Task<std::optional<bool>> TryRestoreAsync(const char* phase) {
    // An exception becomes an empty result, so callers can tell an error from a restore that
    // returned false.
    try {
        co_return co_await state->Sync->RestoreFromServerAsync();
    } catch (const std::exception& error) {
        ReportRestoreFailure(phase, error);
    }
    co_return std::nullopt;
}

Task<> RestoreAfterCsAsync() {
    // Only a present `true` compares equal, so a refused restore and a reported error both lead to
    // the notice.
    if (co_await TryRestoreAsync("CS 강제 복원") == true) {
        GameRestart::RestartToBoot();
    } else {
        // Backups wait for a support team's copy that is not yet taken, and the player should know it.
        co_await ShowNoticeAsync(WhyRestoreFailed("UI/Backup/CsBackupFailed"));
    }
}

Task<> ShowCustomerServiceNoticeAsync() {
    const auto notice = co_await ShowNoticeAsync(Localize("UI/Backup/CsUpdated"));
    if (notice) notice->OnConfirmClicked.Subscribe(RestoreAfterCsAsync);
}

Task<> ShowOtherDeviceDialogAsync(SaveMetaDto serverMeta) {
    // Another device chose its name, so it is no more markup than a player's text is.
    const std::string device = Markup::Escape(serverMeta.LastBackupDeviceName);
    const std::string time = SaveResolveCell::FormatSavedAt(serverMeta.SavedAt, "");
    const auto dialog = co_await OpenConfirmWindowAsync(
        Localize("UI/Backup/ConflictOtherDevice", {{"DEVICE", device}, {"TIME", time}}));
    if (!dialog) co_return;
    dialog->OnConfirmClicked.Subscribe(dialog.Get(), [] {
        UIManager::Instance()->PopIfTop(WindowIds::Confirm).Forget();
        state->Sync->ResolveConflict(ConflictResolution::OverwriteWithLocal);
    });
    dialog->OnCancelClicked.Subscribe(dialog.Get(), [] { state->Sync->ResolveConflict(ConflictResolution::Cancel); });
}

// The choice stays unanswered here, so a waiting start-up goes on waiting until the reopened
// window settles it. If even the notice cannot open, the window is offered again at once.
Task<> ShowRestoreFailureAndReofferAsync(SaveMetaDto serverMeta) {
    const auto reoffer = [serverMeta] { ShowResolveWindowAsync(serverMeta).Forget(); };
    const auto notice = co_await ShowNoticeAsync(Localize("UI/Backup/BackupFailed"));
    notice ? notice->OnConfirmClicked.Subscribe(notice.Get(), reoffer) : reoffer();
}

Task<> ResolveWithServerAsync(SaveMetaDto serverMeta) {
    const std::optional<bool> isRestored = co_await TryRestoreAsync("서버 복원");
    if (!isRestored) {
        co_await ShowRestoreFailureAndReofferAsync(std::move(serverMeta));
    } else if (*isRestored) {
        // Asked first: the answer lets a waiting start-up run on.
        const bool isGameRunning = !GameRestart::IsBootSceneLoaded();
        Answer(true);
        if (isGameRunning) GameRestart::RestartToBoot();
    } else {
        // Here the restore returned false without an exception, so the choice ends unresolved
        // instead of being offered again. The answer is given once the notice is open, not when it
        // is dismissed.
        co_await ShowNoticeAsync(WhyRestoreFailed());
        Answer(false);
    }
}

void ResolveWithLocal() {
    state->Sync->AcceptLocalAfterResolve();
    Answer(true);
}

void ResolveWithCancel() {
    Log::Info("[SaveConflictUxHandler] 세이브 리졸브 취소 — 이번 세션 보류(다음 세션 재프롬프트).");
    Answer(false);
}

Task<> ShowResolveWindowAsync(SaveMetaDto serverMeta) {
    try {
        co_await WaitForTurnAsync();
        if (const auto window = co_await UIManager::Instance()->Push<SaveResolveWindow>(WindowIds::SaveResolve)) {
            window->SetServerMeta(serverMeta);
            // The lambda keeps its own copy of the metadata and the coroutine takes another as its
            // parameter, so neither depends on this frame, which ends before the player clicks.
            window->OnServerSelected.Subscribe(window.Get(),
                                               [serverMeta] { return ResolveWithServerAsync(serverMeta); });
            window->OnLocalSelected.Subscribe(ResolveWithLocal);
            window->OnCancelled.Subscribe(ResolveWithCancel);
            co_return;
        }
        Log::Error("[SaveConflictUxHandler] SaveResolveWindow 열기에 실패했습니다.");
    } catch (const std::exception& error) {
        ReportRestoreFailure("리졸브 창 표시", error);
    }
    // Reached when the window did not open or an exception was caught; without this answer a
    // caller awaiting the choice would never resume.
    Answer(false);
}

// This is no coroutine itself: the metadata is copied into the dialog's by-value parameter during
// the call, so the reference need not outlive the event.
Task<> HandleConflictDetected(ConflictKind kind, const SaveMetaDto& serverMeta) {
    return kind == ConflictKind::CustomerService ? ShowCustomerServiceNoticeAsync()
                                                 : ShowOtherDeviceDialogAsync(serverMeta);
}

void HandleResolveRequired(ResolveDecision decision, const SaveMetaDto& serverMeta) {
    if (decision != ResolveDecision::Branch) return;
    // A fresh source for each offer keeps an earlier answer from reaching a new waiter. It must
    // exist before the window is tried, since a failed opening answers too.
    state->BranchResolution.emplace();
    ShowResolveWindowAsync(serverMeta).Forget();
}

}  // namespace

void SaveConflictUxHandler::Wire(Handle<RemoteSaveManager> remoteSaveManager) {
    // The stored handle doubles as the mark that wiring is done, which keeps the handlers from
    // being subscribed twice; an empty manager leaves the way open for a later call.
    if (state->Sync || !remoteSaveManager) return;
    state->Sync = remoteSaveManager;
    remoteSaveManager->OnConflictDetected.Subscribe(HandleConflictDetected);
    remoteSaveManager->OnResolveRequired.Subscribe(HandleResolveRequired);
}

Task<bool> SaveConflictUxHandler::AwaitBranchResolutionAsync() {
    return state->BranchResolution ? state->BranchResolution->GetTask() : TaskFromResult(false);
}

}  // namespace qm
