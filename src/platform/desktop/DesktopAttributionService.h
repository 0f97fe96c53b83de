#pragma once

#include "platform/AttributionService.h"
#include "platform/desktop/ServiceJournal.h"

namespace qm {

/// Writes lines of the kinds "session", "event" and "adRevenue". A session begins once it is both started and enabled.
class DesktopAttributionService final : public IAttributionService {
public:
    static DesktopAttributionService& Current();

    void Start(std::string_view appToken, AttributionEnvironment environment) override;
    void SetEnabled(bool enabled) override;
    void TrackEvent(const AttributionEvent& event) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;
    void AddGlobalCallbackParameter(std::string_view key, std::string_view value) override;
    void RemoveGlobalCallbackParameter(std::string_view key) override { _globalParameters.Remove(key); }

    ServiceJournal Journal{"attribution"};

private:
    void BeginSessionIfDue();
    void Track(std::string_view kind, Json record, const std::optional<AttributionRevenue>& revenue,
               const std::map<std::string, std::string>& parameters);

    /// Set by `Start`.
    std::optional<AttributionEnvironment> _environment;
    bool _isEnabled = true;
    bool _hasSession = false;
    JsonObject _globalParameters;
};

}  // namespace qm
