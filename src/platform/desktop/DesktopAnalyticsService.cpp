/*
 * Analytics calls become records in a local journal, but only while collection is on. Calls made
 * while it is off are dropped, not queued for later.
 */
#include "platform/desktop/DesktopAnalyticsService.h"

#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(IAnalyticsService, DesktopAnalyticsService);

DesktopAnalyticsService& DesktopAnalyticsService::Current() {
    return Ports::GetAs<IAnalyticsService, DesktopAnalyticsService>();
}

void DesktopAnalyticsService::LogEvent(std::string_view name,
                                       const std::vector<AnalyticsServiceParameter>& parameters) {
    if (!_isCollecting) return;
    Json values = Json::Object();
    for (const auto& [key, value] : parameters) {
        // The visit builds the Json from whichever type the variant holds, so a value is recorded
        // in its own type instead of being turned into text first.
        values.Set(key, std::visit([](const auto& held) { return Json(held); }, value));
    }
    Journal.Append("event", Json::Object({{"name", name}, {"parameters", values}}));
}

void DesktopAnalyticsService::SetUserId(std::string_view userId) {
    if (_isCollecting) Journal.Append("userId", Json::Object({{"value", userId}}));
}

void DesktopAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (_isCollecting) Journal.Append("userProperty", Json::Object({{"name", name}, {"value", value}}));
}

}  // namespace qm
