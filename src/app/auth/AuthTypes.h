#pragma once

#include <string>

#include "core/Enum.h"
#include "logic/account/AuthAccountLogic.h"

namespace qm {

QM_ENUM(AuthSignInResult, Success, Cancelled, Failed, NotSupported, AlreadySignedIn);
QM_ENUM(AuthSignOutResult, Success, BackupFailed, NotSignedIn);
QM_ENUM(AuthDeleteResult, Success, Cancelled, ReauthenticationFailed, Failed, NotSignedIn, RequiresRecentLogin);

/// A sign-in platform's word for who the player is.
struct ProviderCredential {
    AuthProviderType Provider = AuthProviderType::None;
    std::string IdToken{};
    /// Apple only, as is the code.
    std::string RawNonce{};
    std::string AuthorizationCode{};
    std::string AccessToken{};
};

struct AuthCredentialResult {
    static AuthCredentialResult Success(ProviderCredential credential) {
        return {AuthSignInResult::Success, std::move(credential), false};
    }
    static AuthCredentialResult Fail(AuthSignInResult status, bool isTransient = false) {
        return {status, {}, isTransient};
    }

    AuthSignInResult Status = AuthSignInResult::Failed;
    ProviderCredential Credential;
    /// The failure may pass on a later attempt.
    bool IsTransient = false;
};

}  // namespace qm
