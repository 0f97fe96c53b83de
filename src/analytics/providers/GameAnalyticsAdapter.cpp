/*
 * Formats events, user ids and properties as log lines where calls to a game analytics client
 * would go. Send() checks start-up and consent, flattens the event into a Reading and hands it to
 * DispatchEvent(), which picks one of four senders by the type parameter. The senders fill gaps
 * with fallbacks, so a missing field alters the line but does not make the event fail.
 */
#include "analytics/providers/GameAnalyticsAdapter.h"

#include <algorithm>

#include "analytics/events/ProviderParameterBuilder.h"
#include "core/Log.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

/// An event as the four senders read it.
struct Reading {
    std::string Text(std::string_view key, std::string_view fallback = {}) const {
        return ProviderParameterBuilder::TextOr(Parameters, key, fallback);
    }
    // Narrows the value to a float, so large whole numbers lose digits: 16777217 becomes 16777216.
    // The fallback is text, which lets a caller show a missing number as "null" or as "0".
    std::string Number(std::string_view key, std::string_view fallback) const {
        const auto number = ProviderParameterBuilder::FindDouble(Parameters, key);
        return number ? fmt::format("{}", static_cast<float>(*number)) : std::string(fallback);
    }
    template <class E>
    E Member(std::string_view key, E fallback) const {
        // Text that does not parse as a member gives the fallback, so a bad value does not stop
        // the event.
        return ParseEnum<E>(Text(key), true).value_or(fallback);
    }

    std::string Name;
    ParameterMap Parameters;
};

// Only the first level falls back to the event's name. An event "boss" without progression fields
// logs "status=Undefined boss// score=null".
void SendProgression(const Reading& event) {
    Log::Info("[GameAnalyticsAdapter] ProgressionEvent status={} {}/{}/{} score={}",
              event.Member("progression_status", GAProgressionStatus::Undefined),
              event.Text("progression01", event.Name), event.Text("progression02"), event.Text("progression03"),
              event.Number("progression_score", "null"));
}

// An event "pack" without business fields logs "USD 0 item/pack cart=".
void SendBusiness(const Reading& event) {
    Log::Info("[GameAnalyticsAdapter] BusinessEvent {} {} {}/{} cart={}", event.Text("business_currency", "USD"),
              ProviderParameterBuilder::FindInt(event.Parameters, "business_amount").value_or(0),
              event.Text("business_itemType", "item"), event.Text("business_itemId", event.Name),
              event.Text("business_cartType"));
}

// The event's name stands in for both the item type and the item, so "coin" without resource
// fields logs "Source 0 gems coin/coin".
void SendResource(const Reading& event) {
    Log::Info("[GameAnalyticsAdapter] ResourceEvent {} {} {} {}/{}",
              event.Member("resource_flowType", GAResourceFlowType::Source), event.Number("resource_amount", "0"),
              event.Text("resource_currency", "gems"), event.Text("resource_itemType", event.Name),
              event.Text("resource_item", event.Name));
}

// Unlike the other senders, this one writes the whole parameter map, since a design event has no
// fixed set of fields beyond its value.
void SendDesign(const Reading& event) {
    Log::Info("[GameAnalyticsAdapter] DesignEvent {} value={} {}", event.Name, event.Number("design_value", "null"),
              ProviderParameterBuilder::ToLogString(event.Parameters));
}

void DispatchEvent(const Reading& event) {
    // Lower-cased, so "Business" and "business" choose the same sender. A missing or unknown type
    // falls through to a design event.
    const std::string kind = ToLower(event.Text(GameAnalyticsAdapter::TypeKey));
    if (kind == "progression") return SendProgression(event);
    if (kind == "business") return SendBusiness(event);
    if (kind == "resource") return SendResource(event);
    SendDesign(event);
}

}  // namespace

const ProviderDescriptor& GameAnalyticsAdapter::Descriptor() {
    using enum ProviderCapabilities;
    static const ProviderDescriptor descriptor{
        .Name = std::string(ProviderNames::GameEvents),
        .Caps = UserId | EventBuffering | UserProperties | BusinessEvent | ProgressionEvent | ResourceEvent,
        .Limits = {.MaxParamCount = 50, .MaxEventNameLength = 64, .MaxParamKeyLength = 64}};
    return descriptor;
}

Task<> GameAnalyticsAdapter::InitializeAsync(ProviderConfig config, CancellationToken) {
    _customDimensions = {config.Option("custom_dimension_01"), config.Option("custom_dimension_02"),
                         config.Option("custom_dimension_03")};
    Log::Info("[GameAnalyticsAdapter] Initialize (SDK not present, running in stub mode).");
    _isInitialized = true;
    return {};
}

SendResult GameAnalyticsAdapter::Send(const AnalyticsEvent& event) {
    // Start-up is tested before consent, so an event that comes too early gets the transient
    // result even if consent is denied.
    if (!_isInitialized) return SendResult::Transient(SendFailureReason::NotInitialized, "ga_not_initialized");
    if (!_hasConsent) return SendResult::PrivacyDrop("ga_disabled");
    const std::string& name = event.NameOrInstanceId();
    // The name must not be empty here, because the senders use it as the fallback for their own
    // fields.
    DispatchEvent({name.empty() ? "event" : name, ProviderParameterBuilder::ToDictionary(event)});
    return SendResult::Ok();
}

void GameAnalyticsAdapter::SetUserId(std::string_view userId) {
    Log::Info("[GameAnalyticsAdapter] SetCustomId {}{}",
              _hasConsent ? "" : "blocked (consent denied) - userId=", OrNull(userId));
}

void GameAnalyticsAdapter::SetUserProperty(std::string_view name, std::string_view value) {
    if (!_hasConsent) {
        Log::Info("[GameAnalyticsAdapter] SetUserProperty blocked (consent denied) - name={}, value={}", name,
                  OrNull(value));
        return;
    }
    // Only properties named in the configuration have a dimension; others are ignored without a
    // log line. A dimension that holds no name equals no property, not even one with an empty
    // name.
    const auto dimension = std::find(_customDimensions.begin(), _customDimensions.end(), name);
    if (dimension == _customDimensions.end()) return;
    // Dimensions are numbered from 1, so a match at index 1 is written as "02".
    Log::Info("[GameAnalyticsAdapter] SetCustomDimension{:02} {}", dimension - _customDimensions.begin() + 1, value);
}

void GameAnalyticsAdapter::SetConsent(ConsentState state) {
    // Applies from the next call on; events refused earlier are not kept here.
    _hasConsent = state.Analytics;
    Log::Info("[GameAnalyticsAdapter] SetConsent analytics={}", _hasConsent);
}

}  // namespace qm
