/*
 * Brings up Firebase during the boot and treats it as dispensable: both tasks ask
 * EnsureCloudInitialized first, and if its report is a failure they give up their own work but
 * still return true. Failures go to the error log and, as the same line, to the breadcrumbs. The
 * remote configuration passes through named stages in a fixed order, and _stage tells which one
 * broke.
 */
#include "framework/boot/CloudTasks.h"

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/Resources.h"
#include "framework/core/FrameworkHooks.h"
#include "platform/AnalyticsService.h"
#include "platform/CrashService.h"
#include "platform/Ports.h"
#include "platform/RemoteConfig.h"

namespace qm {
namespace {

// Firebase Remote Config reuses values fetched less than this long ago: a start six hours after a
// fetch takes the cached ones, a start after thirteen hours asks the server.
constexpr TimeSpan CacheExpiration = TimeSpan::FromHours(12);
constexpr std::string_view WithDefaults = "Continuing boot with Remote Config defaults.";

void ReportFailure(const IBootTask& task, std::string_view what) {
    const std::string line = fmt::format("[Boot] {}: {}", task.TaskName(), what);
    Log::Error(line);
    FrameworkHooks::Current().LogBreadcrumb(line);
}

void ReportUnavailable(const IBootTask& task, const FirebaseInitializationReport& report, std::string_view ending) {
    std::string reason;
    switch (report.Outcome) {
        case FirebaseInitializationOutcome::CircuitOpen:
            reason = fmt::format(
                "Firebase initialization circuit is open after repeated failures. Last status '{}', next attempt "
                "allowed in {}ms.",
                report.Status, report.RetryEligibleInMs);
            break;
        case FirebaseInitializationOutcome::TimedOut:
            reason = fmt::format("Firebase dependency check did not finish in time ({}).", report.Detail);
            break;
        default:
            reason = fmt::format("Could not resolve all Firebase dependencies. Status '{}' ({}).", report.Status,
                                 report.Detail);
    }
    ReportFailure(task, fmt::format("{} {}", reason, ending));
}

// Guards one stage by itself, so that a failure to switch on analytics does not keep crash reports
// from being switched on. Within a stage, an exception skips the rest of its work.
void RunStage(const IBootTask& task, std::string_view stage, void (*work)()) {
    try {
        work();
    } catch (const std::exception& error) {
        ReportFailure(task, fmt::format("stage '{}' failed: {}. Continuing boot.", stage, Describe(error)));
    }
}

// Flattens the top level to plain values: {"a": 1, "b": {"c": 2}, "d": null} gives a as 1, b as
// its JSON text, and no d. Blank text gives no defaults, and parse errors are left to the caller.
JsonObject ParseDefaults(std::string_view text) {
    JsonObject defaults;
    if (IsBlank(text)) return defaults;
    // Held in a local for the whole loop, since the entries may refer into it.
    const Json document = Json::Parse(text);
    for (const auto& [name, value] : document.AsObject()) {
        if (value.IsNull()) {
            Log::Warning(
                "[Boot] InitializeFirebaseRemoteConfig: Remote Config default '{}' is null or has an unsupported type "
                "and was skipped.",
                name);
        } else {
            defaults.Set(name, value.IsObject() || value.IsArray() ? value.Dump() : value);
        }
    }
    return defaults;
}

// A missing file or an Error while reading gives an empty set, so the defaults stage still runs
// and the fetch still follows.
JsonObject LoadDefaults() {
    try {
        if (const auto text = Resources::Read("remote_config_defaults", ".json")) return ParseDefaults(*text);
        Log::Warning("[Boot] remote_config_defaults not found in Resources. Using empty defaults.");
    } catch (const Error& error) {
        Log::Error("Failed to load Firebase RemoteConfig default values! {}", Describe(error));
    }
    return {};
}

}  // namespace

Task<bool> InitializeFirebase::RunInternalAsync() {
    const auto report = co_await FrameworkHooks::Current().EnsureCloudInitialized();
    if (!report.IsSucceeded()) {
        ReportUnavailable(*this, report,
                          report.Outcome == FirebaseInitializationOutcome::TimedOut
                              ? "The native call keeps running; continuing boot without Firebase."
                              : "Continuing boot without Firebase.");
        // False would make Boot throw and end the start-up.
        co_return true;
    }
    RunStage(*this, "analytics_collection_enable", [] { Ports::Get<IAnalyticsService>().SetCollectionEnabled(true); });
    RunStage(*this, "crashlytics_collection_enable", [] {
        Ports::Get<ICrashService>().SetCollectionEnabled(true);
        Ports::Get<ICrashService>().SetUncaughtErrorsFatal(true);
    });
    co_return true;
}

Task<bool> InitializeFirebaseRemoteConfig::RunInternalAsync() {
    try {
        co_await LoadAsync();
    } catch (const std::exception& error) {
        // Each stage is named before its work begins, so _stage still holds the one that threw.
        ReportStageFailure(Describe(error));
    }
    co_return true;
}

Task<> InitializeFirebaseRemoteConfig::LoadAsync() {
    _stage = "dependency";
    const auto report = co_await FrameworkHooks::Current().EnsureCloudInitialized();
    if (!report.IsSucceeded()) co_return ReportUnavailable(*this, report, WithDefaults);
    const auto config = Ports::Share<IRemoteConfig>();

    _stage = "defaults";
    // Installed before the fetch, so that a failed fetch still leaves values to read.
    co_await config->SetDefaultsAsync(LoadDefaults());

    _stage = "fetch";
    co_await config->FetchAsync(CacheExpiration);

    _stage = "status";
    const FetchInfo info = config->Info();
    // A fetch may end without an exception and still not have succeeded, so the status decides
    // whether anything is activated.
    if (info.LastFetchStatus != FetchStatus::Success) {
        co_return ReportStageFailure(fmt::format("LastFetchStatus '{}'", info.LastFetchStatus));
    }

    _stage = "activate";
    // A false result is only logged and does not count as a failure.
    const bool activated = co_await config->ActivateAsync();
    Log::Info("[Boot] {}: remote data loaded and ready (activated={}, last fetch time {}).", TaskName(), activated,
              info.FetchTime.ToIso());
}

void InitializeFirebaseRemoteConfig::ReportStageFailure(const std::string& detail) const {
    ReportFailure(*this, fmt::format("stage '{}' failed: {}. {}", _stage, detail, WithDefaults));
}

}  // namespace qm
