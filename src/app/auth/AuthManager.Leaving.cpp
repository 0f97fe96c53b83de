/*
 * Ends a session by signing out, by deleting the account or after an invalidation. All three ways
 * meet in ResetLocally, which wipes the local save and signs out of the service and the credential
 * providers. Sign-out first secures a backup unless the loss was accepted, and deletion clears the
 * server data before the account. The processing flag keeps sign-out and deletion from
 * overlapping.
 */
#include "app/auth/AuthManager.h"

#include "core/Log.h"
#include "data/savedata/SaveDataController.h"

namespace qm {

Task<bool> AuthManager::RequestBackupAsync() {
    // With no session or no hook the answer is false, which SignOutAsync treats just like a backup
    // that failed.
    return IsSignedIn() && PreSignOutBackupHook ? PreSignOutBackupHook() : TaskFromResult(false);
}

Task<AuthSignOutResult> AuthManager::SignOutAsync(bool isLossAccepted) {
    if (!IsSignedIn()) co_return AuthSignOutResult::NotSignedIn;
    if (_isProcessing) co_return AuthSignOutResult::BackupFailed;

    // Held across the awaits below and released on whichever co_return ends the coroutine.
    const ScopeGuard processing = BeginProcessing();
    if (!isLossAccepted && !co_await RequestBackupAsync()) co_return AuthSignOutResult::BackupFailed;
    ResetLocally();
    OnRestartRequired.Raise();
    co_return AuthSignOutResult::Success;
}

Task<AuthDeleteResult> AuthManager::DeleteAccountAsync() {
    if (!IsSignedIn()) co_return AuthDeleteResult::NotSignedIn;
    if (_isProcessing) co_return AuthDeleteResult::Failed;

    const ScopeGuard processing = BeginProcessing();
    // The data must go first: without the account, nobody has the right to delete it.
    co_await DeleteServerDataAsync();
    AuthDeleteResult result = co_await _authService->DeleteAccountAsync();
    // Only this result leads to a new login and a second attempt; the second attempt's result is
    // final.
    if (result == AuthDeleteResult::RequiresRecentLogin) result = co_await ReauthenticateAndRetryDeleteAsync();

    if (result == AuthDeleteResult::Success) {
        ResetLocally();
    } else if (!co_await RequestBackupAsync()) {
        Log::Warning("[AuthManager] The account stays, but its cloud save could not be put back yet.");
    }
    co_return result;
}

void AuthManager::ConfirmInvalidationReset() {
    ResetLocally();
    OnRestartRequired.Raise();
}

Task<> AuthManager::DeleteServerDataAsync() {
    if (!DeleteServerDataHook) {
        Log::Warning("[AuthManager] DeleteServerDataHook 미배선 — 서버 데이터 삭제를 건너뜁니다.");
    } else if (!co_await DeleteServerDataHook()) {
        Log::Warning("[AuthManager] 서버 데이터 삭제 실패 — 계정 삭제는 계속 진행합니다(잔존 문서는 운영 프루닝).");
    }
}

Task<AuthDeleteResult> AuthManager::ReauthenticateAndRetryDeleteAsync() {
    IAuthCredentialProvider* provider = FindProvider(SignedInProvider());
    if (!provider) co_return AuthDeleteResult::ReauthenticationFailed;
    const AuthCredentialResult identity = co_await provider->GetCredentialAsync();
    if (identity.Status == AuthSignInResult::Cancelled) co_return AuthDeleteResult::Cancelled;
    if (identity.Status != AuthSignInResult::Success ||
        co_await _authService->ReauthenticateAsync(identity.Credential) != AuthSignInResult::Success) {
        co_return AuthDeleteResult::ReauthenticationFailed;
    }
    co_return co_await _authService->DeleteAccountAsync();
}

void AuthManager::ResetLocally() {
    // The state event comes last, so its listeners find the save reset and the sign-outs already
    // requested.
    SaveDataController::Instance()->ResetData();
    _authService->SignOut();
    for (const auto& provider : _credentialProviders) provider->SignOut();
    RaiseStateChangedIfNeeded();
}

}  // namespace qm
