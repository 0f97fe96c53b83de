/*
 * Declares the Firebase form of `IAuthService`, which keeps no copy of the session: ID, email and
 * provider are read from the client's current user at each call. The client's state changes are
 * passed on through the inherited event.
 */
#pragma once

#include "app/auth/IAuthService.h"
#include "platform/cloud/Authentication.h"

namespace qm {

/// The session as the platform's authentication client keeps it, with that client's errors turned into results.
class FirebaseAuthService final : public IAuthService {
public:
    bool IsSignedIn() const override { return _auth && _auth->CurrentUser(); }
    std::string UserId() const override { return User().Uid; }
    std::string Email() const override { return User().Email; }
    AuthProviderType SignedInProvider() const override;

    Task<bool> InitializeAsync() override;
    Task<AuthSignInResult> SignInAsync(ProviderCredential credential) override;
    Task<AuthSignInResult> SignInAnonymouslyAsync() override;
    Task<AuthSignInResult> ReauthenticateAsync(ProviderCredential credential) override;
    Task<AuthSessionInvalidationReason> ValidateSessionAsync() override;
    Task<std::optional<DateTime>> GetServerTimeUtcAsync(bool forceRefresh) override;
    Task<std::optional<std::string>> GetIdTokenAsync(bool forceRefresh) override;
    Task<AuthDeleteResult> DeleteAccountAsync() override;
    void SignOut() override;

private:
    // Gives a default `AuthUser` when signed out, so the getters above need no check of their own.
    AuthUser User() const { return IsSignedIn() ? *_auth->CurrentUser() : AuthUser{}; }
    void HandleStateChanged() { OnAuthStateChanged.Raise(); }

    // Not owned. Null until `InitializeAsync` succeeds.
    IAuthentication* _auth = nullptr;
};

}  // namespace qm
