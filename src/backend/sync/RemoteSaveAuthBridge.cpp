/*
 * Connects sign-in to the cloud save: it gives the save manager and the social backends their view
 * of the current player, and gives the authentication manager its hooks for backup and deletion.
 * After the wiring, each completed sign-in asks for the server time, resolves the local save
 * against the cloud and then backs up, while the friend and invite states are refreshed alongside.
 */
#include "backend/sync/RemoteSaveAuthBridge.h"

#include <string>
#include <utility>

#include "app/auth/AuthManager.h"
#include "app/gates/AccountBanSession.h"
#include "app/gates/ServerTimeTamperUxHandler.h"
#include "app/social/SocialServerStateSync.h"
#include "app/time/ServerClockManager.h"
#include "backend/services/BackendProviders.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/account/AuthAccountLogic.h"
#include "ui/text/LanguageCodeUtil.h"

namespace qm {
namespace {

// Wiring twice would subscribe the sign-in handler twice, and each sign-in would then start two
// resolves and two backups.
ProcessState<bool> isWired;

/// Read from the save each time: a session is restored before the wiring, and a restore changes the owner after it.
bool MayBackUpAs(const std::string& uid) {
    // Only a definite mismatch of owners blocks a backup. With no save loaded or no uid there is
    // nothing to compare, and the answer is yes.
    const PlayerSaveData* save = FindCurrentSave();
    return !save || uid.empty() ||
           AuthAccountLogic::EvaluateOwnership(save->Meta().OwnerUid(), uid) != SaveOwnership::Mismatch;
}

// Reduces the outcome of the backup to the yes or no that the sign-out hook returns.
Task<bool> BackUpBeforeSignOutAsync(Handle<RemoteSaveManager> sync) {
    co_return IsBackedUp(co_await sync->RequestBackupAsync(BackupTrigger::PreSignOut));
}

// The order matters: a backup requested before the resolve could replace the cloud copy that the
// resolve has yet to look at.
Task<> ResolveAndBackupAsync() {
    if (!RemoteSaveManager::HasInstance()) co_return;
    const auto sync = RemoteSaveManager::Instance();
    if (!co_await sync->InitializeAsync()) {
        Log::Warning("[RemoteSaveAuthBridge] 로그인 직후 백엔드 초기화 실패 — 리졸브를 건너뜁니다.");
        co_return;
    }
    // A `Branch` decision ends the flow without a backup; any other goes on to the session's first
    // one.
    if (co_await sync->ResolveExplicitOptInAsync() == ResolveDecision::Branch) co_return;
    co_await sync->RequestBackupAsync(BackupTrigger::SessionStart);
}

void HandleSignInCompleted() {
    if (ServerClockManager::HasInstance()) ServerClockManager::Instance()->RequestSync(true);
    // None of these tasks is awaited, so the handler returns without their results, and they must
    // not rely on one another's order.
    ResolveAndBackupAsync().Forget();
    SocialServerStateSync::SyncFriendReceivedCountAsync().Forget();
    SocialServerStateSync::SyncInviteStateAsync().Forget();
}

}  // namespace

void RemoteSaveAuthBridge::Wire(Handle<AuthManager> auth, Handle<RemoteSaveManager> sync) {
    // The handles are tested before the flag is exchanged, so a call with a missing manager does
    // not use up the one wiring.
    if (!auth || !sync || std::exchange(*isWired, true)) return;

    // Asks for the uid at each call, so the providers follow a later sign-in or change of account
    // without being wired again.
    const auto userId = [auth] { return auth ? auth->UserId() : ""; };
    sync->ConfigureIdentity({.IsSignedInProvider = [auth] { return auth && auth->IsSignedIn(); },
                             .UserIdProvider = userId,
                             .DeviceIdProvider = AuthManager::DeviceId,
                             .DeviceNameProvider = AuthManager::DeviceName,
                             .IsOwnershipEligibleProvider = [userId] { return MayBackUpAs(userId()); }});
    InviteBackendProvider::ConfigureIdentity(userId);
    FriendBackendProvider::ConfigureIdentity(userId);
    MailBackendProvider::ConfigureIdentity(userId);
    PushTokenBackendProvider::ConfigureIdentity(userId);
    CouponBackendProvider::ConfigureIdentity(userId);

    const auto clock = ServerClockManager::Instance();
    sync->ConfigureLanguageProvider(LanguageCodeUtil::CurrentCode);
    sync->ConfigureTimeProvider([clock] { return clock->UtcNow(); });
    // The function itself is passed, not its present answer, so a ban that is found later still
    // counts.
    sync->ConfigureBanState(AccountBanSession::IsBanned);
    AccountBanSession::WireBackupDenialWatch(userId);
    ServerTimeTamperUxHandler::Wire(clock);
    clock->RequestSync(true);

    auth->PreSignOutBackupHook = [sync] { return BackUpBeforeSignOutAsync(sync); };
    auth->DeleteServerDataHook = [sync] { return sync->DeleteAllServerDataAsync(); };
    // Subscribed last, so that the handler finds the identity, clock and ban state already
    // configured.
    auth->OnSignInCompleted.Subscribe(HandleSignInCompleted);
}

}  // namespace qm
