/*
 * Gets full-screen ads loaded and keeps retrying when that fails. Start-up passes the consent to
 * the mediation, and the first loads begin once both the SDK and the consent are ready, whichever
 * comes last. From then on each unit carries its own timer, retry count and deferral flag through
 * Load, OnLoadSucceeded and OnLoadFailed. Going to the background turns waiting timers into
 * deferred loads, and coming back restarts them after a short delay. The readiness and ad-removal
 * queries draw on the mediation, the consent and the current save.
 */
#include "app/ads/AdManager.h"

#include <algorithm>

#include "analytics/consent/AnalyticsConsentController.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/templates/Template.h"
#include "platform/ConsentPlatform.h"
#include "platform/Device.h"
#include "platform/Ports.h"

namespace qm {

QM_COMPONENT(AdManager);

namespace {

constexpr Seconds OfflineAdLoadRecheckSeconds{30};
constexpr int AdLoadRetryMinExponent = 2;
constexpr int AdLoadRetryMaxExponent = 6;

struct AdSettings {
    std::string RewardedAdUnitId;
    std::string InterstitialAdUnitId;
    std::string BannerAdUnitId;
    std::string AppOpenAdUnitId;

    void Bind(Fields& fields) {
        fields.Value("rewardedAdUnitId", RewardedAdUnitId);
        fields.Value("interstitialAdUnitId", InterstitialAdUnitId);
        fields.Value("bannerAdUnitId", BannerAdUnitId);
        fields.Value("appOpenAdUnitId", AppOpenAdUnitId);
    }
};

ProcessState<AdHooks> hooks;

}  // namespace

AdHooks& AdManager::Hooks() {
    return *hooks;
}

bool AdManager::CanRequestAds() {
    return Ports::Get<IConsentPlatform>().CanRequestAds();
}

// Doubles the wait with each failure, as a power of two whose exponent is held between 2 and 6:
// failures 1 and 2 both wait 4 seconds, 3 waits 8, and 6 or more wait 64.
Seconds AdManager::GetAdLoadRetryDelaySeconds(int failures) {
    return static_cast<float>(1 << std::clamp(failures, AdLoadRetryMinExponent, AdLoadRetryMaxExponent));
}

bool AdManager::IsRewardedAdReady() const {
    // Consent is asked again on each query, so an ad that is already loaded stops counting as
    // ready when consent no longer allows ads.
    return CanRequestAds() && Mediation().IsReady(AdKind::Rewarded);
}

bool AdManager::IsInterstitialAdReady() const {
    return CanRequestAds() && Mediation().IsReady(AdKind::Interstitial);
}

bool AdManager::IsRewardAdAvailable() const {
    // A ticket is enough by itself, even offline; an ad needs both a connection and a loaded unit.
    return GetAdSkipTicketCount() > 0 || (!IsOffline() && IsRewardedAdReady());
}

void AdManager::RequestLoadRewardedAd() {
    if (CanRequestAds()) Load(_rewarded);
}

void AdManager::RequestLoadInterstitialAd() {
    if (CanRequestAds()) Load(_interstitial);
}

bool AdManager::IsAdRemoved() const {
    const PlayerSaveData* save = FindCurrentSave();
    // Only a positive answer is kept. While the cache is false the purchase list is searched on
    // each call, so a save that appears later, or a purchase recorded later, is still noticed.
    if (!_isAdRemovedCache && save) {
        _isAdRemovedCache = std::ranges::any_of(save->Shop().ShopSaveDataList(), [](const auto& record) {
            return record->ShopIndex == AdRemovalShopIndex && record->PurchaseCount > 0;
        });
    }
    return _isAdRemovedCache;
}

void AdManager::OnAdRemovalPurchased() {
    // Set directly, so that ads count as removed from here on whether or not the save already
    // holds the purchase record.
    _isAdRemovedCache = true;
    DestroyBannerAd();
    // Repeated here because DestroyBannerAd reaches this callback only when a banner had been
    // created.
    Call(Hooks().ClearBannerSpacerCallback);
}

IAdMediation& AdManager::Mediation() {
    return Ports::Get<IAdMediation>();
}

bool AdManager::IsOffline() {
    return !Ports::Get<IDevice>().IsOnline();
}

void AdManager::OnAwake() {
    const auto settings = LoadSettings<AdSettings>("AdSettings");
    if (!settings) throw NotFoundError("[AdManager] The resource AdSettings is missing.");
    _rewarded.Id = settings->RewardedAdUnitId;
    _interstitial.Id = settings->InterstitialAdUnitId;
    _appOpen.Id = settings->AppOpenAdUnitId;
    _bannerUnitId = settings->BannerAdUnitId;
}

void AdManager::OnStart() {
    Mediation().SetHasUserConsent(CanRequestAds());
    AnalyticsConsentController::OnConsentApplied().Subscribe(this, &AdManager::OnConsentApplied);
    // Subscribed before Initialize is called, so that the event cannot be missed even if it is
    // raised during that call.
    Mediation().OnInitialized.Subscribe(this, &AdManager::OnMediationInitialized);
    Mediation().Initialize();
}

void AdManager::OnDestroySingleton() {
    Call(Hooks().ClearBannerSpacerCallback);
}

void AdManager::OnApplicationPause(bool paused) {
    _isAppInBackground = paused;
    if (_isAdBreakActive) NotePauseDuringAdBreak(paused);
    if (paused) {
        _wasAppPaused = true;
        // Marks the coming return as one from an ad, which CountReturnToForeground then leaves
        // uncounted. The |= keeps an earlier mark that has not been used yet.
        _suppressNextAppOpenAd |= _isAdBreakActive;
        SuspendAdLoadsForBackground();
    } else {
        FlushDeferredAdLoads();
        // A resume that no pause came before is not a return to the game and is not counted.
        if (_wasAppPaused) CountReturnToForeground();
    }
}

void AdManager::OnMediationInitialized() {
    // A repeated event stops here; otherwise the handlers below would be subscribed a second time.
    if (std::exchange(_isSdkInitialized, true)) return;
    for (Unit* unit : {&_rewarded, &_interstitial, &_appOpen}) Listen(*unit);
    Mediation().Events(AdKind::Rewarded).OnRewardReceived.Subscribe(this, &AdManager::OnRewardReceived);
    ListenToBanner();
    RequestInitialAdLoadsIfEligible();
}

void AdManager::OnConsentApplied() {
    Mediation().SetHasUserConsent(CanRequestAds());
    RequestInitialAdLoadsIfEligible();
}

void AdManager::RequestInitialAdLoadsIfEligible() {
    // Both initialization and consent lead here, in either order. The exchange stands last so that
    // the flag is set only when the other two conditions hold; placed earlier, a call that came
    // too soon would use up the single start.
    if (!_isSdkInitialized || !CanRequestAds() || std::exchange(_hasRequestedInitialAdLoads, true)) return;
    Load(_rewarded);
    Load(_interstitial);
    CreateBanner();
    Load(_appOpen);
}

void AdManager::Listen(Unit& unit) {
    AdEvents& events = Mediation().Events(unit.Kind);
    // The handlers hold the unit by reference, which works because the units are members of this
    // same object.
    events.OnLoaded.Subscribe(this, [this, &unit] { OnLoadSucceeded(unit); });
    events.OnLoadFailed.Subscribe(this, [this, &unit](int code) { OnLoadFailed(unit, code); });
    events.OnDisplayed.Subscribe(this, [this, &unit](const AdInfo& ad) { OnDisplayed(unit, ad); });
    events.OnDisplayFailed.Subscribe(this,
                                     [this, &unit](int code, const AdInfo& ad) { OnDisplayFailed(unit, code, ad); });
    events.OnClicked.Subscribe(this, [&unit] { Log::Debug("[AdManager] {} ad clicked", unit.Format); });
    events.OnRevenuePaid.Subscribe(this, [this, &unit](const AdInfo& ad) { TrackImpression(unit.Kind, ad); });
    events.OnHidden.Subscribe(this, [this, &unit](const AdInfo& ad) { OnHidden(unit, ad); });
}

void AdManager::Load(Unit& unit) {
    unit.LoadTimer.Stop();
    // A load asked for in the background is only noted, and FlushDeferredAdLoads takes it up on
    // return. Offline, no request is sent and no failure counted: Load simply runs again after 30
    // seconds.
    unit.IsLoadDeferred = _isAppInBackground;
    if (unit.IsLoadDeferred) return;
    if (IsOffline()) return LoadAfter(unit, OfflineAdLoadRecheckSeconds);
    Mediation().Load(unit.Kind, unit.Id);
}

void AdManager::LoadAfter(Unit& unit, Seconds delay) {
    unit.LoadTimer.Stop();
    unit.LoadTimer = After(delay, [this, &unit] { Load(unit); });
}

// The action is taken by value so that it lives in the coroutine's frame until the delay is over.
Routine AdManager::After(Seconds delay, std::function<void()> action) {
    co_await DelayUnscaled(delay);
    action();
}

void AdManager::OnLoadSucceeded(Unit& unit) {
    Log::Debug("[AdManager] {} ad loaded", unit.Format);
    unit.RetryAttempt = 0;
    AnnounceReady(unit, true);
    // The pending request is consumed before ad removal is checked, so a purchase made while the
    // ad was loading drops the request for good. Other kinds leave the flag untouched, because the
    // first test ends the chain.
    if (unit.Kind != AdKind::AppOpen || !std::exchange(_isPendingAppOpenShow, false) || IsAdRemoved()) return;
    Log::Info("[AdManager] Auto-show pending AppOpen");
    ShowAppOpenAdInternal();
}

void AdManager::OnLoadFailed(Unit& unit, int errorCode) {
    Log::Info("[AdManager] {} ad failed to load: {}", unit.Format, errorCode);
    TrackFailure(errorCode, unit.Format);
    AnnounceReady(unit, false);
    // The count goes up before the delay is worked out, so the first failure passes 1. A
    // successful load sets it back to 0.
    LoadAfter(unit, GetAdLoadRetryDelaySeconds(++unit.RetryAttempt));
}

void AdManager::AnnounceReady(const Unit& unit, bool isReady) const {
    if (unit.Kind == AdKind::Rewarded) OnRewardedAdReadyChanged.Raise(isReady);
    if (unit.Kind == AdKind::Interstitial) OnInterstitialAdReadyChanged.Raise(isReady);
}

void AdManager::SuspendAdLoadsForBackground() {
    for (Unit* unit : {&_rewarded, &_interstitial, &_appOpen}) {
        // A timer still waiting becomes a deferred load, while |= keeps a deferral that Load had
        // already noted.
        unit->IsLoadDeferred |= unit->LoadTimer.IsRunning();
        unit->LoadTimer.Stop();
    }
}

void AdManager::FlushDeferredAdLoads() {
    for (Unit* unit : {&_rewarded, &_interstitial, &_appOpen}) {
        // The old wait is not resumed: a retry that had 60 seconds left starts 2 seconds after the
        // return instead.
        if (std::exchange(unit->IsLoadDeferred, false)) LoadAfter(*unit, PostAdCloseLoadDelaySeconds);
    }
}

}  // namespace qm
