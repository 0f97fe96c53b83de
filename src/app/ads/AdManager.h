#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/ads/AdTypes.h"
#include "core/Event.h"
#include "core/time/Clock.h"
#include "engine/tasks/Routine.h"
#include "framework/core/MonoSingleton.h"
#include "platform/AdMediation.h"

namespace qm {

/// Owns all advertising. Once consent allows, it keeps one ad of each kind loaded, and it ends every ad that was asked
/// for with exactly one of the caller's two callbacks, either of which may be empty.
class AdManager final : public MonoSingleton<AdManager> {
public:
    using AdEntryPoint = qm::AdEntryPoint;
    using Success = std::function<void()>;
    using Failure = std::function<void(AdFailure)>;
    using ResultReceiver = std::function<void(RewardAdResult)>;

    static constexpr int AdRemovalShopIndex = 30000;

    Event<bool> OnRewardedAdReadyChanged;
    Event<bool> OnInterstitialAdReadyChanged;

    static AdHooks& Hooks();
    /// Whether the player's consent allows ads.
    static bool CanRequestAds();
    static int GetAdSkipTicketCount();
    static int ResolveCurrentLevel();
    static void RecordRewardedAdCompleted();
    static Seconds GetAdLoadRetryDelaySeconds(int failures);

    /// An ad-skip ticket, if the player has one, is spent in place of the ad.
    void ShowRewardAd(AdEntryPoint adEntryPoint, Success success, Failure fail);
    void ShowInterstitialAd(AdEntryPoint adEntryPoint, Success success, Failure fail);
    /// The bare showing, without tickets, checks or an ad break.
    void ShowRewardedAd(ResultReceiver result) { ShowFullscreen(_rewarded, std::move(result)); }
    void ShowInterstitialAd(ResultReceiver result) { ShowFullscreen(_interstitial, std::move(result)); }
    bool TryConsumeAdSkipTicket();
    /// A held ticket spent in place of the ad asked for at that entry. False when none is held.
    bool TrySpendAdSkipTicket(AdEntryPoint adEntryPoint);
    /// From the start of a rewarded or interstitial ad to its result.
    bool IsAdBreakActive() const { return _isAdBreakActive; }

    bool IsRewardedAdReady() const;
    bool IsRewardFlowAdReady() const { return IsRewardedAdReady(); }
    bool IsInterstitialAdReady() const;
    /// Whether `ShowRewardAd` would pay now, by a ticket or by an ad.
    bool IsRewardAdAvailable() const;
    void RequestLoadRewardedAd();
    void RequestLoadRewardFlowAd() { RequestLoadRewardedAd(); }
    void RequestLoadInterstitialAd();

    /// Whether the player has bought away the banner and the app-open ad.
    bool IsAdRemoved() const;
    bool EvaluateRemoveAdCondition(AdEntryPoint) const { return IsAdRemoved(); }
    void OnAdRemovalPurchased();

    void ShowBannerAd();
    void HideBannerAd();
    /// For good: nothing creates it again.
    void DestroyBannerAd();
    bool IsBannerShowing() const { return _isBannerShowing; }

    /// When none is loaded, the next one to load is shown.
    void ShowAppOpenAd();
    /// How many returns to the game pass without that ad: more, the more cats the player owns.
    int GetAppOpenAdInterval() const;

private:
    /// One kind of full-screen ad and how its loading stands.
    struct Unit {
        AdKind Kind;
        /// As analytics names it when a load fails.
        std::string_view Format;
        /// As crash reports name it while it shows.
        std::string_view AdState;
        std::string Id;
        int RetryAttempt = 0;
        bool IsLoadDeferred = false;
        Routine LoadTimer;
    };

    /// What the stall probe knows of the current ad break.
    struct AdBreakRecord {
        Stopwatch Age;
        int ProbeCount = 0;
        bool WasBackgrounded = false;
        bool WasOfflineAtStart = false;
    };

    static constexpr Seconds PostAdCloseLoadDelaySeconds{2};

    template <class Hook, class... Args>
    static void Call(const Hook& hook, Args&&... args) {
        if (hook) hook(std::forward<Args>(args)...);
    }
    static IAdMediation& Mediation();
    static bool IsOffline();

    // Starting and loading.
    void OnAwake() override;
    void OnStart() override;
    void OnDestroySingleton() override;
    void OnApplicationPause(bool paused) override;
    void OnMediationInitialized();
    void OnConsentApplied();
    void RequestInitialAdLoadsIfEligible();
    void Listen(Unit& unit);
    void Load(Unit& unit);
    void LoadAfter(Unit& unit, Seconds delay);
    Routine After(Seconds delay, std::function<void()> action);
    void OnLoadSucceeded(Unit& unit);
    void OnLoadFailed(Unit& unit, int errorCode);
    void AnnounceReady(const Unit& unit, bool isReady) const;
    void SuspendAdLoadsForBackground();
    void FlushDeferredAdLoads();

    // Full-screen ads.
    void RunAdBreak(Unit& unit, Success success, Failure fail);
    void SetAdBreakActive(bool isActive);
    void ShowFullscreen(Unit& unit, ResultReceiver result);
    void DeliverResult(RewardAdResult result);
    void OnDisplayed(const Unit& unit, const AdInfo& ad);
    void OnDisplayFailed(Unit& unit, int errorCode, const AdInfo& ad);
    void OnRewardReceived();
    void OnHidden(Unit& unit, const AdInfo& ad);

    // The banner and the app-open ad.
    void ListenToBanner();
    void CreateBanner();
    void SetBannerShowing(bool isShowing);
    void ShowAppOpenAdInternal();
    void CountReturnToForeground();

    // Analytics and crash reports.
    std::string SourceOf(AdKind kind) const;
    void TrackRequest(AdEntryPoint adEntryPoint);
    void TrackFailure(int errorCode, std::string_view format) const;
    void TrackShow(AdKind kind, const AdInfo& ad) const;
    void TrackClose(AdKind kind, const AdInfo& ad, bool isCompleted) const;
    void TrackImpression(AdKind kind, const AdInfo& ad) const;
    void WriteAdCrashContext() const;
    /// An empty state says that no full-screen ad shows.
    void SetFullscreenAdCrashContext(std::string_view adState, const AdInfo& ad = {});
    void BeginAdBreakStallProbe(std::string_view adState);
    void CancelAdBreakStallProbe();
    void NotePauseDuringAdBreak(bool paused);
    void ArmAdBreakStallProbe(Seconds delay);
    void OnAdBreakStallProbe();

    Unit _rewarded{AdKind::Rewarded, "REWARDED", "rewarded"};
    Unit _interstitial{AdKind::Interstitial, "INTER", "interstitial"};
    Unit _appOpen{AdKind::AppOpen, "APPOPEN", "appopen"};
    bool _isSdkInitialized = false;
    bool _hasRequestedInitialAdLoads = false;
    bool _isAppInBackground = false;
    mutable bool _isAdRemovedCache = false;

    AdEntryPoint _lastAdEntryPoint = AdEntryPoint::Shop;
    ResultReceiver _advertiseResult;
    bool _isAdBreakActive = false;
    bool _isRewardedAdRewardReceived = false;

    std::string _bannerUnitId;
    AdInfo _bannerAd;
    bool _isBannerCreated = false;
    bool _isBannerShowRequested = false;
    bool _isBannerShowing = false;

    int _appOpenForegroundCount = 0;
    bool _isPendingAppOpenShow = false;
    bool _wasAppPaused = false;
    bool _suppressNextAppOpenAd = false;

    std::string_view _fullscreenAdState;
    std::string _lastAdNetworkName;
    AdBreakRecord _adBreak;
    Routine _stallProbe;
};

}  // namespace qm
