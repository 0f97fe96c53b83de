#pragma once

#include <optional>
#include <vector>

#include "analytics/events/ProviderParameterBuilder.h"
#include "analytics/providers/EventServiceAdapter.h"
#include "platform/AnalyticsService.h"

namespace qm {

/// Takes events, the user id and user properties to the analytics service. An id or a property that comes before it
/// is started, or without consent, is not kept for later.
class FirebaseAnalyticsAdapter final : public EventServiceAdapter {
public:
    static const ProviderDescriptor& Descriptor();
    /// The service knows texts, 64-bit integers and doubles; a flag becomes 1 or 0.
    static std::vector<AnalyticsServiceParameter> BuildFirebaseParameters(const ParameterMap& parameters);

    std::string_view Name() const override { return ProviderNames::Analytics; }
    Task<> InitializeAsync(ProviderConfig config, CancellationToken cancellation) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetConsent(ConsentState state) override;

private:
    SendResult Send(const AnalyticsEvent& event) override;
    std::optional<std::string_view> BlockedReason() const;
};

using FirebaseAnalyticsFactory = AdapterFactory<IAnalyticsProvider, FirebaseAnalyticsAdapter>;

}  // namespace qm
