#pragma once

#include <array>
#include <optional>
#include <string>

#include "analytics/providers/EventServiceAdapter.h"

namespace qm {

QM_ENUM(GAProgressionStatus, Undefined, Start, Complete, Fail);
QM_ENUM(GAResourceFlowType, Source, Sink);

/// Sorts events into design, progression, business and resource events, and writes to the log what a game analytics
/// service would receive. The game's own configuration does not list it.
class GameAnalyticsAdapter final : public EventServiceAdapter {
public:
    /// The parameter that chooses an event's kind.
    static constexpr std::string_view TypeKey = "ga_type";

    static const ProviderDescriptor& Descriptor();

    std::string_view Name() const override { return ProviderNames::GameEvents; }
    Task<> InitializeAsync(ProviderConfig config, CancellationToken cancellation) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetConsent(ConsentState state) override;

private:
    SendResult Send(const AnalyticsEvent& event) override;

    /// The user property behind each custom dimension, from the options "custom_dimension_01" to "03".
    std::array<std::optional<std::string>, 3> _customDimensions;
};

using GameAnalyticsProviderFactory = AdapterFactory<IAnalyticsProvider, GameAnalyticsAdapter>;

}  // namespace qm
