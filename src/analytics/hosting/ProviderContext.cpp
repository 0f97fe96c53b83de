/*
 * Ties one configured provider to its descriptor, its resolved name and channel, and a status that
 * changes as it starts and sends. All but the status is const once constructed, so reading it
 * takes no lock. `_gate` guards each access to the status, so a reader gets state, message and
 * time from the same update.
 */
#include "analytics/hosting/ProviderContext.h"

#include <utility>

#include "core/time/Clock.h"

namespace qm {
namespace {

ProviderMeta ResolveMeta(const ProviderDescriptor& descriptor, const ProviderConfig& configuration,
                         AnalyticsChannel fallback) {
    return {descriptor.Name.empty() ? configuration.Name : descriptor.Name,
            ProviderContext::ResolveChannel(descriptor, configuration, fallback)};
}

}  // namespace

// The parameters have been moved from by the time `Meta` is built, so it reads the members. These
// are initialized in the header's order, which must keep `Configuration` and `Descriptor` ahead of
// `Meta`, and `Meta` ahead of `_status`.
ProviderContext::ProviderContext(ProviderConfig configuration, std::shared_ptr<IAnalyticsProvider> provider,
                                 ProviderDescriptor descriptor)
    : Configuration(std::move(configuration)),
      Instance(std::move(provider)),
      Descriptor(std::move(descriptor)),
      Meta(ResolveMeta(Descriptor, Configuration, AnalyticsChannel::Analytics)),
      RequiresMainThread(Descriptor.RequiresMainThread || dynamic_cast<IMainThreadAnalyticsProvider*>(Instance.get())) {
}

ProviderContext::ProviderContext(ProviderConfig configuration, std::shared_ptr<ICrashReporter> crashReporter,
                                 ProviderDescriptor descriptor)
    : Configuration(std::move(configuration)),
      CrashReporter(std::move(crashReporter)),
      Descriptor(std::move(descriptor)),
      Meta(ResolveMeta(Descriptor, Configuration, AnalyticsChannel::Diagnostics)),
      RequiresMainThread(Descriptor.RequiresMainThread) {}

// A crash reporter left at `Analytics` in both places gets its fallback and lands on
// `Diagnostics`.
AnalyticsChannel ProviderContext::ResolveChannel(const ProviderDescriptor& descriptor,
                                                 const ProviderConfig& configuration, AnalyticsChannel fallback) {
    if (descriptor.Channel != AnalyticsChannel::Analytics) return descriptor.Channel;
    return configuration.Channel != AnalyticsChannel::Analytics ? configuration.Channel : fallback;
}

ProviderLifecycleState ProviderContext::State() const {
    const std::scoped_lock lock(_gate);
    return _status.State;
}

ProviderStatus ProviderContext::ToStatus() const {
    const std::scoped_lock lock(_gate);
    return _status;
}

// An omitted message is empty and so wipes the last failure.
void ProviderContext::SetState(ProviderLifecycleState state, std::string message) {
    const std::scoped_lock lock(_gate);
    _status.State = state;
    _status.Message = std::move(message);
    _status.LastAttemptUtc = Clock::UtcNow();
}

}  // namespace qm
