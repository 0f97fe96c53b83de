#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "analytics/hosting/Provider.h"
#include "analytics/hosting/ProviderStatus.h"
#include "analytics/queue/DispatchEnvelope.h"

namespace qm {

/// One running provider or crash reporter, with how it is doing. Any thread may read it.
class ProviderContext {
public:
    /// On the diagnostics channel when either the descriptor or the configuration says so.
    ProviderContext(ProviderConfig configuration, std::shared_ptr<IAnalyticsProvider> provider,
                    ProviderDescriptor descriptor);
    ProviderContext(ProviderConfig configuration, std::shared_ptr<ICrashReporter> crashReporter,
                    ProviderDescriptor descriptor);

    /// The first of the three channels that is not `Analytics`, or else that.
    static AnalyticsChannel ResolveChannel(const ProviderDescriptor& descriptor, const ProviderConfig& configuration,
                                           AnalyticsChannel fallback);

    const ProviderConfig Configuration;
    /// Exactly one of these two is set.
    const std::shared_ptr<IAnalyticsProvider> Instance;
    const std::shared_ptr<ICrashReporter> CrashReporter;
    const ProviderDescriptor Descriptor;
    const ProviderMeta Meta;
    const bool RequiresMainThread;

    ProviderLifecycleState State() const;
    std::string LastError() const { return ToStatus().Message; }
    bool IsReady() const { return State() == ProviderLifecycleState::Initialized; }
    bool IsAnalyticsChannel() const { return Meta.Channel == AnalyticsChannel::Analytics; }
    bool IsDiagnosticsChannel() const { return Meta.Channel == AnalyticsChannel::Diagnostics; }
    ProviderStatus ToStatus() const;

    void SetState(ProviderLifecycleState state, std::string message = {});
    void RecordFailure(std::string message) { SetState(State(), std::move(message)); }
    void RecordSuccess() { SetState(State()); }

private:
    mutable std::mutex _gate;
    ProviderStatus _status{Meta.Name, Meta.Channel};
};

}  // namespace qm
