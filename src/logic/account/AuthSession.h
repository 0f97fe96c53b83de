#pragma once

#include <string>

#include "core/Event.h"
#include "framework/core/SceneServices.h"
#include "logic/account/AuthAccountLogic.h"

namespace qm {

QM_ENUM(AuthState, SignedOut, SignedIn);

/// Who is signed in, for the services that only follow the account and never change it.
class IAuthSession {
public:
    /// The one registered with `SceneServices`; none before the account has been set up.
    static Handle<IAuthSession> Find() { return SceneServices::TryGet<IAuthSession>(); }

    virtual ~IAuthSession() = default;

    Event<> OnSignInCompleted;
    Event<AuthState> OnStateChanged;

    virtual bool IsSignedIn() const = 0;
    /// Empty while nobody is signed in.
    virtual std::string UserId() const = 0;
    virtual AuthProviderType SignedInProvider() const = 0;
};

}  // namespace qm
