#pragma once

#include <string>

#include "logic/account/AuthSession.h"

namespace qm {

/// Whoever a test says is signed in, for the services that only follow the account.
struct StubAuthSession final : IAuthSession, Tracked {
    bool IsSignedIn() const override { return !Uid.empty(); }
    std::string UserId() const override { return Uid; }
    AuthProviderType SignedInProvider() const override { return AuthProviderType::Google; }

    /// Signs in as `uid`, or out with the empty text, telling the listeners as the sign-in manager does.
    void Become(std::string uid) {
        Uid = std::move(uid);
        OnStateChanged.Raise(IsSignedIn() ? AuthState::SignedIn : AuthState::SignedOut);
        if (IsSignedIn()) OnSignInCompleted.Raise();
    }

    std::string Uid;
};

}  // namespace qm
