#pragma once

#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(PermissionAnswer, Granted, Denied, DeniedForGood);

/// The operating system's runtime permissions, by name.
class IPermissions {
public:
    virtual ~IPermissions() = default;

    virtual bool IsHeld(std::string_view permission) const = 0;
    /// Shows the system's prompt, unless the permission is held or was denied for good.
    virtual Task<PermissionAnswer> RequestAsync(std::string permission) = 0;
};

}  // namespace qm
