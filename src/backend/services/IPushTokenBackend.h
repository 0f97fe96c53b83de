#pragma once

#include <cstdint>
#include <string>

#include "core/async/Task.h"
#include "core/time/DateTime.h"

namespace qm {

struct PushTokenEntryDto {
    std::string Token;
    std::string Platform;
    std::int64_t UpdatedAtEpochSeconds = 0;

    bool operator==(const PushTokenEntryDto&) const = default;
};

/// The push tokens of a player's devices.
class IPushTokenBackend {
public:
    virtual ~IPushTokenBackend() = default;

    virtual Task<bool> InitializeAsync() = 0;
    /// Whether the token is stored now.
    virtual Task<bool> RegisterTokenAsync(std::string uid, std::string token, std::string platform,
                                          DateTime utcNow) = 0;
};

}  // namespace qm
