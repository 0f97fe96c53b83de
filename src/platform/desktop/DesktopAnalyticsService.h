#pragma once

#include "platform/AnalyticsService.h"
#include "platform/desktop/ServiceJournal.h"

namespace qm {

/// Writes lines of the kinds "event", "userId" and "userProperty". Collection begins off.
class DesktopAnalyticsService final : public IAnalyticsService {
public:
    static DesktopAnalyticsService& Current();

    void SetCollectionEnabled(bool enabled) override { _isCollecting = enabled; }
    void LogEvent(std::string_view name, const std::vector<AnalyticsServiceParameter>& parameters) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;

    ServiceJournal Journal{"analytics"};

private:
    bool _isCollecting = false;
};

}  // namespace qm
