#pragma once

#include <optional>
#include <string>

#include "app/auth/AuthTypes.h"
#include "core/Event.h"
#include "core/async/Task.h"
#include "core/time/DateTime.h"

namespace qm {

/// Exchanges a provider's credential for a session with the cloud. An expected failure is a result, never an error.
class IAuthService : public Shared {
public:
    Event<> OnAuthStateChanged;

    virtual bool IsSignedIn() const = 0;
    virtual std::string UserId() const = 0;
    virtual std::string Email() const = 0;
    virtual AuthProviderType SignedInProvider() const = 0;

    virtual Task<bool> InitializeAsync() = 0;
    virtual Task<AuthSignInResult> SignInAsync(ProviderCredential credential) = 0;
    virtual Task<AuthSignInResult> SignInAnonymouslyAsync() = 0;
    virtual Task<AuthSignInResult> ReauthenticateAsync(ProviderCredential credential) = 0;
    /// `None` while the session holds.
    virtual Task<AuthSessionInvalidationReason> ValidateSessionAsync() = 0;
    /// When the server issued the ID token.
    virtual Task<std::optional<DateTime>> GetServerTimeUtcAsync(bool forceRefresh) = 0;
    virtual Task<std::optional<std::string>> GetIdTokenAsync(bool forceRefresh) = 0;
    virtual Task<AuthDeleteResult> DeleteAccountAsync() = 0;
    virtual void SignOut() = 0;
};

}  // namespace qm
