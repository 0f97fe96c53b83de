#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Error.h"
#include "core/Event.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(AuthErrorCode, Failure = 1, InvalidCredential = 4, UserDisabled = 5, RequiresRecentLogin = 9, UserNotFound = 14,
        InvalidUserToken = 17, UserTokenExpired = 18, NetworkRequestFailed = 19, UserMismatch = 22,
        WebContextCancelled = 56, Cancelled = 58);

class AuthError : public Error {
public:
    AuthError(AuthErrorCode code, const std::string& message) : Error(message), _code(code) {}

    std::string_view Kind() const override { return "AuthError"; }
    AuthErrorCode Code() const { return _code; }

private:
    AuthErrorCode _code;
};

namespace AuthProviderIds {
inline constexpr std::string_view Google = "google.com";
inline constexpr std::string_view Apple = "apple.com";
}  // namespace AuthProviderIds

/// A sign-in provider's word for who the player is.
struct AuthCredential {
    std::string ProviderId;
    std::string IdToken;
    std::string RawNonce;
    std::string AuthorizationCode;
};

struct AuthUser {
    std::string Uid;
    std::string Email;
    /// In the order in which they were linked.
    std::vector<std::string> ProviderIds;
};

/// The hosted authentication service. It keeps the signed-in user between runs. Tasks fail with `AuthError`, and those
/// that are about the current user do so when there is none.
class IAuthentication {
public:
    virtual ~IAuthentication() = default;

    /// Raised on the main thread when somebody has signed in or out.
    Event<> OnStateChanged;

    virtual std::optional<AuthUser> CurrentUser() const = 0;
    virtual Task<> SignInAsync(AuthCredential credential) = 0;
    virtual Task<> SignInAnonymouslyAsync() = 0;
    virtual void SignOut() = 0;

    virtual Task<> ReauthenticateAsync(AuthCredential credential) = 0;
    /// Asks the server whether the user's session still holds.
    virtual Task<> ReloadAsync() = 0;
    /// A JWT with "sub", "iat", "exp" and, where they apply, "banned" and "maintenanceBypass". It is reused until it
    /// nears its end, unless a fresh one is forced.
    virtual Task<std::string> GetIdTokenAsync(bool forceRefresh) = 0;
    /// Needs a recent sign-in, and signs out.
    virtual Task<> DeleteUserAsync() = 0;
};

}  // namespace qm
