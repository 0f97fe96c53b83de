#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "core/Event.h"

namespace qm {

/// Keeps the user id of analytics and of crash reports equal to the signed-in account's, and tracks "login" and
/// "logout" as it changes.
class AnalyticsIdentityBridge {
public:
    /// Providers ignore an id that comes before they are ready, so it waits this long for one.
    static constexpr std::chrono::seconds ProviderReadyTimeout{15};
    static constexpr std::chrono::milliseconds ProviderReadyPollInterval{100};

    /// Follows an account manager, in place of any earlier one. It has `IsSignedIn()`, `UserId()` and the events
    /// `OnSignInCompleted` and `OnStateChanged`.
    template <class AuthManager>
    static void Wire(Handle<AuthManager> manager) {
        if (!manager) return WarnMissingManager();
        Account account;
        account.SignedInUserId = [manager]() -> std::optional<std::string> {
            if (!manager || !manager->IsSignedIn()) return std::nullopt;
            return manager->UserId();
        };
        account.SignInCompleted = manager->OnSignInCompleted.Watch(HandleAccountChanged);
        account.StateChanged = manager->OnStateChanged.Watch(HandleAccountChanged);
        Follow(std::move(account));
    }

    /// Applies the identity as it stands; when nobody is signed in, clears any id that the services remember.
    static void AssertIdentityState();

    /// What the bridge keeps of the account manager.
    struct Account {
        /// Empty when nobody is signed in.
        std::function<std::optional<std::string>()> SignedInUserId = [] { return std::nullopt; };
        Subscription SignInCompleted;
        Subscription StateChanged;
    };

private:
    static void Follow(Account account);
    static void WarnMissingManager();
    static void HandleAccountChanged();
};

}  // namespace qm
