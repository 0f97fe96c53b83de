/*
 * Takes consent, user identity and crash notes from callers and passes them to the providers.
 * Consent, user id and properties are stored under a lock at once, then delivered by a main-thread
 * step that rereads the newest value, so quick successive calls end on the last one. Consent also
 * moves queued events between pending and hold. Crash calls go to the host directly, with nothing
 * stored here.
 */
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/events/UserPropertyValidator.h"
#include "analytics/pipeline/AnalyticsCore.h"

namespace qm {

void AnalyticsCore::SetConsent(ConsentState consent) {
    ThrowIfDisposed();
    {
        const std::scoped_lock lock(_consentGate);
        _consent = consent;
    }
    ApplyConsentToQueues();
    RunOnMainThread([this] { DeliverConsent(); });
}

// Needs both the decision and its delivery. A refusal therefore blocks at once, while a fresh
// grant, allowed by `_consent` but not yet by `_deliveredConsent`, waits for `DeliverConsent`.
bool AnalyticsCore::MaySend(AnalyticsChannel channel) const {
    const std::scoped_lock lock(_consentGate);
    return _consent.Allows(channel) && _deliveredConsent.Allows(channel);
}

// One lock spans both moves so that they judge by the same consent; the filter reads `_consent`
// directly because the lock is already held.
void AnalyticsCore::ApplyConsentToQueues() {
    const std::scoped_lock lock(_consentGate);
    const auto isAllowed = [this](const DispatchEnvelope& entry) { return _consent.Allows(entry.Provider.Channel); };
    _queueManager->RestoreHold(isAllowed);
    _queueManager->MovePendingToHold(std::not_fn(isAllowed), Now());
}

void AnalyticsCore::DeliverConsent() {
    std::unique_lock lock(_consentGate);
    const ConsentState consent = _consent;
    // True only on the change from refused to granted; a repeated grant gives false.
    const bool isNewlyGranted = consent.Analytics && !_deliveredConsent.Analytics;
    _deliveredConsent = consent;
    // Provider code must not run under this lock, which `MaySend` and the `ApplyConsentToQueues`
    // call below also take.
    lock.unlock();

    _providerHost->SetConsent(consent);
    // Providers ignore user properties until they are started and have consent.
    if (isNewlyGranted || !_initialized) ReapplyUserProperties();
    // A flush that came between the decision and this delivery has put its batch on hold.
    ApplyConsentToQueues();
}

void AnalyticsCore::SetUserId(std::string userId) {
    ThrowIfDisposed();
    {
        const std::scoped_lock lock(_identityGate);
        _userId = std::move(userId);
    }
    RunOnMainThread([this] {
        std::unique_lock lock(_identityGate);
        const std::string latest = _userId;
        lock.unlock();
        _providerHost->SetUserId(latest);
    });
}

void AnalyticsCore::SetUserProperty(std::string_view name, std::string_view value) {
    ThrowIfDisposed();
    if (const auto error = UserPropertyValidator::FindError(name, value)) {
        Analytics::ReportError(
            {.Type = AnalyticsErrorType::ConfigurationError, .Message = "SetUserProperty rejected: " + *error});
        return;
    }
    {
        const std::scoped_lock lock(_identityGate);
        // An empty value that passes validation is stored too, so it still reaches the providers;
        // only `GetUserProperties` leaves it out.
        _userProperties[std::string(name)] = value;
    }
    RunOnMainThread([this, name = std::string(name)] {
        std::unique_lock lock(_identityGate);
        const std::string latest = _userProperties[name];
        lock.unlock();
        _providerHost->SetUserProperty(name, latest);
    });
}

TextMap AnalyticsCore::GetUserProperties() const {
    ThrowIfDisposed();
    TextMap properties = SnapshotUserProperties();
    std::erase_if(properties, [](const auto& property) { return property.second.empty(); });
    return properties;
}

TextMap AnalyticsCore::SnapshotUserProperties() const {
    const std::scoped_lock lock(_identityGate);
    return _userProperties;
}

// Overwrites values of the same names and keeps the rest; the providers hear nothing of it until
// `ReapplyUserProperties`.
void AnalyticsCore::RestoreUserProperties(const TextMap& properties) {
    const std::scoped_lock lock(_identityGate);
    for (const auto& [name, value] : properties) _userProperties[name] = value;
}

void AnalyticsCore::ReapplyUserProperties() {
    for (const auto& [name, value] : SnapshotUserProperties()) _providerHost->SetUserProperty(name, value);
}

void AnalyticsCore::LogBreadcrumb(std::string_view message) {
    ThrowIfDisposed();
    _providerHost->LogBreadcrumb(message);
}

void AnalyticsCore::SetCrashCustomKey(std::string_view key, std::string_view value) {
    ThrowIfDisposed();
    _providerHost->SetCrashCustomKey(key, value);
}

void AnalyticsCore::SetCrashUserId(std::string_view identifier) {
    ThrowIfDisposed();
    _providerHost->SetCrashUserId(identifier);
}

Task<> AnalyticsCore::ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) {
    ThrowIfDisposed();
    if (!exception) co_return;
    // The host lists no reporters until startup ends, so an earlier report would reach none. The
    // awaited result is ignored: a failed startup does not stop the report.
    if (_hasInitializationStarted) co_await _initializationCompletion.GetTask();
    co_await _providerHost->ReportCrashAsync(exception, cancellation);
}

}  // namespace qm
