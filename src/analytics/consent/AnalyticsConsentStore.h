#pragma once

#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/time/DateTime.h"

namespace qm {

QM_ENUM(AnalyticsConsentStatus, Unset, Granted, Denied);
QM_ENUM(AnalyticsConsentRegion, Unknown, Gdpr, Other);
// Who decided: the form at start-up, the region that needs no form, or the form shown again from the settings.
QM_ENUM(AnalyticsConsentSource, Ump, AutoNonGdpr, CmpRerun);

/// The analytics consent decision in the preferences. Only the status is read back; the rest is the record of it.
struct AnalyticsConsentStore {
    static constexpr std::string_view StatusKey = "qmr.consent.analytics";
    static constexpr std::string_view DecidedAtUtcKey = "qmr.consent.decidedAtUtc";
    static constexpr std::string_view RegionKey = "qmr.consent.region";
    static constexpr std::string_view SourceKey = "qmr.consent.source";
    static constexpr std::string_view PendingRecordKey = "qmr.consent.record.pending";
    static constexpr std::string_view GrantedValue = "granted";
    static constexpr std::string_view DeniedValue = "denied";

    static AnalyticsConsentStatus LoadStatus();
    static AnalyticsConsentStatus ParseStatus(std::string_view text);
    /// Reaches the disk at once.
    static void SaveDecision(bool isGranted, AnalyticsConsentRegion region, AnalyticsConsentSource source,
                             DateTime decidedAtUtc, std::string_view appVersion);

    static std::string FormatUtc(DateTime time);
    static std::string SerializeSource(AnalyticsConsentSource source);
    static std::string BuildRecordJson(bool isGranted, AnalyticsConsentRegion region, AnalyticsConsentSource source,
                                       std::string_view appVersion, DateTime decidedAtUtc);
};

}  // namespace qm
