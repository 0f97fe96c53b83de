/*
 * Passes analytics events, identity and user properties to the platform's analytics service,
 * provided that initialization has succeeded and consent is given. InitializeAsync waits for
 * Firebase to start and then applies the current consent; Send and the setters test the same two
 * flags. An event's parameters are converted to the service's own list just before it is logged.
 */
#include "analytics/providers/FirebaseAnalyticsAdapter.h"

#include "analytics/providers/FirebaseInitializer.h"
#include "core/Log.h"
#include "platform/Ports.h"

namespace qm {
namespace {

IAnalyticsService& Service() {
    return Ports::Get<IAnalyticsService>();
}

}  // namespace

const ProviderDescriptor& FirebaseAnalyticsAdapter::Descriptor() {
    using enum ProviderCapabilities;
    static const ProviderDescriptor descriptor{.Name = std::string(ProviderNames::Analytics),
                                               .Caps = UserId | Consent | EventBuffering | UserProperties,
                                               .Limits = {.MaxParamCount = 25,
                                                          .MaxEventNameLength = 40,
                                                          .MaxParamKeyLength = 40,
                                                          .MaxCustomKeys = 25,
                                                          .MaxBreadcrumbs = 100,
                                                          .MaxMessageLength = 1024}};
    return descriptor;
}

std::vector<AnalyticsServiceParameter> FirebaseAnalyticsAdapter::BuildFirebaseParameters(
    const ParameterMap& parameters) {
    std::vector<AnalyticsServiceParameter> built;
    for (const auto& [name, value] : parameters) {
        std::visit(
            [&]<class T>(const T& held) {
                // Whole numbers are widened to 64 bits (a bool would count as one and go as 1 or
                // 0) and floating-point ones to double. Apart from strings, a value of any other
                // type is left out without notice.
                if constexpr (std::is_integral_v<T>) built.push_back({name, std::int64_t{held}});
                if constexpr (std::is_floating_point_v<T>) built.push_back({name, double{held}});
                if constexpr (std::is_same_v<T, std::string>) built.push_back({name, held});
            },
            value);
    }
    return built;
}

Task<> FirebaseAnalyticsAdapter::InitializeAsync(ProviderConfig config, CancellationToken cancellation) {
    // Set before the wait, so a SetConsent that comes during it is not overwritten; the call after
    // the wait then hands the service the latest choice.
    _hasConsent = config.StartsWithConsent();
    const auto report = co_await FirebaseInitializer::EnsureInitializedReportAsync(cancellation);
    if (!report.IsSucceeded()) {
        Log::Error("[FirebaseAnalyticsAdapter] Firebase initialization failed: {}", ToString(report));
        // A failed start that is reported this way ends the task normally, without an exception,
        // and leaves the adapter uninitialized.
        co_return;
    }
    Service().SetCollectionEnabled(_hasConsent);
    Log::Info("[FirebaseAnalyticsAdapter] Initialized successfully (collection={})", _hasConsent);
    _isInitialized = true;
}

SendResult FirebaseAnalyticsAdapter::Send(const AnalyticsEvent& event) {
    using enum SendFailureReason;
    if (!_isInitialized) return SendResult::Transient(NotInitialized, "firebase_not_initialized");
    if (!_hasConsent) return SendResult::PrivacyDrop("firebase_collection_disabled");
    // Permanent, since a repeat would find the same empty name.
    if (event.NameOrInstanceId().empty()) return SendResult::Permanent(InvalidEvent, "invalid_event_name");
    try {
        Service().LogEvent(event.NameOrInstanceId(),
                           BuildFirebaseParameters(ProviderParameterBuilder::ToDictionary(event)));
        // Ok says only that the service took the call without throwing.
        return SendResult::Ok();
    } catch (const std::exception& error) {
        return SendResult::Transient(ProviderError, error.what(), 1);
    }
}

void FirebaseAnalyticsAdapter::SetUserId(std::string_view userId) {
    if (const auto reason = BlockedReason()) {
        // A blocked id is logged but not kept, so it has to be set again later.
        Log::Info("[FirebaseAnalyticsAdapter] SetUserId blocked ({}) - userId={}", *reason, OrNull(userId));
    } else {
        Service().SetUserId(userId);
    }
}

void FirebaseAnalyticsAdapter::SetUserProperty(std::string_view name, std::string_view value) {
    if (const auto reason = BlockedReason()) {
        Log::Info("[FirebaseAnalyticsAdapter] SetUserProperty blocked ({}) - name={}, value={}", *reason, name,
                  OrNull(value));
    } else {
        Service().SetUserProperty(name, value);
    }
}

void FirebaseAnalyticsAdapter::SetConsent(ConsentState state) {
    _hasConsent = state.Analytics;
    // Until the service has started only the flag changes, and the service is not touched.
    if (_isInitialized) {
        Service().SetCollectionEnabled(_hasConsent);
    } else {
        Log::Warning("[FirebaseAnalyticsAdapter] SetConsent called before initialization");
    }
}

std::optional<std::string_view> FirebaseAnalyticsAdapter::BlockedReason() const {
    // Asked first, so when neither condition is met the reason given is "not initialized".
    if (!_isInitialized) return "not initialized";
    if (!_hasConsent) return "consent denied";
    return std::nullopt;
}

}  // namespace qm
