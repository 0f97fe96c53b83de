/*
 * Builds the unit that the queue stores and estimates its size in bytes. Create() lets the mapping
 * strategy name the dispatch and choose the parameters to measure, then keeps the original event
 * beside the id and the size.
 */
#include "analytics/queue/DispatchEnvelope.h"

#include <utility>

#include <fmt/format.h>

#include "analytics/events/ProviderParameterBuilder.h"

namespace qm {

MappedEvent DefaultEventMappingStrategy::Map(const AnalyticsEvent& event, const ProviderMeta& provider) const {
    // The parameters are not copied, so the result must not outlive the event.
    return {provider.Name + ":" + event.InstanceId, provider, {event.Parameters}};
}

int EventSizeEstimator::Estimate(std::string_view providerName, std::string_view dispatchId,
                                 std::span<const EventParam> parameters) {
    constexpr int separators = 2;
    // Provider "ads" with id "ads:7" and no parameters comes to 3 + 5 + 0 + 2 = 10.
    return static_cast<int>(providerName.size() + dispatchId.size()) + EstimateParameters(parameters) + separators;
}

int EventSizeEstimator::Estimate(const MappedEvent& event) {
    return Estimate(event.Provider.Name, event.DispatchId, event.Parameters.Items);
}

int EventSizeEstimator::EstimateParameters(std::span<const EventParam> parameters) {
    // Without this exit the unsigned sum below would wrap round for zero pairs.
    if (parameters.empty()) {
        return 0;
    }
    // One separator inside each pair and one between pairs.
    auto bytes = 2 * parameters.size() - 1;
    // Two pairs with one-letter keys and the value texts "1" and "22" give 3 + 2 + 3 = 8.
    for (const auto& parameter : parameters) {
        bytes += parameter.Key.size() + ConvertParameter(parameter.Value).size();
    }
    return static_cast<int>(bytes);
}

std::string EventSizeEstimator::ConvertParameter(const EventValue& value) {
    // Nine significant digits are enough to restore any float, and 17 any double, so 0.1f counts
    // as "0.100000001".
    if (const auto* number = std::get_if<float>(&value)) {
        return fmt::format("{:.9G}", *number);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return fmt::format("{:.17G}", *number);
    }
    return ProviderParameterBuilder::ToText(value);
}

DispatchEnvelope DispatchEnvelope::Create(const AnalyticsEvent& event, const ProviderMeta& provider,
                                          const IEventMappingStrategy& mapping, std::int64_t nowMonotonicMs) {
    auto mapped = mapping.Map(event, provider);
    // Measured before the id is moved out below, because its bytes are part of the size.
    const int size = EventSizeEstimator::Estimate(mapped);
    return {event, provider, std::move(mapped.DispatchId), nowMonotonicMs, size};
}

}  // namespace qm
