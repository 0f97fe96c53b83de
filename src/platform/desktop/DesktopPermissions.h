#pragma once

#include <functional>

#include "core/json/Json.h"
#include "platform/Permissions.h"

namespace qm {

/// Remembers the player's answers between runs, as a phone's settings would.
class DesktopPermissions final : public IPermissions, public Shared {
public:
    DesktopPermissions();

    static DesktopPermissions& Current();

    bool IsHeld(std::string_view permission) const override;
    Task<PermissionAnswer> RequestAsync(std::string permission) override;
    void SetAnswer(std::string_view permission, PermissionAnswer answer);

    /// Asks the player. Without a prompt nobody can agree, so the request is denied.
    std::function<Task<PermissionAnswer>(std::string permission)> Prompt;

private:
    PermissionAnswer LastAnswer(std::string_view permission) const;

    JsonObject _answers;
};

}  // namespace qm
