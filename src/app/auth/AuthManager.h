#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/auth/CredentialProviders.h"
#include "app/auth/FirebaseAuthService.h"
#include "framework/core/MonoSingleton.h"
#include "logic/account/AuthSession.h"

namespace qm {

/// The game's one account session: it signs the player in and out, ties the save to the account, and restores and
/// checks the session at start-up. It outlasts a restart of the game.
class AuthManager final : public MonoSingleton<AuthManager>, public IAuthSession {
public:
    static constexpr std::string_view LastSignedInProviderPrefsKey = "Quiltmoor_LastSignedInProvider";
    static constexpr std::string_view SessionLossNoticeShownPrefsKey = "Quiltmoor_SessionLossNoticeShown";

    Event<SaveOwnership> OnOwnershipEvaluated;
    /// The session has ended from outside. Tell the player, then call `ConfirmInvalidationReset`.
    Event<AuthSessionInvalidationReason> OnSessionInvalidated;
    /// The save belongs to an account whose session could not be restored. Raised once for each loss.
    Event<> OnSessionLostNotice;
    Event<> OnRestartRequired;

    /// Gives whether the cloud now holds the save.
    std::function<Task<bool>()> PreSignOutBackupHook;
    std::function<Task<bool>()> DeleteServerDataHook;

    AuthState State() const { return IsSignedIn() ? AuthState::SignedIn : AuthState::SignedOut; }
    bool IsSignedIn() const override { return _authService->IsSignedIn(); }
    std::string UserId() const override { return _authService->UserId(); }
    std::string Email() const { return _authService->Email(); }
    /// Once signed out, the one that was used last.
    AuthProviderType SignedInProvider() const override;
    std::string DisplayTag() const { return AuthAccountLogic::BuildDisplayTag(UserId()); }
    static std::string DeviceId();
    static std::string DeviceName();
    static std::vector<AuthProviderType> SupportedProviders();

    /// Once it has succeeded, further calls do nothing.
    Task<bool> InitializeAsync();
    Task<AuthSignInResult> SignInAsync(AuthProviderType provider);
    Task<std::optional<std::string>> GetIdTokenAsync(bool forceRefresh) {
        return _authService->GetIdTokenAsync(forceRefresh);
    }
    Task<std::optional<DateTime>> GetServerTimeUtcAsync(bool forceRefresh) {
        return _authService->GetServerTimeUtcAsync(forceRefresh);
    }
    /// Whether the ID token, or else a fresh one, grants the claim. Throws when either takes longer than `limit`.
    Task<bool> HasClaimAsync(std::string claimName, Seconds limit);
    Task<bool> RequestBackupAsync();

    // Each of these wipes the local save when it succeeds.

    /// Unless the loss is accepted, the backup must succeed first. Restarts the game.
    Task<AuthSignOutResult> SignOutAsync(bool isLossAccepted);
    /// Leaves the restart to `ConfirmInvalidationReset`, so that the player can be told first.
    Task<AuthDeleteResult> DeleteAccountAsync();
    void ConfirmInvalidationReset();

private:
    struct QuickLoginOutcome {
        bool IsRecovered = false;
        bool IsTransient = false;
    };

    void OnAwake() override { SceneServices::Register<IAuthSession>(this); }

    static AuthProviderType LastProvider();
    static void ClearSessionLossNotice();
    IAuthCredentialProvider* FindProvider(AuthProviderType type) const;
    ScopeGuard BeginProcessing();
    void EvaluateAndRaiseOwnership();
    void RaiseStateChangedIfNeeded();
    Task<> ValidateSessionInBackgroundAsync();
    Task<> HandleInvalidationAsync(AuthSessionInvalidationReason reason);
    Task<> HandleSessionLossAsync();
    Task<QuickLoginOutcome> TryQuickLoginAsync();

    Task<> DeleteServerDataAsync();
    Task<AuthDeleteResult> ReauthenticateAndRetryDeleteAsync();
    void ResetLocally();

    std::shared_ptr<IAuthService> _authService = std::make_shared<FirebaseAuthService>();
    std::vector<std::shared_ptr<IAuthCredentialProvider>> _credentialProviders{
        std::make_shared<AppleCredentialProvider>(), std::make_shared<GoogleCredentialProvider>()};
    bool _isInitialized = false;
    /// A sign-in, a sign-out or a deletion is under way.
    bool _isProcessing = false;
    AuthState _lastRaisedState = AuthState::SignedOut;
};

}  // namespace qm
