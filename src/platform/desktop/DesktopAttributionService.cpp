/*
 * Sessions, events and ad revenue are journaled here, and tracking needs Start to have supplied an
 * environment. Start, SetEnabled and Track all call BeginSessionIfDue, so whichever first finds
 * the conditions met writes the session. TrackEvent and TrackAdRevenue shape their own records,
 * and Track adds the revenue and callback parameters they share.
 */
#include "platform/desktop/DesktopAttributionService.h"

#include "core/Error.h"
#include "core/Log.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IAttributionService, DesktopAttributionService);

DesktopAttributionService& DesktopAttributionService::Current() {
    return Ports::GetAs<IAttributionService, DesktopAttributionService>();
}

void DesktopAttributionService::Start(std::string_view appToken, AttributionEnvironment environment) {
    // Throwing before the environment is set leaves a refused start without effect.
    if (appToken.empty()) throw ArgumentError("The attribution service needs an app token.");
    _environment = environment;
    BeginSessionIfDue();
}

void DesktopAttributionService::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    BeginSessionIfDue();
}

void DesktopAttributionService::TrackEvent(const AttributionEvent& event) {
    constexpr std::size_t tokenLength = 6;
    // The length is checked ahead of Track, so a five-character token throws even while the
    // service is disabled.
    if (event.Token.size() != tokenLength) throw ArgumentError("Malformed event token '" + event.Token + "'.");
    // Only the presence of a purchase token is recorded, not the token itself.
    Track("event",
          Json::Object({{"token", event.Token},
                        {"transactionId", event.TransactionId},
                        {"callbackId", event.CallbackId},
                        {"productId", event.ProductId},
                        {"hasPurchaseToken", !event.PurchaseToken.empty()}}),
          event.Revenue, event.CallbackParameters);
}

void DesktopAttributionService::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    Track("adRevenue",
          Json::Object({{"source", revenue.Source},
                        {"impressions", revenue.ImpressionsCount ? Json(*revenue.ImpressionsCount) : Json()},
                        {"network", revenue.Network},
                        {"unit", revenue.Unit},
                        {"placement", revenue.Placement}}),
          revenue.Revenue, revenue.CallbackParameters);
}

void DesktopAttributionService::AddGlobalCallbackParameter(std::string_view key, std::string_view value) {
    _globalParameters.Set(key, value);
}

void DesktopAttributionService::BeginSessionIfDue() {
    // One object begins at most one session: disabling and enabling again does not start another.
    if (_hasSession || !_isEnabled || !_environment) return;
    try {
        Journal.Append("session", Json::Object({{"environment", EnumName(*_environment)}}));
        // Set only once the line is written, so after an IoError the session stays due and the
        // next call tries again.
        _hasSession = true;
    } catch (const IoError& error) {
        Log::Warning("[Attribution] The session will be reported with the next event: {}", error.what());
    }
}

void DesktopAttributionService::Track(std::string_view kind, Json record,
                                      const std::optional<AttributionRevenue>& revenue,
                                      const std::map<std::string, std::string>& parameters) {
    // The order matters: a disabled service ignores calls even before Start, while an enabled one
    // that was not started throws.
    if (!_isEnabled) return;
    if (!_environment) throw InvalidOperationError("The attribution service has not been started.");
    // A session still due is tried first, so that its line comes before the event's.
    BeginSessionIfDue();
    if (revenue) record.Set("revenue", Json::Object({{"amount", revenue->Amount}, {"currency", revenue->Currency}}));
    // Global parameters go in first and the call's own after them, so on a shared key the call's
    // value wins: global "a" and own "b" record "b".
    Json& callback = record.Set("parameters", _globalParameters);
    for (const auto& [key, value] : parameters) callback.Set(key, value);
    Journal.Append(kind, record);
}

}  // namespace qm
