#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/config/ConsentState.h"
#include "analytics/events/AnalyticsEvent.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

class AnalyticsErrorNotice;
class IAnalyticsCore;
struct AnalyticsConfig;
struct AnalyticsCoreDependencies;
struct AnalyticsError;
struct AnalyticsStatistics;
struct ProviderStatus;

/// The game's one way to record events, say who is playing and what they agreed to, and reach the crash reporters.
/// Until `Init` nothing leaves it: events wait, and crash calls go nowhere.
///
/// Any thread may call it, except for `Init`, the lifecycle calls and the flushes, which belong to the main one.
class Analytics {
public:
    /// Starts the providers in the background. Throws for a bad configuration or a second call.
    static void Init(AnalyticsConfig config);

    /// `Analytics::Track(AnalyticsEvents::LevelClear(...))`. Returns once the event is queued.
    static void Track(AnalyticsEvent event);
    /// `Analytics::Track("cat_bus_depart", {{"level", 12}, {"warned", true}})`
    static void Track(std::string_view eventId, EventParams parameters = {});

    /// An empty id clears it.
    static void SetUserId(std::string userId);
    /// An empty value clears the property. One that the service would refuse is reported through `OnError`.
    static void SetUserProperty(std::string_view name, std::string_view value);
    static void SetUserProperties(const TextMap& properties);
    static void ClearUserProperty(std::string_view name);
    static TextMap GetUserProperties();
    static void SetConsent(ConsentState consent);

    /// Waits for start-up, sends a batch whatever the flush policy says, and stores what is left.
    static Task<> FlushAsync(CancellationToken cancellation = {});
    static void RequestFlush(bool force = false);
    static void SetAppBackgrounded(bool value, std::string_view source = {});
    static void NotifyQuitRequested();
    /// Cancelling gives up the sending; what is still queued is stored all the same.
    static Task<> NotifyQuitRequestedAsync(CancellationToken cancellation = {});
    static void NotifyLowMemory();

    static std::vector<ProviderStatus> GetProviderStatus();
    static bool HasReadyProvider(AnalyticsChannel channel);
    static AnalyticsStatistics GetStatistics();

    struct Diagnostics {
        static void LogBreadcrumb(std::string_view message);
        /// A non-fatal report. Off the main thread it is handed over, and the task is done at once.
        static Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation = {});
        static void SetCustomKey(std::string_view key, std::string_view value);
        static void SetUserId(std::string_view identifier);
    };

    /// Where the pipeline reports the failures of its background work. See AnalyticsError.h.
    static AnalyticsErrorNotice& OnError();
    static bool HasErrorSubscribers();
    static void ReportError(const AnalyticsError& error);

    /// The collaborators that the game runs with, to be changed in part for `ConfigureDependencies`.
    static AnalyticsCoreDependencies BuildDefaultDependencies();
    /// Rebuilds the core, keeping the waiting events and the user properties. Throws once `Init` has been called.
    static void ConfigureDependencies(const AnalyticsCoreDependencies& dependencies);
    /// Puts a core of another kind behind the facade, such as one that records for a test.
    static void InstallCore(std::shared_ptr<IAnalyticsCore> core);
};

}  // namespace qm
