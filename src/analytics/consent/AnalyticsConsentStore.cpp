/*
 * Writes a consent decision to the preferences as separate values and as one JSON record, and
 * reads back the status. Both forms use the same helpers for the time and the source, so their
 * texts agree.
 */
#include "analytics/consent/AnalyticsConsentStore.h"

#include "core/json/Json.h"
#include "core/text/Strings.h"
#include "engine/Preferences.h"

namespace qm {

AnalyticsConsentStatus AnalyticsConsentStore::LoadStatus() {
    return ParseStatus(Preferences::GetString(StatusKey));
}

// The match is exact and respects letter case: "Granted" or an empty text gives `Unset`, so an
// unreadable status counts as no decision.
AnalyticsConsentStatus AnalyticsConsentStore::ParseStatus(std::string_view text) {
    if (text == GrantedValue) return AnalyticsConsentStatus::Granted;
    return text == DeniedValue ? AnalyticsConsentStatus::Denied : AnalyticsConsentStatus::Unset;
}

void AnalyticsConsentStore::SaveDecision(bool isGranted, AnalyticsConsentRegion region, AnalyticsConsentSource source,
                                         DateTime decidedAtUtc, std::string_view appVersion) {
    Preferences::SetString(StatusKey, std::string(isGranted ? GrantedValue : DeniedValue));
    Preferences::SetString(DecidedAtUtcKey, FormatUtc(decidedAtUtc));
    Preferences::SetString(RegionKey, EnumName(region));
    Preferences::SetString(SourceKey, SerializeSource(source));
    // There is one slot for the record, so a new decision overwrites the one before it.
    Preferences::SetString(PendingRecordKey, BuildRecordJson(isGranted, region, source, appVersion, decidedAtUtc));
    Preferences::Flush();
}

// The closing Z is literal text in the pattern, so the time passed in must already be UTC.
std::string AnalyticsConsentStore::FormatUtc(DateTime time) {
    return time.Format("yyyy-MM-dd'T'HH:mm:ss'Z'");
}

// Lowers only the first letter: `AutoNonGdpr` becomes "autoNonGdpr".
std::string AnalyticsConsentStore::SerializeSource(AnalyticsConsentSource source) {
    const std::string name = EnumName(source);
    return ToLower(name.substr(0, 1)) + name.substr(1);
}

std::string AnalyticsConsentStore::BuildRecordJson(bool isGranted, AnalyticsConsentRegion region,
                                                   AnalyticsConsentSource source, std::string_view appVersion,
                                                   DateTime decidedAtUtc) {
    return Json::Object({{"granted", isGranted},
                         {"region", EnumName(region)},
                         {"source", SerializeSource(source)},
                         {"appVersion", appVersion},
                         {"decidedAtUtc", FormatUtc(decidedAtUtc)}})
        .Dump();
}

}  // namespace qm
