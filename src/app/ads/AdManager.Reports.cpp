// What analytics and the crash reporter are told. Nothing here changes the course of an ad.

#include <cmath>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/ads/AdFailReason.h"
#include "app/ads/AdManager.h"
#include "core/Error.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Application.h"
#include "platform/AttributionService.h"

namespace qm {
namespace {

constexpr std::string_view AdPlatform = AttributionAdRevenue::MediationName;
constexpr std::string_view AdStateNone = "none";
constexpr std::string_view AdStateBannerOnly = "banner_only";
constexpr Seconds AdBreakStallProbeSeconds{60};
constexpr Seconds AdBreakResumeGraceSeconds{5};
constexpr Seconds AdBreakStallRepeatSeconds{60};
// Limits the repeats that the probe schedules for itself; coming back to the game still arms
// another.
constexpr int AdBreakStallProbeMaxLogs = 5;

std::string_view TextOf(bool value) {
    return value ? "True" : "False";
}

void SetKey(std::string_view key, std::string_view value) {
    Analytics::Diagnostics::SetCustomKey(key, value);
}

}  // namespace

int AdManager::ResolveCurrentLevel() {
    const PlayerSaveData* save = FindCurrentSave();
    // Without a save, events carry level 1.
    return save ? save->Level() : 1;
}

std::string AdManager::SourceOf(AdKind kind) const {
    // Banners and app-open ads are not asked for at an entry point, so they name their own kind
    // instead of the last request's.
    return kind == AdKind::Banner || kind == AdKind::AppOpen ? EnumName(kind) : EnumName(_lastAdEntryPoint);
}

void AdManager::TrackRequest(AdEntryPoint adEntryPoint) {
    // Later events, crash keys and ticket spending read this, so it is set before anything else
    // happens to the request.
    _lastAdEntryPoint = adEntryPoint;
    Analytics::Track(AnalyticsEvents::AdRequest(ResolveCurrentLevel(), EnumName(adEntryPoint)));
}

void AdManager::TrackFailure(int errorCode, std::string_view format) const {
    // Failures outside an ad break, when no player is waiting for an ad, are left out.
    if (!_isAdBreakActive) return;
    Analytics::Track(AnalyticsEvents::AdFail(ResolveCurrentLevel(), EnumName(_lastAdEntryPoint),
                                             AdFailReason::Resolve(errorCode), format));
}

void AdManager::TrackShow(AdKind kind, const AdInfo& ad) const {
    Analytics::Track(AnalyticsEvents::AdShow(ad.Format, AdPlatform, ad.NetworkName, ad.UnitId, ad.Placement,
                                             ad.CreativeId, SourceOf(kind)));
}

void AdManager::TrackClose(AdKind kind, const AdInfo& ad, bool isCompleted) const {
    Analytics::Track(AnalyticsEvents::AdClose(ad.Format, AdPlatform, ad.NetworkName, ad.UnitId, ad.Placement,
                                              ad.CreativeId, SourceOf(kind), isCompleted ? "1" : "0", 0, 0, 0));
}

void AdManager::TrackImpression(AdKind kind, const AdInfo& ad) const {
    // A negative revenue means that the amount is unknown. Sending it would lower the revenue
    // totals; zero is let through.
    if (ad.Revenue < 0) {
        return Log::Warning("[AdManager] Revenue unavailable. revenue={} unit={} network={}", ad.Revenue, ad.UnitId,
                            ad.NetworkName);
    }
    Analytics::Track(AnalyticsEvents::AdImpression(ad.Format, AdPlatform, ad.NetworkName, ad.UnitId, ad.Placement,
                                                   ad.CreativeId, SourceOf(kind), ad.Revenue, "USD",
                                                   ResolveCurrentLevel()));
}

// Rewrites the shared keys from the current fields, so those have to be updated first. A
// fullscreen state outranks the banner: with both present, "ad_state" names the fullscreen ad.
void AdManager::WriteAdCrashContext() const {
    const std::string_view idleState = _isBannerShowing ? AdStateBannerOnly : AdStateNone;
    SetKey("ad_state", _fullscreenAdState.empty() ? idleState : _fullscreenAdState);
    SetKey("ad_placement", EnumName(_lastAdEntryPoint));
    SetKey("ad_banner_visible", TextOf(_isBannerShowing));
    SetKey("ad_network_banner", _bannerAd.NetworkName);
    SetKey("ad_creative_banner", _bannerAd.CreativeId);
}

// Called with an empty state it ends the fullscreen context: "ad_state" falls back to the banner
// or "none", and the network and creative are blanked.
void AdManager::SetFullscreenAdCrashContext(std::string_view adState, const AdInfo& ad) {
    _fullscreenAdState = adState;
    _lastAdNetworkName = ad.NetworkName;
    WriteAdCrashContext();
    SetKey("ad_network_fullscreen", ad.NetworkName);
    SetKey("ad_creative_fullscreen", ad.CreativeId);
}

void AdManager::BeginAdBreakStallProbe(std::string_view adState) {
    // A fresh object restarts the age and clears the probe count and the background flag, so
    // nothing carries over from the previous break.
    _adBreak = {.WasOfflineAtStart = IsOffline()};
    // Also blanks the network name, which stays empty in stall reports until OnDisplayed supplies
    // it.
    SetFullscreenAdCrashContext(adState);
    SetKey("ad_offline_at_show", TextOf(_adBreak.WasOfflineAtStart));
    ArmAdBreakStallProbe(AdBreakStallProbeSeconds);
}

// Has to run when a break ends, or the probe would go on to report a finished ad as stalled.
void AdManager::CancelAdBreakStallProbe() {
    _stallProbe.Stop();
    SetFullscreenAdCrashContext({});
}

void AdManager::NotePauseDuringAdBreak(bool paused) {
    if (paused) {
        // Stays set for the rest of the break, since the probe looks at it after the player has
        // returned.
        _adBreak.WasBackgrounded = true;
    } else {
        // Replaces the pending probe, so a return is checked after 5 seconds instead of up to 60.
        // A result that arrives within that time cancels it.
        ArmAdBreakStallProbe(AdBreakResumeGraceSeconds);
    }
}

void AdManager::ArmAdBreakStallProbe(Seconds delay) {
    // Keeps at most one probe pending.
    _stallProbe.Stop();
    _stallProbe = After(delay, [this] { OnAdBreakStallProbe(); });
}

// Reports a break that has had no result yet, and does not end it. Without interruptions it runs
// about 60, 120, 180, 240 and 300 seconds into the break and then stops.
void AdManager::OnAdBreakStallProbe() {
    // Rounded to whole seconds, so 60.4 is reported as 60.
    const long elapsed = std::lrint(_adBreak.Age.Elapsed().TotalSeconds());
    // The player has left and come back to the game, so the ad is gone although nobody said so.
    const bool isSuspect = _adBreak.WasBackgrounded && Application::IsFocused();
    const std::string_view focused = TextOf(Application::IsFocused());
    const std::string_view backgrounded = TextOf(_adBreak.WasBackgrounded);
    const std::string_view offlineAtShow = TextOf(_adBreak.WasOfflineAtStart);
    const std::string_view offlineNow = TextOf(IsOffline());
    const auto ad =
        fmt::format("entry={} network={} elapsed={}s", EnumName(_lastAdEntryPoint), _lastAdNetworkName, elapsed);
    const auto network = fmt::format("offlineAtShow={} offlineNow={}", offlineAtShow, offlineNow);
    const auto facts = fmt::format("{} focused={} backgrounded={} {}", ad, focused, backgrounded, network);

    // The probe count is raised inside this call. Without it the limit at the end would not be
    // reached and the probe would repeat for as long as the break lasts.
    Log::Warning("[SoftLockProbe] Ad break still active (measure only). {} suspect={} count={}", facts,
                 TextOf(isSuspect), ++_adBreak.ProbeCount);
    // These keys are not cleared when the break ends, so a later crash report can still carry the
    // last stall's values.
    SetKey("adbreak_entry_point", EnumName(_lastAdEntryPoint));
    SetKey("adbreak_network", _lastAdNetworkName);
    SetKey("adbreak_elapsed_sec", std::to_string(elapsed));
    SetKey("adbreak_focused", focused);
    SetKey("adbreak_backgrounded", backgrounded);
    SetKey("adbreak_offline_at_show", offlineAtShow);
    SetKey("adbreak_offline_now", offlineNow);
    Analytics::Diagnostics::LogBreadcrumb("[SoftLockProbe] adbreak stall " + facts);
    // A long ad alone is just logged. The non-fatal report needs a player who left, returned and
    // has the game in focus while the break is still open.
    if (isSuspect) {
        Call(Hooks().ReportNonFatalCallback,
             Error(fmt::format("AdBreakStall(suspect lost callback) {} {}", ad, network)));
    }
    // The fifth report finds the count at 5 and schedules no more.
    if (_adBreak.ProbeCount < AdBreakStallProbeMaxLogs) ArmAdBreakStallProbe(AdBreakStallRepeatSeconds);
}

}  // namespace qm
