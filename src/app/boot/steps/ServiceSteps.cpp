/*
 * Connects the game to the account, the cloud save, ads, sharing and the social server. Nothing
 * here ends the boot over a network failure: the account and save steps log it and answer true,
 * and the social syncs run on by themselves. The account step belongs before the save step, which
 * does its cloud work only for a signed-in player.
 */
#include "app/boot/steps/ServiceSteps.h"

#include "app/ads/AdManager.h"
#include "app/auth/AuthManager.h"
#include "app/auth/AuthSessionUxHandler.h"
#include "app/boot/steps/PlatformSteps.h"
#include "app/social/MailManager.h"
#include "app/social/NativeShareBridge.h"
#include "app/social/SocialServerStateSync.h"
#include "app/sound/SoundManager.h"
#include "app/time/ServerClockManager.h"
#include "backend/sync/RemoteSaveAuthBridge.h"
#include "backend/sync/RemoteSaveManager.h"
#include "backend/sync/SaveConflictUxHandler.h"
#include "core/Log.h"
#include "engine/tasks/Timeout.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/dialogs/AdTutorialWindow.h"
#include "ui/prompts/NativeShareGateway.h"
#include "ui/prompts/OfflineNoticePrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/result/LevelClearRewards.h"

namespace qm {
namespace {

// Applies to each wait by itself: a slow resolve and a slow backup may take nearly 10 + 10 = 20
// seconds together, besides any time the player spends on a conflict.
constexpr Seconds BootNetworkTimeout{10};

// Settles which save to play on, then backs it up. An expired wait throws out of here and is
// handled by SessionStartResolveBackupTask.
Task<> ResolveAndBackUpAsync() {
    const auto auth = AuthManager::Instance();
    const auto remote = RemoteSaveManager::Instance();
    // Both are wired ahead of the early returns, so a player who is signed out or offline now
    // still has the handlers for the rest of the session.
    RemoteSaveAuthBridge::Wire(auth, remote);
    SaveConflictUxHandler::Wire(remote);

    if (!auth || !auth->IsSignedIn()) co_return;
    if (!Ports::Get<IDevice>().IsOnline()) {
        co_return Log::Info("[Boot] 오프라인 상태 — 세이브 리졸브/백업을 이번 세션에서 건너뜁니다.");
    }
    if (!co_await remote->InitializeAsync()) {
        co_return Log::Warning(
            "[Boot] 원격 세이브 백엔드 초기화에 실패하여 건너뜁니다. 이 세션에서는 백업/리더보드 write가 "
            "비활성화됩니다.");
    }
    // Resolving comes before the backup, which could otherwise write this device's save over a
    // cloud copy not yet compared with it.
    const ResolveDecision decision = co_await WithTimeout(remote->ResolveAsync(), BootNetworkTimeout);
    // The choice between two saves has no time limit, since the player makes it. If it ends
    // unsettled, no backup is made and the cloud copy stays as it is.
    if (decision == ResolveDecision::Branch && !co_await SaveConflictUxHandler::AwaitBranchResolutionAsync()) co_return;
    co_await WithTimeout(remote->RequestBackupAsync(BackupTrigger::SessionStart), BootNetworkTimeout);
}

}  // namespace

// Runs again on each boot that sets up the rules; the hooks are plain assignments, so the new ones
// replace the old.
void RegisterAppServiceHooks() {
    AdHooks& ads = AdManager::Hooks();
    ads.SetInputBlockCallback = [](bool isBlocked) {
        // Looks for the manager at each call, because an ad may report back when the UI is not
        // there.
        if (UIManager::HasInstance()) UIManager::Instance()->SetInputBlock(isBlocked);
    };
    // An ad may end while the game quits, after the sound has gone.
    ads.BackupAudioStatusCallback = [] {
        if (SoundManager::HasInstance()) SoundManager::Instance()->BackupAudioStatus();
    };
    ads.RestoreAudioStatusCallback = [] {
        if (SoundManager::HasInstance()) SoundManager::Instance()->RestoreAudioStatus();
    };
    ads.ReportNonFatalCallback = ReportNonFatal;
    ads.TryShowAdTutorialCallback = AdTutorialWindow::TryShowBeforeRewardedAd;
    ads.ShowOfflineNoticeCallback = AdOfflineNoticePrompt::OpenAsync;
    // Holds app-open ads back while the clock counts as tampered with. Before a clock manager
    // exists, nothing is held back.
    ads.ShouldSuppressAppOpenAdCallback = [] {
        return ServerClockManager::HasInstance() && ServerClockManager::Instance()->IsTampered();
    };
    NativeShareGateway::ShareHandler() = NativeShareBridge::Share;
}

Task<bool> EditorSafeInitializeAuthSessionTask::RunAsync() {
    try {
        // Wired before the session starts, so that what happens during the start is already
        // handled.
        AuthSessionUxHandler::Wire(AuthManager::Instance());
        if (!co_await AuthManager::Instance()->InitializeAsync()) {
            Log::Warning(
                "[Boot] Auth 세션 초기화에 실패하여 건너뜁니다. 이 세션에서는 계정 기능이 비활성화됩니다. (Firebase "
                "구성 파일 미배치 등)");
        }
    } catch (const std::exception& error) {
        Log::Warning(
            "[Boot] Auth 세션 초기화 중 예외가 발생하여 건너뜁니다. 이 세션에서는 계정 기능이 비활성화됩니다.\n{}",
            error.what());
    }
    co_return true;
}

Task<bool> SessionStartResolveBackupTask::RunAsync() {
    // Whatever way the cloud work ends, by success, early return, timeout or error, control goes
    // on to the payment below.
    try {
        co_await ResolveAndBackUpAsync();
    } catch (const TimeoutError&) {
        Log::Warning(
            "[Boot] 세이브 리졸브/백업이 시간 내 완료되지 않아 건너뜁니다(네트워크 불안정). 재연결 시 후속 트리거에서 "
            "백업됩니다.");
    } catch (const std::exception& error) {
        Log::Warning(
            "[Boot] 세션 시작 리졸브/백업 중 예외가 발생하여 건너뜁니다. 이 세션에서는 백업이 비활성화됩니다.\n{}",
            error.what());
    }
    // A level that the last session cleared and left unpaid, as a quit over its result card does, is paid once the
    // save to play on is settled: a copy taken from the cloud may hold one of its own.
    LevelClearRewards::PayUnpaidLevelClear();
    co_return true;
}

Task<bool> SyncSocialServerStateTask::RunAsync() {
    // None of the syncs is awaited, so their results may arrive after later steps have run, and
    // code that shows them cannot count on them at the end of this step.
    SocialServerStateSync::SyncFriendReceivedCountAsync().Forget();
    SocialServerStateSync::SyncInviteStateAsync().Forget();
    // Mail gets its session before its first sync starts; without a session that sync is still
    // requested.
    if (const auto session = IAuthSession::Find()) MailManager::Wire(session);
    MailManager::SyncSessionAsync().Forget();
    co_return true;
}

}  // namespace qm
