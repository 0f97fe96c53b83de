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
#include "core/Log.h"
#include "ui/dialogs/AdTutorialWindow.h"
#include "ui/prompts/NativeShareGateway.h"
#include "ui/prompts/OfflineNoticePrompt.h"
#include "ui/stack/UIManager.h"

namespace qm {

void RegisterAppServiceHooks() {
    AdHooks& ads = AdManager::Hooks();
    ads.SetInputBlockCallback = [](bool isBlocked) {
        if (UIManager::HasInstance()) UIManager::Instance()->SetInputBlock(isBlocked);
    };
    ads.BackupAudioStatusCallback = [] { SoundManager::Instance()->BackupAudioStatus(); };
    ads.RestoreAudioStatusCallback = [] { SoundManager::Instance()->RestoreAudioStatus(); };
    ads.ReportNonFatalCallback = ReportNonFatal;
    ads.TryShowAdTutorialCallback = AdTutorialWindow::TryShowBeforeRewardedAd;
    ads.ShowOfflineNoticeCallback = AdOfflineNoticePrompt::OpenAsync;
    ads.ShouldSuppressAppOpenAdCallback = [] {
        return ServerClockManager::HasInstance() && ServerClockManager::Instance()->IsTampered();
    };
    NativeShareGateway::ShareHandler() = NativeShareBridge::Share;
}

Task<bool> EditorSafeInitializeAuthSessionTask::RunAsync() {
    try {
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

Task<bool> SyncSocialServerStateTask::RunAsync() {
    SocialServerStateSync::SyncFriendReceivedCountAsync().Forget();
    SocialServerStateSync::SyncInviteStateAsync().Forget();
    if (const auto session = IAuthSession::Find()) MailManager::Wire(session);
    MailManager::SyncSessionAsync().Forget();
    co_return true;
}

}  // namespace qm
