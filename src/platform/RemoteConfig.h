#pragma once

#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/async/Task.h"
#include "core/json/Json.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(FetchStatus, Success, Failure, Pending);

struct FetchInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    /// Of the last fetch that succeeded.
    DateTime FetchTime;
};

/// Settings that the team can change without a release. Fetched values only count once they are activated.
class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;

    /// Each value is a text, a number or a boolean.
    virtual Task<> SetDefaultsAsync(JsonObject defaults) = 0;
    /// Reuses values younger than `cacheExpiration`. Whether the server was reached shows in `Info`.
    virtual Task<> FetchAsync(TimeSpan cacheExpiration) = 0;
    virtual FetchInfo Info() const = 0;
    /// Whether anything new was activated.
    virtual Task<bool> ActivateAsync() = 0;
    /// The active value as text, else the default, else the empty text.
    virtual std::string GetString(std::string_view key) const = 0;
};

}  // namespace qm
