/*
 * Replaces the analytics backend with one that keeps events, user data, consent, breadcrumbs and
 * crash reports in memory. Calls arrive through the IAnalyticsCore interface and land in public
 * fields, which a test reads directly or through the query helpers. Nothing is sent, and flush,
 * quit and background notices leave no trace.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/Analytics.h"
#include "analytics/pipeline/IAnalyticsCore.h"

namespace qm {

/// Stands behind `Analytics` until the engine stops or the test ends, and keeps what the game tells it:
///
///     const auto analytics = RecordedAnalytics::Install();
///     EXPECT_EQ(analytics->Count("level_clear"), 1);
///     EXPECT_EQ(analytics->Last<int>("level_clear", "level"), 12);
class RecordedAnalytics final : public IAnalyticsCore {
public:
    // The caller shares ownership of the recorder, so its fields stay readable for as long as the
    // test holds the returned pointer.
    static std::shared_ptr<RecordedAnalytics> Install() {
        auto recorded = std::make_shared<RecordedAnalytics>();
        Analytics::InstallCore(recorded);
        return recorded;
    }

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const AnalyticsEvent& event : Events) ids.push_back(event.SpecEventId);
        return ids;
    }
    int Count(std::string_view eventId) const {
        return static_cast<int>(std::ranges::count(Events, eventId, &AnalyticsEvent::SpecEventId));
    }
    /// A parameter of the latest such event. Throws when there is none, or when it is no `T`.
    template <class T>
    T Last(std::string_view eventId, std::string_view key) const {
        // Searches from the back, so the latest event with this id wins: with levels 11 and then
        // 12 recorded, the answer is 12.
        const auto event = std::ranges::find(Events.rbegin(), Events.rend(), eventId, &AnalyticsEvent::SpecEventId);
        if (event == Events.rend()) throw NotFoundError("No event " + std::string(eventId));
        const auto parameter = std::ranges::find(event->Parameters, key, &EventParam::Key);
        if (parameter == event->Parameters.end()) throw NotFoundError("No parameter " + std::string(key));
        // T has to be the exact type held: std::get converts nothing, so a parameter stored as a
        // float does not answer to int.
        return std::get<T>(parameter->Value);
    }

    std::vector<AnalyticsEvent> Events;
    /// Every id that was set, an empty one for each clearing.
    std::vector<std::string> UserIds;
    TextMap UserProperties;
    ConsentState Consent;
    std::vector<std::string> Breadcrumbs;
    /// Each non-fatal report as "Kind: message".
    std::vector<std::string> CrashReports;
    TextMap CrashKeys;
    std::string CrashUserId;
    /// What `Analytics::GetProviderStatus` answers.
    std::vector<ProviderStatus> Providers{
        {"Recorded", AnalyticsChannel::Analytics, ProviderLifecycleState::Initialized},
        {"RecordedCrashes", AnalyticsChannel::Diagnostics, ProviderLifecycleState::Initialized}};

private:
    // Starting the core overwrites whatever consent was recorded before with the configured
    // default.
    void Init(AnalyticsConfig config) override { Consent = config.ConsentDefault; }
    void Track(AnalyticsEvent event) override { Events.push_back(std::move(event)); }
    Task<> FlushAsync(CancellationToken) override { return {}; }
    void SetUserId(std::string userId) override { UserIds.push_back(std::move(userId)); }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        // An empty value ends with the name absent, not mapped to empty text, so a cleared
        // property looks like one never set.
        UserProperties[std::string(name)] = value;
        if (value.empty()) UserProperties.erase(std::string(name));
    }
    TextMap GetUserProperties() const override { return UserProperties; }
    void SetConsent(ConsentState consent) override { Consent = consent; }
    std::vector<ProviderStatus> GetProviderStatus() const override { return Providers; }
    void SetAppBackgrounded(bool, std::string_view) override {}
    void RequestFlush(bool) override {}
    void NotifyQuitRequested() override {}
    Task<> NotifyQuitRequestedAsync(CancellationToken) override { return {}; }
    void NotifyLowMemory() override {}
    AnalyticsStatistics GetStatistics() const override { return {}; }
    void LogBreadcrumb(std::string_view message) override { Breadcrumbs.emplace_back(message); }
    void SetCrashCustomKey(std::string_view key, std::string_view value) override {
        // Unlike a user property, a key given an empty value stays in the map.
        CrashKeys[std::string(key)] = value;
    }
    void SetCrashUserId(std::string_view identifier) override { CrashUserId = identifier; }
    Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken) override {
        // A null exception adds no entry, so the size of CrashReports counts real exceptions only.
        if (exception) CrashReports.push_back(Describe(exception));
        return {};
    }
};

}  // namespace qm
