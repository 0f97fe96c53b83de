#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/Error.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(SignInStatus, SignInRequired = 4, InvalidAccount = 5, NetworkError = 7, InternalError = 8, DeveloperError = 10,
        Timeout = 15, Canceled = 16);

class SignInError : public Error {
public:
    explicit SignInError(SignInStatus status) : Error(std::string(EnumName(status))), _status(status) {}

    std::string_view Kind() const override { return "SignInError"; }
    SignInStatus Status() const { return _status; }

private:
    SignInStatus _status;
};

struct SignInConfiguration {
    std::string WebClientId;
    bool RequestEmail = false;
    bool RequestIdToken = false;
    bool UseGameSignIn = false;
};

struct SignInUser {
    std::string Email;
    /// For `AuthCredential`.
    std::string IdToken;
};

/// The device's account picker. Tasks fail with `SignInError`.
class IGoogleSignIn {
public:
    virtual ~IGoogleSignIn() = default;

    /// Must be set before signing in.
    std::optional<SignInConfiguration> Configuration;

    /// Lets the player choose an account.
    virtual Task<SignInUser> SignInAsync() = 0;
    /// Takes the account chosen before, without showing anything.
    virtual Task<SignInUser> SignInSilentlyAsync() = 0;
    /// Forgets the chosen account.
    virtual void SignOut() = 0;
};

}  // namespace qm
