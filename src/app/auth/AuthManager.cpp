/*
 * Brings the player's session up and watches over it. InitializeAsync either finds a live session,
 * which it checks in the background, or tries to win a lost one back by a silent quick login;
 * SignInAsync is the way in that the player chooses. Each successful path evaluates who owns the
 * save and then reports the state if it changed. The last provider, kept in the preferences, links
 * a sign-in to later quick logins, and a second key there limits the session-loss notice.
 */
#include "app/auth/AuthManager.h"

#include <algorithm>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Preferences.h"
#include "engine/tasks/Timeout.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/time/JwtReaders.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {

AuthProviderType AuthManager::SignedInProvider() const {
    const AuthProviderType current = _authService->SignedInProvider();
    // When the service names no provider, the one stored at the last successful sign-in stands in
    // for it.
    return current != AuthProviderType::None ? current : LastProvider();
}

std::string AuthManager::DeviceId() {
    return Ports::Get<IDevice>().Info().UniqueId;
}

std::string AuthManager::DeviceName() {
    return Ports::Get<IDevice>().Info().Model;
}

std::vector<AuthProviderType> AuthManager::SupportedProviders() {
    return AuthAccountLogic::GetSupportedProviders(Ports::Get<IDevice>().Info().Platform);
}

Task<bool> AuthManager::InitializeAsync() {
    if (_isInitialized) co_return true;
    if (!co_await _authService->InitializeAsync()) co_return false;
    _authService->OnAuthStateChanged.Subscribe(this, &AuthManager::RaiseStateChangedIfNeeded);
    // Set only after the service has started, so a failed start can be tried again, while a
    // successful one subscribes the handler just once.
    _isInitialized = true;

    const PlayerSaveData* save = FindCurrentSave();
    if (AuthAccountLogic::IsSessionLost(save && !save->Meta().OwnerUid().empty(), IsSignedIn())) {
        co_await HandleSessionLossAsync();
    } else if (IsSignedIn()) {
        EvaluateAndRaiseOwnership();
        // A working session re-arms the notice, so that a later loss is announced again.
        ClearSessionLossNotice();
        RaiseStateChangedIfNeeded();
        // Not awaited, so a slow validation does not hold up initialization; a bad result arrives
        // later through HandleInvalidationAsync.
        ValidateSessionInBackgroundAsync().Forget();
    }
    co_return true;
}

Task<AuthSignInResult> AuthManager::SignInAsync(AuthProviderType provider) {
    using enum AuthSignInResult;
    if (!co_await InitializeAsync()) co_return Failed;
    // Tested after initialization because the quick login in there may already have restored the
    // session.
    if (_isProcessing || IsSignedIn()) co_return AlreadySignedIn;
    if (std::ranges::count(SupportedProviders(), provider) == 0) co_return NotSupported;

    const ScopeGuard processing = BeginProcessing();
    const AuthCredentialResult identity = co_await FindProvider(provider)->GetCredentialAsync();
    if (identity.Status != Success) co_return identity.Status;
    if (const auto result = co_await _authService->SignInAsync(identity.Credential); result != Success)
        co_return result;

    // Stored only once the service has accepted the credential, so a cancelled or failed attempt
    // does not change which provider quick login uses.
    Preferences::SetInt(LastSignedInProviderPrefsKey, static_cast<int>(provider));
    ClearSessionLossNotice();
    EvaluateAndRaiseOwnership();
    RaiseStateChangedIfNeeded();
    OnSignInCompleted.Raise();
    co_return Success;
}

Task<bool> AuthManager::HasClaimAsync(std::string claimName, Seconds limit) {
    // The second round forces a fresh token, since a claim granted after the first token was
    // issued is not in it. The limit applies to each round: with 5 seconds, the two token waits
    // can take 10 in all. A token that is missing or cannot be read counts as having no claim.
    for (const bool forceRefresh : {false, true}) {
        const auto token = co_await WithTimeout(GetIdTokenAsync(forceRefresh), limit);
        if (token && JwtPayloadReader::TryReadBoolClaim(*token, claimName).value_or(false)) co_return true;
    }
    co_return false;
}

AuthProviderType AuthManager::LastProvider() {
    return static_cast<AuthProviderType>(Preferences::GetInt(LastSignedInProviderPrefsKey));
}

void AuthManager::ClearSessionLossNotice() {
    Preferences::DeleteKey(SessionLossNoticeShownPrefsKey);
}

IAuthCredentialProvider* AuthManager::FindProvider(AuthProviderType type) const {
    const auto found = std::ranges::find(_credentialProviders, type, &IAuthCredentialProvider::ProviderType);
    return found == _credentialProviders.end() ? nullptr : found->get();
}

ScopeGuard AuthManager::BeginProcessing() {
    _isProcessing = true;
    // The guard lowers the flag when it goes out of scope, so callers must keep it in a local
    // variable for as long as the work lasts.
    return ScopeGuard([this] { _isProcessing = false; });
}

void AuthManager::EvaluateAndRaiseOwnership() {
    PlayerSaveData* save = FindCurrentSave();
    // Without a save nothing is tagged and no ownership event is raised.
    if (!save) return Log::Error("[AuthManager] SaveDataController가 없어 소유권 판정을 건너뜁니다.");
    const SaveOwnership ownership = AuthAccountLogic::TagOrEvaluateOwnership(*save, UserId());
    // Another account's town keeps its owner's tag.
    if (ownership != SaveOwnership::Mismatch) NicknameFilterLogic::EnsureDisplayTag(*save, UserId());
    OnOwnershipEvaluated.Raise(ownership);
}

void AuthManager::RaiseStateChangedIfNeeded() {
    const AuthState state = State();
    // The new state is stored before the event goes out, so a listener that leads back here with
    // the same state does not raise it twice.
    if (std::exchange(_lastRaisedState, state) != state) OnStateChanged.Raise(state);
}

Task<> AuthManager::ValidateSessionInBackgroundAsync() {
    const auto reason = co_await _authService->ValidateSessionAsync();
    if (reason != AuthSessionInvalidationReason::None) co_await HandleInvalidationAsync(reason);
}

Task<> AuthManager::HandleInvalidationAsync(AuthSessionInvalidationReason reason) {
    const AuthInvalidationAction action = AuthAccountLogic::DecideInvalidationAction(reason);
    // A deferred verdict is only logged and the session goes on. After a quick login the same
    // holds if it recovered or failed for a passing reason; in the remaining cases the
    // invalidation is announced.
    if (action == AuthInvalidationAction::Defer) co_return Log::Info("[AuthManager] 세션 판정 보류(Defer): {}", reason);
    if (action == AuthInvalidationAction::AttemptQuickLogin) {
        const QuickLoginOutcome outcome = co_await TryQuickLoginAsync();
        if (outcome.IsRecovered) co_return Log::Info("[AuthManager] 퀵로그인 자동 복구 성공 — 무감 지속.");
        if (outcome.IsTransient) co_return Log::Info("[AuthManager] 퀵로그인 일시 실패 — Defer 격하: {}", reason);
    }
    OnSessionInvalidated.Raise(reason);
}

Task<> AuthManager::HandleSessionLossAsync() {
    if ((co_await TryQuickLoginAsync()).IsRecovered) {
        Log::Info("[AuthManager] 세션 소실 — 퀵로그인 자동 복구 성공.");
        ClearSessionLossNotice();
    } else if (!Preferences::GetBool(SessionLossNoticeShownPrefsKey)) {
        // Written before the event and kept in the preferences, so later launches stay quiet about
        // the loss until a session works again.
        Preferences::SetBool(SessionLossNoticeShownPrefsKey, true);
        OnSessionLostNotice.Raise();
    }
}

Task<AuthManager::QuickLoginOutcome> AuthManager::TryQuickLoginAsync() {
    IAuthCredentialProvider* provider = FindProvider(LastProvider());
    // Both flags stay false here, meaning neither recovered nor worth waiting for, so
    // HandleInvalidationAsync goes on to announce the invalidation.
    if (!provider) co_return {};
    const AuthCredentialResult identity = co_await provider->GetCredentialSilentlyAsync();
    if (identity.Status != AuthSignInResult::Success) co_return {.IsTransient = identity.IsTransient};

    // Read before signing in, because afterwards UserId reports the new session. A different uid
    // is only logged, and the login still counts as recovered.
    const std::string previousUid = UserId();
    const AuthSignInResult result = co_await _authService->SignInAsync(identity.Credential);
    if (result != AuthSignInResult::Success) {
        Log::Warning("[AuthManager] 퀵로그인 백엔드 로그인 실패({}) — Defer 격하.", result);
        // The provider did supply a credential, so a refusal at this step is treated as passing,
        // whatever the result was.
        co_return {.IsTransient = true};
    }
    if (!previousUid.empty() && previousUid != UserId()) {
        Log::Error("[AuthManager] 퀵로그인 uid 불일치 — 버그 의심. before={}, after={}", previousUid, UserId());
    }
    EvaluateAndRaiseOwnership();
    RaiseStateChangedIfNeeded();
    co_return {.IsRecovered = true};
}

}  // namespace qm
