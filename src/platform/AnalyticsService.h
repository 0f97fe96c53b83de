#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm {

struct AnalyticsServiceParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;
};

/// The service that collects the game's events. While collection is off it takes nothing. Any call may throw.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsServiceParameter>& parameters) = 0;
    /// An empty id clears it.
    virtual void SetUserId(std::string_view userId) = 0;
    /// An empty value clears the property.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace qm
