#pragma once

#include <optional>
#include <string>

#include "core/async/Task.h"
#include "core/time/DateTime.h"

namespace qm {

struct AccountBanDto {
    bool IsActive = false;
    std::string ReasonCode;
    std::string Severity;
    std::string Message;
    std::optional<DateTime> ExpiresAtUtc;
};

class IAccountBanBackend {
public:
    virtual ~IAccountBanBackend() = default;

    /// None when the player has no record. Unlike the other backends, this one throws when it cannot tell.
    virtual Task<std::optional<AccountBanDto>> ReadAsync(std::string uid) = 0;
};

}  // namespace qm
