/*
 * Runs fullscreen ads from the request to the result. A show method tracks the request and rules
 * out the cases that need no ad, then RunAdBreak blocks input, starts the stall probe and hands a
 * receiver to ShowFullscreen. The mediation's callbacks later feed that receiver through
 * DeliverResult, which ends the break and calls success or failure. One receiver is held at a
 * time.
 */
#include "app/ads/AdManager.h"
#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/wiring/AnalyticsCounterLogic.h"
#include "analytics/wiring/FirstSessionPlaytimeTracker.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/types/GameItem.h"
#include "engine/Preferences.h"
#include "logic/GameLogic.h"
#include "logic/ads/PurchaseAdSkipTicketOfferLogic.h"

namespace qm {
namespace {

// Counts in the preferences, apart from the save's own counter, and covers interstitials as well
// as rewarded ads.
void CountWatchedAd() {
    constexpr std::string_view key = "TotalWatchAdCount";
    Preferences::SetInt(key, Preferences::GetInt(key) + 1);
    Preferences::Flush();
}

}  // namespace

int AdManager::GetAdSkipTicketCount() {
    const PlayerSaveData* save = FindCurrentSave();
    // Having no save counts as no tickets, so TrySpendAdSkipTicket stops before it touches the
    // save.
    return save ? save->Currency().AdSkipTicket() : 0;
}

void AdManager::RecordRewardedAdCompleted() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    GameLogic::AnalyticsCounter().RecordRewardedAdWatched(*save);
    GameLogic::PurchaseAdSkipTicketOffer().RecordRewardedAdCompleted(*save);
}

void AdManager::ShowRewardAd(AdEntryPoint adEntryPoint, Success success, Failure fail) {
    TrackRequest(adEntryPoint);
    // Comes before the offline check, so a ticket still pays without a connection. No ad is
    // counted as watched on this path.
    if (TryConsumeAdSkipTicket()) return Call(success);
    if (IsOffline()) {
        Log::Warning("[AdManager] Reward ad blocked (offline). entry={}", EnumName(adEntryPoint));
        Call(Hooks().ShowOfflineNoticeCallback);
        return Call(fail, AdFailure::Offline);
    }

    // The tutorial may call this later, when the manager could be gone; then neither success nor
    // fail is called.
    const auto show = [self = Handle<AdManager>(this), success, fail] {
        if (self) self->RunAdBreak(self->_rewarded, success, fail);
    };
    const auto& tryShowTutorial = Hooks().TryShowAdTutorialCallback;
    // A tutorial that returns true has taken over the duty to call show. It is not offered when no
    // ad is ready to follow it.
    if (IsRewardedAdReady() && tryShowTutorial && tryShowTutorial(show)) return;
    show();
}

void AdManager::ShowInterstitialAd(AdEntryPoint adEntryPoint, Success success, Failure fail) {
    TrackRequest(adEntryPoint);
    if (IsOffline()) {
        Log::Warning("[AdManager] Interstitial ad blocked (offline). entry={}", EnumName(adEntryPoint));
        return Call(fail, AdFailure::Offline);
    }
    RunAdBreak(_interstitial, std::move(success), std::move(fail));
}

bool AdManager::TryConsumeAdSkipTicket() {
    // TrackRequest must have run first, as it sets this entry point.
    return TrySpendAdSkipTicket(_lastAdEntryPoint);
}

bool AdManager::TrySpendAdSkipTicket(AdEntryPoint adEntryPoint) {
    const int tickets = GetAdSkipTicketCount();
    if (tickets <= 0) return false;
    CurrentSave().Currency().SetAdSkipTicket(tickets - 1);
    GameLogic::PurchaseAdSkipTicketOffer().RecordRewardGrantedByAdSkipTicket();
    Analytics::Track(
        AnalyticsEvents::SpendVirtualCurrency(EnumName(GameItemType::AdSkipTicket), 1, EnumName(adEntryPoint)));
    return true;
}

void AdManager::RunAdBreak(Unit& unit, Success success, Failure fail) {
    // Set before ShowFullscreen, which can answer within the call when no ad is ready; the
    // receiver then undoes this at once.
    SetAdBreakActive(true);
    BeginAdBreakStallProbe(unit.AdState);
    ShowFullscreen(unit, [this, kind = unit.Kind, success, fail](RewardAdResult result) {
        CancelAdBreakStallProbe();
        SetAdBreakActive(false);
        if (result != RewardAdResult::Complete) {
            // Fail means that a rewarded ad was closed without its reward. An ad that was not
            // ready or could not be displayed becomes NoAd.
            return Call(fail, result == RewardAdResult::Fail ? AdFailure::ClosedEarly : AdFailure::NoAd);
        }
        // Recorded before success runs, so that the caller sees the updated save.
        if (kind == AdKind::Rewarded) RecordRewardedAdCompleted();
        Call(success);
    });
}

void AdManager::SetAdBreakActive(bool isActive) {
    _isAdBreakActive = isActive;
    Call(Hooks().SetInputBlockCallback, isActive);
    // The tracker destroys itself once it has no more to do, so it may be absent.
    if (!FirstSessionPlaytimeTracker::HasInstance()) return;
    const auto tracker = FirstSessionPlaytimeTracker::Instance();
    isActive ? tracker->StartAdBreak() : tracker->EndAdBreak();
}

void AdManager::ShowFullscreen(Unit& unit, ResultReceiver result) {
    if (!Mediation().IsReady(unit.Kind)) {
        Log::Info("[AdManager] {} ad is not ready. unit={}", unit.Format, unit.Id);
        // The answer goes out before the reload, and the audio status has not been touched yet.
        Call(result, RewardAdResult::FillRateError);
        return Load(unit);
    }
    // The reward of an earlier ad, reported after that had closed, must not pay for this one.
    _isRewardedAdRewardReceived = false;
    Call(Hooks().BackupAudioStatusCallback);
    // Stored before Show, so that a callback arriving during that call finds it.
    _advertiseResult = std::move(result);
    AnnounceReady(unit, false);
    Mediation().Show(unit.Kind);
}

void AdManager::DeliverResult(RewardAdResult result) {
    // Emptied before the call, so a receiver hears at most one result and may start another ad
    // without having its new receiver erased afterwards.
    Call(std::exchange(_advertiseResult, nullptr), result);
}

void AdManager::OnDisplayed(const Unit& unit, const AdInfo& ad) {
    if (unit.Kind == AdKind::AppOpen) {
        _isPendingAppOpenShow = false;
        _appOpenForegroundCount = 0;
    }
    AnnounceReady(unit, false);
    SetFullscreenAdCrashContext(unit.AdState, ad);
    TrackShow(unit.Kind, ad);
}

void AdManager::OnDisplayFailed(Unit& unit, int errorCode, const AdInfo& ad) {
    Log::Info("[AdManager] {} ad failed to display: {}", unit.Format, errorCode);
    TrackFailure(errorCode, ad.Format);
    // An app-open ad reloads after a delay and leaves the stored receiver alone.
    if (unit.Kind == AdKind::AppOpen) return LoadAfter(unit, PostAdCloseLoadDelaySeconds);
    AnnounceReady(unit, false);
    Load(unit);
    DeliverResult(RewardAdResult::FillRateError);
}

void AdManager::OnRewardReceived() {
    CountWatchedAd();
    // Just a note for OnHidden; the reward is granted when the ad closes.
    _isRewardedAdRewardReceived = true;
}

// Tracking, reloading and restoring audio all precede the result, because the receiver may start
// another ad at once. That ad would change the entry point and back up the audio before this one
// had restored it.
void AdManager::OnHidden(Unit& unit, const AdInfo& ad) {
    const bool wasRewarded = unit.Kind == AdKind::Rewarded && _isRewardedAdRewardReceived;
    TrackClose(unit.Kind, ad, wasRewarded || unit.Kind == AdKind::AppOpen);
    LoadAfter(unit, PostAdCloseLoadDelaySeconds);
    Call(Hooks().RestoreAudioStatusCallback);

    if (unit.Kind == AdKind::AppOpen) {
        // Other kinds have this cleared by the receiver, through CancelAdBreakStallProbe.
        SetFullscreenAdCrashContext({});
    } else if (unit.Kind == AdKind::Interstitial) {
        // For a rewarded ad OnRewardReceived has already counted.
        CountWatchedAd();
        DeliverResult(RewardAdResult::Complete);
    } else {
        DeliverResult(wasRewarded ? RewardAdResult::Complete : RewardAdResult::Fail);
    }
}

}  // namespace qm
