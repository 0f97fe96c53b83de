#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/config/ConsentState.h"
#include "analytics/events/AnalyticsEvent.h"

namespace qm {

struct ProviderMeta {
    std::string Name;
    AnalyticsChannel Channel = AnalyticsChannel::Analytics;

    std::string_view ChannelName() const { return AnalyticsChannelExtensions::ToChannelString(Channel); }
};

struct MappedParams {
    /// A view into the event that was mapped.
    std::span<const EventParam> Items;
};

/// An event as one provider will see it.
struct MappedEvent {
    std::string DispatchId;
    ProviderMeta Provider;
    MappedParams Parameters;
};

class IEventMappingStrategy {
public:
    virtual ~IEventMappingStrategy() = default;
    virtual MappedEvent Map(const AnalyticsEvent& event, const ProviderMeta& provider) const = 0;
};

/// Leaves the parameters as they are and names the dispatch "provider:instance".
class DefaultEventMappingStrategy final : public IEventMappingStrategy {
public:
    MappedEvent Map(const AnalyticsEvent& event, const ProviderMeta& provider) const override;
};

/// Roughly how many bytes an event takes, for the queue's byte limit.
struct EventSizeEstimator {
    static int Estimate(std::string_view providerName, std::string_view dispatchId,
                        std::span<const EventParam> parameters);
    static int Estimate(const MappedEvent& event);
    static int EstimateParameters(std::span<const EventParam> parameters);
    /// The text whose bytes are counted for a value.
    static std::string ConvertParameter(const EventValue& value);
};

/// One event on its way to one provider: the unit that is queued, stored and sent.
struct DispatchEnvelope {
    static DispatchEnvelope Create(const AnalyticsEvent& event, const ProviderMeta& provider,
                                   const IEventMappingStrategy& mapping, std::int64_t nowMonotonicMs);

    AnalyticsEvent SourceEvent;
    ProviderMeta Provider;
    std::string DispatchId;
    std::int64_t EnqueuedAtMonotonicMs = 0;
    int SizeBytes = 0;
    int AttemptCount = 0;
    /// 0 while it is not waiting for consent.
    std::int64_t HeldAtMonotonicMs = 0;
};

using Envelopes = std::vector<DispatchEnvelope>;

}  // namespace qm
