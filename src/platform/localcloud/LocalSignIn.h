#pragma once

#include <functional>
#include <vector>

#include "platform/cloud/GoogleSignIn.h"

namespace qm {

/// Picks one of the local cloud's named accounts in place of the phone's account picker.
class LocalSignIn final : public IGoogleSignIn, public Shared {
public:
    static LocalSignIn& Current();

    Task<SignInUser> SignInAsync() override;
    Task<SignInUser> SignInSilentlyAsync() override;
    void SignOut() override;

    /// Asks the player to pick one of the names, or a new one. None is a refusal.
    std::function<Task<std::optional<std::string>>(std::vector<std::string> accountNames)> Chooser = [](const auto&) {
        return TaskFromResult<std::optional<std::string>>("player");
    };

private:
    void RequireConfiguration() const;
};

}  // namespace qm
