/*
 * Translates analytics events into the attribution service's event and ad-revenue records.
 * InitializeAsync starts the service through a scene object or from the configuration; until that
 * succeeds Send answers with a transient failure, and without consent it drops events. Send hands
 * an accepted event to BuildAdRevenue or BuildEvent, which take the known parameters out of a
 * Parameters object and pass the remainder on as callback parameters. The user id is held here
 * too, because records carry it when it is set.
 */
#include "analytics/providers/AdjustAdapter.h"

#include <utility>

#include "analytics/events/ProviderParameterBuilder.h"
#include "analytics/providers/AttributionSetup.h"
#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "platform/Ports.h"

namespace qm {
namespace {

using Key = AdjustAdapter::EventParameter;

constexpr std::string_view UserIdKey = "user_id";

IAttributionService& Service() {
    return Ports::Get<IAttributionService>();
}

/// An event's parameters, from which a record takes its own fields and then whatever is left.
class Parameters {
public:
    explicit Parameters(const AnalyticsEvent& event) : _left(ProviderParameterBuilder::ToDictionary(event)) {}

    std::string TakeText(std::string_view key, std::string_view fallback = {}) {
        return Taken(key, ProviderParameterBuilder::TextOr(_left, key, fallback));
    }
    std::optional<double> TakeDouble(std::string_view key) {
        return Taken(key, ProviderParameterBuilder::FindDouble(_left, key));
    }
    std::optional<int> TakeInt(std::string_view key) {
        return Taken(key, ProviderParameterBuilder::FindInt(_left, key));
    }

    // The currency is taken even when there is no amount, so it never ends up among the callback
    // parameters. An amount of 4.99 without a currency becomes 4.99 USD.
    std::optional<AttributionRevenue> TakeRevenue(std::optional<double> amount) {
        std::string currency = TakeText(Key::Currency, "USD");
        if (!amount) return std::nullopt;
        return AttributionRevenue{*amount, std::move(currency)};
    }

    std::map<std::string, std::string> Rest(const std::string& userId) const {
        std::map<std::string, std::string> rest;
        for (const auto& [key, value] : _left) {
            if (auto text = ProviderParameterBuilder::ToText(value); !text.empty()) rest[key] = std::move(text);
        }
        // Written last, so the adapter's user id replaces one that the event brought along; an
        // empty id leaves the event's own.
        if (!userId.empty()) rest[std::string(UserIdKey)] = userId;
        return rest;
    }

private:
    // The caller reads the value before this body removes the key. The key goes even if its value
    // could not be read as the wanted type, so Rest does not send it on.
    template <class T>
    T Taken(std::string_view key, T value) {
        _left.Remove(key);
        return value;
    }

    ParameterMap _left;
};

AttributionAdRevenue BuildAdRevenue(const AnalyticsEvent& event, const std::string& userId) {
    Parameters parameters(event);
    const std::string platform = parameters.TakeText(Key::AdPlatform);
    // An event without a platform counts as mediated; a platform that does not contain the
    // mediation name is its own source.
    const bool isMediated = platform.empty() || ContainsIgnoreCase(platform, AttributionAdRevenue::MediationName);
    // Members in braces are initialized in order, so Rest, which comes last, sees only what the
    // calls before it left. BuildEvent relies on the same order.
    return {.Source = isMediated ? std::string(AttributionAdRevenue::MediationSource) : platform,
            .Revenue = parameters.TakeRevenue(parameters.TakeDouble(Key::AdRevenue)),
            .ImpressionsCount = parameters.TakeInt(Key::AdImpressionsCount),
            .Network = parameters.TakeText(Key::AdSource),
            .Unit = parameters.TakeText(Key::AdUnit),
            .Placement = parameters.TakeText(Key::AdPlacement),
            .CallbackParameters = parameters.Rest(userId)};
}

AttributionEvent BuildEvent(const AnalyticsEvent& event, const std::string& token, const std::string& userId) {
    Parameters parameters(event);
    auto amount = parameters.TakeDouble(Key::Revenue);
    const auto paid = parameters.TakeDouble(Key::PayAmount);
    // A payment_success event with pay_amount 4.99 and no revenue reports 4.99; when both are
    // there, revenue wins. Both are taken beforehand, so neither becomes a callback parameter.
    if (!amount && event.SpecEventId == AdjustAdapter::EventName::PaymentSuccess) amount = paid;
    return {.Token = token,
            .Revenue = parameters.TakeRevenue(amount),
            .TransactionId = parameters.TakeText(Key::TransactionId),
            .CallbackId = parameters.TakeText(Key::CallbackId),
            .ProductId = parameters.TakeText(Key::ProductId),
            .PurchaseToken = parameters.TakeText(Key::PurchaseToken),
            .CallbackParameters = parameters.Rest(userId)};
}

// True means that a set-up object looks after the start; false means that no usable one was found
// and the caller must start the service itself. A newly made object that is set to start manually
// is destroyed and reported by an exception instead.
bool TryInstantiateAdjustSetupObject(const ProviderConfig& config) {
    if (Scenes::FindComponent<AttributionSetup>()) {
        Log::Warning("[AdjustAdapter] Adjust instance already exists. Skipping instantiation.");
        return true;
    }
    const std::string path =
        config.Option(AdjustAdapter::SetupObjectPathKey).value_or(std::string(AdjustAdapter::DefaultSetupObjectPath));
    const TemplateRef source = Template::Load(path);
    const auto object = source ? source->Instantiate(nullptr) : nullptr;
    if (!object) return false;

    const auto setup = object->GetComponent<AttributionSetup>();
    if (setup && !setup->StartsManually()) {
        object->KeepAcrossScenes();
        return true;
    }
    // Noted before DestroyNow, since the component belongs to the object and must not be used
    // after it.
    const bool startsManually = static_cast<bool>(setup);
    object->DestroyNow();
    if (!startsManually) return false;
    throw InvalidOperationError("Adjust prefab '" + path +
                                "' has startManually=true. Disable it or remove the prefab to use InitSdk.");
}

void StartFromConfig(const ProviderConfig& config) {
    const auto token = config.Keys.find("app_token");
    if (token == config.Keys.end()) throw InvalidOperationError("Adjust config requires 'app_token' entry in Keys.");
    // Only "production", in any letter case, selects production: "Production" does, while "prod"
    // or an empty text gives the sandbox.
    Service().Start(token->second, EqualsIgnoreCase(config.Environment, "production")
                                       ? AttributionEnvironment::Production
                                       : AttributionEnvironment::Sandbox);
}

// An empty value removes the parameter, so clearing the user id under consent also clears it at
// the service.
void SetGlobalParameter(std::string_view key, std::string_view value) {
    value.empty() ? Service().RemoveGlobalCallbackParameter(key) : Service().AddGlobalCallbackParameter(key, value);
}

}  // namespace

const ProviderDescriptor& AdjustAdapter::Descriptor() {
    using enum ProviderCapabilities;
    static const ProviderDescriptor descriptor{
        .Name = std::string(ProviderNames::Attribution),
        .Caps = UserId | Consent | EventBuffering | UserProperties | BusinessEvent,
        .Limits = {.MaxParamCount = 40,
                   .MaxEventNameLength = 64,
                   .MaxParamKeyLength = 64,
                   .MaxCustomKeys = 32,
                   .MaxMessageLength = 1024}};
    return descriptor;
}

Task<> AdjustAdapter::InitializeAsync(ProviderConfig config, CancellationToken) {
    // Before the start, which the service would otherwise report.
    if (!config.StartsWithConsent()) SetConsent(ConsentState::DeniedAll());
    if (!TryInstantiateAdjustSetupObject(config)) StartFromConfig(config);
    // Reached only if nothing above threw; otherwise Send goes on answering that the adapter is
    // not initialized.
    _isInitialized = true;
    co_return;
}

SendResult AdjustAdapter::Send(const AnalyticsEvent& event) {
    using enum SendFailureReason;
    // Asked before consent, so an event that comes too early fails as transient rather than being
    // dropped.
    if (!_isInitialized) return SendResult::Transient(NotInitialized, "adjust_not_initialized");
    if (!_hasConsent) return SendResult::PrivacyDrop("adjust_disabled");
    try {
        // Ad impressions need no token, so they are dealt with before the look-up.
        if (EqualsIgnoreCase(event.SpecEventId, EventName::AdImpression)) {
            Service().TrackAdRevenue(BuildAdRevenue(event, _userId));
            return SendResult::Ok();
        }
        const auto token = event.ProviderMetadata.find(AnalyticsEvent::AdjustTokenMetadataKey);
        if (token == event.ProviderMetadata.end() || token->second.empty()) {
            return SendResult::Permanent(InvalidEvent, "missing_adjust_token");
        }
        Service().TrackEvent(BuildEvent(event, token->second, _userId));
        return SendResult::Ok();
    } catch (const ArgumentError& error) {
        // Handlers are tried in order, so this one must stay ahead of the general one: bad
        // arguments are permanent failures, other errors transient.
        return SendResult::Permanent(InvalidEvent, error.what(), 1);
    } catch (const std::exception& error) {
        return SendResult::Transient(ProviderError, error.what(), 1);
    }
}

void AdjustAdapter::SetUserId(std::string_view userId) {
    // Stored even without consent, so that records sent once consent is given carry it.
    _userId = userId;
    if (_hasConsent) {
        SetGlobalParameter(UserIdKey, userId);
    } else {
        Log::Info("[AdjustAdapter] SetUserId blocked (consent denied) - userId={}", OrNull(userId));
    }
}

void AdjustAdapter::SetUserProperty(std::string_view name, std::string_view value) {
    if (_hasConsent) {
        SetGlobalParameter(name, value);
    } else {
        Log::Info("[AdjustAdapter] SetUserProperty blocked (consent denied) - name={}, value={}", name, OrNull(value));
    }
}

void AdjustAdapter::SetConsent(ConsentState state) {
    _hasConsent = state.Analytics;
    Service().SetEnabled(_hasConsent);
}

}  // namespace qm
