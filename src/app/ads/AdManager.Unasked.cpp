// The two ads that the player does not ask for: the banner and the app-open ad.

#include <algorithm>

#include "app/ads/AdManager.h"
#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Screen.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {
namespace {

constexpr int AppOpenAdCatCountBaseline = 5;
constexpr int AppOpenAdIntervalDivisor = 2;
constexpr float DpiOfOnePoint = 160;

}  // namespace

void AdManager::ShowBannerAd() {
    if (IsAdRemoved() || !GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::BannerAd)) return;
    // While no banner exists the wish is only remembered, and CreateBanner fulfils it later. Once
    // one exists it is shown at once and nothing stays pending.
    _isBannerShowRequested = !_isBannerCreated;
    if (_isBannerCreated) SetBannerShowing(true);
}

void AdManager::HideBannerAd() {
    _isBannerShowRequested = false;
    if (_isBannerCreated) SetBannerShowing(false);
}

void AdManager::DestroyBannerAd() {
    // The stored ad info is emptied first because hiding rewrites the crash context. HideBannerAd
    // must run before the created flag drops, since it reaches the mediation only while that flag
    // is set. A second call finds the flag false and destroys nothing.
    _bannerAd = {};
    HideBannerAd();
    if (std::exchange(_isBannerCreated, false)) Mediation().DestroyBanner();
}

void AdManager::ListenToBanner() {
    AdEvents& events = Mediation().Events(AdKind::Banner);
    events.OnLoaded.Subscribe(this, [this](const AdInfo& ad) {
        _bannerAd = ad;
        WriteAdCrashContext();
    });
    events.OnLoadFailed.Subscribe(this, [](int code) { Log::Info("[AdManager] Banner failed to load: {}", code); });
    events.OnClicked.Subscribe(this, [] { Log::Debug("[AdManager] Banner clicked"); });
    events.OnRevenuePaid.Subscribe(this, [this](const AdInfo& ad) { TrackImpression(AdKind::Banner, ad); });
}

void AdManager::CreateBanner() {
    Mediation().CreateBanner(_bannerUnitId, Color{0, 0, 0, 0});
    Mediation().SetBannerVisible(false);
    _isBannerCreated = true;
    if (std::exchange(_isBannerShowRequested, false)) SetBannerShowing(true);
}

void AdManager::SetBannerShowing(bool isShowing) {
    Mediation().SetBannerVisible(isShowing);
    _isBannerShowing = isShowing;
    WriteAdCrashContext();
    if (isShowing) {
        // Scales the height by the screen density to the pixels the callback takes: a height of 50
        // at 320 dpi gives 50 * 320 / 160 = 100.
        Call(Hooks().SetBannerHeightCallback, Mediation().AdaptiveBannerHeight() * Screen::Dpi() / DpiOfOnePoint);
    } else {
        Call(Hooks().ClearBannerSpacerCallback);
    }
}

void AdManager::ShowAppOpenAd() {
    const bool isUnlocked = GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::AppOpenAd);
    Log::Info("[AdManager] ShowAppOpenAd called. IsAdRemoved={}, IsUnlocked={}", IsAdRemoved(), isUnlocked);
    if (!isUnlocked || IsAdRemoved()) return;
    if (IsOffline()) return Log::Info("[AdManager] ShowAppOpenAd skipped (offline)");
    ShowAppOpenAdInternal();
}

int AdManager::GetAppOpenAdInterval() const {
    const PlayerSaveData* save = FindCurrentSave();
    const int cats = save ? static_cast<int>(save->Cats().size()) : 0;
    // Integer division drops the remainder, and the floor of 0 covers few cats or no save: 6 cats
    // give (6 - 5) / 2 = 0, 9 cats give 2, and no save gives max(0, -2) = 0.
    return std::max(0, (cats - AppOpenAdCatCountBaseline) / AppOpenAdIntervalDivisor);
}

void AdManager::ShowAppOpenAdInternal() {
    const bool isReady = Mediation().IsReady(AdKind::AppOpen);
    Log::Info("[AdManager] ShowAppOpenAdInternal. ready={}, pendingBefore={}", isReady, _isPendingAppOpenShow);
    // A show that finds no loaded ad leaves this flag for OnLoadSucceeded, which acts on it when
    // the ad arrives. A ready ad clears any older request.
    _isPendingAppOpenShow = !isReady;
    if (!isReady) return Log::Info("[AdManager] AppOpen not ready → pending=true");
    Call(Hooks().BackupAudioStatusCallback);
    Mediation().Show(AdKind::AppOpen);
}

void AdManager::CountReturnToForeground() {
    const auto report = [](std::string_view outcome) {
        Log::Info("[AdManager] OnApplicationPause(false) → {}", outcome);
    };
    const auto& isSuppressed = Hooks().ShouldSuppressAppOpenAdCallback;
    if (isSuppressed && isSuppressed()) return report("AppOpenAd suppressed (server time tampered)");
    // Reading the flag also clears it, so a pause during an ad break excuses one return. Both
    // suppressions leave before the count goes up, so such returns do not use up the interval.
    if (std::exchange(_suppressNextAppOpenAd, false)) return report("AppOpenAd suppressed (back from an ad)");

    const int count = ++_appOpenForegroundCount;
    const int interval = GetAppOpenAdInterval();
    // With 9 cats the interval is 2, so counted returns 1 and 2 are skipped and the third asks for
    // the ad.
    if (count <= interval) return report(fmt::format("AppOpenAd skipped (count={} <= interval={})", count, interval));
    report(fmt::format("ShowAppOpenAd (count={}, interval={})", count, interval));
    ShowAppOpenAd();
}

}  // namespace qm
