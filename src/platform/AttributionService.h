#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"

namespace qm {

QM_ENUM(AttributionEnvironment, Sandbox, Production);

struct AttributionRevenue {
    double Amount = 0;
    std::string Currency;
};

/// An event that the service knows by the token that it issued for it.
struct AttributionEvent {
    std::string Token;
    std::optional<AttributionRevenue> Revenue;
    std::string TransactionId;
    std::string CallbackId;
    std::string ProductId;
    std::string PurchaseToken;
    std::map<std::string, std::string> CallbackParameters;
};

/// What one ad earned.
struct AttributionAdRevenue {
    /// The name that the ad mediation goes by in the "ad_platform" of an event.
    static constexpr std::string_view MediationName = "QuiltmoorMediation";
    /// The `Source` of revenue that the ad mediation reports.
    static constexpr std::string_view MediationSource = "ad_mediation_sdk";

    std::string Source;
    std::optional<AttributionRevenue> Revenue;
    std::optional<int> ImpressionsCount;
    std::string Network;
    std::string Unit;
    std::string Placement;
    std::map<std::string, std::string> CallbackParameters;
};

/// The service that tells which campaign brought a player. While it is disabled it sends nothing, its start included.
/// Tracking throws `ArgumentError` for a record that can never be accepted, and another error for a passing failure.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;

    virtual void Start(std::string_view appToken, AttributionEnvironment environment) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
    /// A global parameter goes along with everything tracked after it.
    virtual void AddGlobalCallbackParameter(std::string_view key, std::string_view value) = 0;
    virtual void RemoveGlobalCallbackParameter(std::string_view key) = 0;
};

}  // namespace qm
