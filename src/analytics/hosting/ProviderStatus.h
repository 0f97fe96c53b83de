#pragma once

#include <string>

#include "analytics/config/ConsentState.h"
#include "core/Enum.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(ProviderLifecycleState, Uninitialized, Pending, Initializing, Initialized, Failed, Retrying);

/// How one provider is doing.
struct ProviderStatus {
    std::string Name;
    AnalyticsChannel Channel = AnalyticsChannel::Analytics;
    ProviderLifecycleState State = ProviderLifecycleState::Uninitialized;
    /// The last failure; empty after a success.
    std::string Message;
    DateTime LastAttemptUtc;
};

}  // namespace qm
