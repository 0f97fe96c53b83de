/*
 * Passes crash data on to the platform's crash service, once the shared Firebase start-up has
 * succeeded. Initialization raises one flag at its very end, and the reporting methods test that
 * flag first, so whatever arrives earlier is dropped and not queued.
 */
#include "analytics/providers/FirebaseCrashlyticsAdapter.h"

#include "analytics/providers/FirebaseInitializer.h"
#include "core/Log.h"
#include "platform/CrashService.h"
#include "platform/Ports.h"

namespace qm {
namespace {

ICrashService& Service() {
    return Ports::Get<ICrashService>();
}

}  // namespace

const ProviderDescriptor& FirebaseCrashlyticsAdapter::Descriptor() {
    using enum ProviderCapabilities;
    static const ProviderDescriptor descriptor{
        .Name = std::string(ProviderNames::CrashReports),
        .Channel = AnalyticsChannel::Diagnostics,
        .Caps = CrashReporting | Breadcrumbs | CustomKeys | NonFatal,
        .Limits = {.MaxCustomKeys = 64, .MaxBreadcrumbs = 100, .MaxMessageLength = 1024}};
    return descriptor;
}

Task<> FirebaseCrashlyticsAdapter::InitializeAsync(ProviderConfig, CancellationToken cancellation) {
    const auto report = co_await FirebaseInitializer::EnsureInitializedReportAsync(cancellation);
    // A failed start-up ends here without an exception. The flag stays false, so the failure shows
    // only in the log and in IsInitialized().
    if (!report.IsSucceeded()) {
        Log::Error("[FirebaseCrashlyticsAdapter] Firebase initialization failed: {}", ToString(report));
        co_return;
    }
    Service().SetCollectionEnabled(true);
    Service().SetUncaughtErrorsFatal(true);
    Log::Info("[FirebaseCrashlyticsAdapter] Initialized successfully.");
    // Set last, so that another thread that reads true finds collection and the fatal-error
    // setting already configured.
    _isInitialized = true;
}

Task<> FirebaseCrashlyticsAdapter::ReportCrashAsync(std::exception_ptr exception, CancellationToken) {
    // A null exception pointer holds nothing to record and is ignored. The call is made before the
    // method returns, which leaves the token nothing to cancel.
    if (_isInitialized && exception) Service().RecordNonFatal(exception);
    return {};
}

void FirebaseCrashlyticsAdapter::LogBreadcrumb(std::string_view message) {
    if (_isInitialized && !message.empty()) Service().LogBreadcrumb(message);
}

void FirebaseCrashlyticsAdapter::SetCustomKey(std::string_view key, std::string_view value) {
    if (_isInitialized && !key.empty()) Service().SetCustomKey(key, value);
}

void FirebaseCrashlyticsAdapter::SetUserId(std::string_view identifier) {
    if (_isInitialized) Service().SetUserId(identifier);
}

}  // namespace qm
