/*
 * Runs the result window from the cleared level to the outcome that it returns. RunAsync grants a
 * free cat, opens the window, then waits for a choice and carries it out until one of them gives a
 * decision, and at last closes the result and the windows of the level. An empty Decision means
 * that the choice came to nothing, as after an ad that was not watched to the end, and the buttons
 * come back. The taps and the wait share _choice, and _didAdoptCat keeps the cat from being
 * granted twice. Errors while opening or closing are reported and swallowed, so the player still
 * gets an outcome.
 */
#include "ui/windows/result/ResultFlow.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/TypeName.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Preferences.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/result/LevelClearRewards.h"
#include "ui/windows/result/ResultWindow.h"

namespace qm {
namespace {

constexpr float ResultWindowFadeDurationSeconds = 0.25f;
constexpr float ResultWindowNoThanksMaskDurationSeconds = 0.5f;
constexpr float ResultWindowNoThanksCloseDelaySeconds = 0.5f;
constexpr const char* ShowInterstitialKey = "ResultWindowShowInterstitialOnNoThanks";

// Whether the next refusal is to show an interstitial. The flag lives in the preferences, so it
// carries over from one result window to the next: a refusal without an ad sets it, and an ad
// watched after a refusal clears it.
bool GetResultWindowShowInterstitialOnNoThanks() {
    return Preferences::GetInt(ShowInterstitialKey) != 0;
}

void SetResultWindowShowInterstitialOnNoThanks(bool shouldShow) {
    Preferences::SetBool(ShowInterstitialKey, shouldShow);
    // Written out at once, so that the flag still holds if the app is closed right after the
    // window.
    Preferences::Flush();
}

bool IsRewardAdAvailableForAdoption() {
    return AdManager::HasInstance() && AdManager::Instance()->IsRewardAdAvailable();
}

ScopeGuard BlockInput() {
    const auto ui = UIManager::Instance();
    ui->SetInputBlock(true);
    // The guard may be released many frames later, after the coroutine's waits, so it checks that
    // the manager is still there.
    return ScopeGuard([ui] {
        if (ui) ui->SetInputBlock(false);
    });
}

// The id is taken by value because the coroutine goes on using it after its first wait. A window
// that is not in the stack is passed over.
Task<> RemoveIfOpenAsync(std::string windowId) {
    const auto ui = UIManager::Instance();
    if (ui->IsWindowInStack(windowId)) co_await ui->RemoveWindow(windowId, false);
}

/// To be called while the error is being handled.
void ReportSoftLock(std::string_view site, const std::exception& error) {
    using Diagnostics = Analytics::Diagnostics;
    Diagnostics::SetCustomKey("soft_lock_site", site);
    Diagnostics::LogBreadcrumb(fmt::format("[SoftLockGuard] {} threw: {}", site, TypeName(typeid(error))));
    Diagnostics::ReportCrashAsync(std::current_exception()).Forget();
    Log::Error("[SoftLockGuard] {} exception: {}", site, error.what());
}

/// Whether it was watched to the end.
Task<bool> WatchRewardAdAsync(AdEntryPoint entryPoint) {
    if (!AdManager::HasInstance()) co_return false;
    const auto ads = AdManager::Instance();
    // Cleared before the ad starts, so even an attempt that fails puts off the interstitial that
    // was due.
    SetResultWindowShowInterstitialOnNoThanks(false);
    // Both callbacks hold a copy of this source, and whichever is called ends the wait below. An
    // empty result stands for success, a filled one for the reason of the failure.
    const TaskSource<std::optional<AdFailure>> ended;
    ads->ShowRewardAd(
        entryPoint, [ended] { ended.SetResult(std::nullopt); }, [ended](AdFailure why) { ended.SetResult(why); });
    const std::optional<AdFailure> failure = co_await ended.GetTask();
    if (!failure) co_return true;
    // The message is not waited for, so the buttons return while it is shown. Other failures pass
    // without a message, but all of them ask for a new ad to be loaded.
    if (failure == AdFailure::NoAd) SystemMessageWindow::ShowMessageAsync(Localize("UI/Result/NoAd")).Forget();
    ads->RequestLoadRewardedAd();
    co_return false;
}

Task<bool> WatchInterstitialAsync() {
    const TaskSource<bool> ended;
    // Needs the ad manager to exist; DeclineAsync checks that before it calls. A failure comes
    // back as false instead of an exception.
    AdManager::Instance()->ShowInterstitialAd(
        AdEntryPoint::CoreResultNoThanks, [ended] { ended.SetResult(true); },
        [ended](AdFailure) { ended.SetResult(false); });
    return ended.GetTask();
}

}  // namespace

Task<ResultWindowOutcome> ResultFlow::ShowResultWindowAndCloseCoreplayAsync(ClearedLevel cleared) {
    return std::make_shared<ResultFlow>(std::move(cleared))->RunAsync();
}

bool ResultFlow::ShouldShowResultAdoptPaidButtons(int level) {
    return GameLogic::FeatureUnlock().IsFeatureUnlockedAtLevel(FeatureType::RewardAd, level);
}

ResultFlow::ResultFlow(ClearedLevel cleared) : _cleared(std::move(cleared)) {
    _cleared.Coins = std::max(_cleared.Coins, 0);
    // A cat granted before the window opened counts as adopted from the start, so TryAdopt does
    // not grant it again.
    _didAdoptCat = _cleared.IsAdoptionPreGranted;
    // Without an ad manager the ads count as not removed, and the refusal flow stays on from its
    // unlock level. DeclineAsync deals with the missing manager itself.
    const bool isAdRemoved = AdManager::HasInstance() && AdManager::Instance()->IsAdRemoved();
    _shouldUseNoThanksAdFlow = !isAdRemoved && GameLogic::FeatureUnlock().IsFeatureUnlockedAtLevel(
                                                   FeatureType::InterstitialAd, _cleared.Level);
}

Task<ResultWindowOutcome> ResultFlow::RunAsync() {
    // A free cat is the player's even if they quit over the window.
    if (IsAdoptResultMode() && !ShouldShowResultAdoptPaidButtons(_cleared.Level)) TryAdopt();
    Decision decision;
    // A window that cannot open leaves no choice to wait for. The outcome is settled here, the
    // loop is skipped, and the level is still closed below.
    if (!co_await TryOpenAsync()) decision = Outcome();
    while (!decision) decision = co_await CarryOutAsync(co_await WaitForChoiceAsync());
    co_await CloseResultAndCoreplayAsync();
    co_return *decision;
}

Task<bool> ResultFlow::TryOpenAsync() {
    const ScopeGuard blocked = BlockInput();
    try {
        _resultWindow = co_await UIManager::Instance()->Push<ResultWindow>(WindowIds::Result, false);
        if (!_resultWindow) co_return false;
        SetupWindow();
        co_await _resultWindow->PlayFadeInAsync(ResultWindowFadeDurationSeconds);
        co_return true;
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        Analytics::Diagnostics::SetCustomKey("player_level", std::to_string(_cleared.Level));
        ReportSoftLock("ShowResultWindow", error);
        co_return false;
    }
}

void ResultFlow::SetupWindow() {
    ResultWindow& window = *_resultWindow;
    PendingCatAdoptSession::RerollPhrase();
    window.SetDisplayMode(IsAdoptResultMode());
    window.SetLevelClearTitle(_cleared.Level);
    IsAdoptResultMode() ? SetupAdoptDisplay() : SetupNormalDisplay();

    // The first tap holds; the subscriptions end with this flow.
    const auto offer = [this](Event<>& clicked, Choice choice) {
        clicked.Subscribe(this, [this, choice] { _choice = _choice.value_or(choice); });
    };
    offer(window.OnDoubleHeartClicked, Choice::DoubleHeart);
    offer(window.OnNoThanksClicked, Choice::NoThanks);
    offer(window.OnAdoptFreeClicked, Choice::AdoptFree);
    offer(window.OnAdoptGuaranteedClicked, Choice::AdoptByAd);
    offer(window.OnAdoptGuaranteedGemClicked, Choice::AdoptByGems);
    offer(window.OnLeaveClicked, Choice::Leave);
}

void ResultFlow::SetupAdoptDisplay() {
    ResultWindow& window = *_resultWindow;
    // The candidate must hold a cat here, as it is read without a check; RunAsync and SetupWindow
    // come this way in adopt mode.
    const CatSaveRecord& cat = *_cleared.Candidate.Cat;
    const bool isRescue = _cleared.Candidate.IsRescue;
    window.SetHardResultRescueMode(isRescue, isRescue ? CatBusUiUtil::ResolveCatName(&cat) : "");
    window.SetCatSkin(cat.CatId, cat.BodyShape, cat.TailLength);
    const LiveOpsEventData* event = LevelClearRewards::TryGetActiveLiveOpsEventWithLevelClearToken();
    window.SetAdoptTitle(_cleared.Coins, event ? " " + LevelClearRewards::BuildLiveOpsBubbleText(event, false) : "");

    const bool isPaid = ShouldShowResultAdoptPaidButtons(_cleared.Level);
    // Three cases: a level without paid buttons shows the free one, a paid level with an ad at
    // hand shows the ad button, and a paid level without an ad asks for gems instead. The ad offer
    // is tracked in the second case alone.
    const bool useGemFallback = isPaid && !IsRewardAdAvailableForAdoption();
    window.SetHardResultNewCatVisible(true);
    window.SetHardResultFreeButtonVisible(!isPaid);
    window.SetHardResultBusinessModelButtonsVisible(isPaid);
    window.SetAdoptGuaranteedGemFallback(useGemFallback, AdoptionGemPrice);
    if (isPaid && !useGemFallback) TrackAdOffer(AdEntryPoint::AdoptCat);
}

void ResultFlow::SetupNormalDisplay() {
    ResultWindow& window = *_resultWindow;
    window.SetCatSkin(_cleared.CatId, CatBodyShape::Normal, CatTailLength::Normal);
    window.SetCoinCount(_cleared.Coins);
    window.SetNextInviteCatProgress(_cleared.Level);
    if (const LiveOpsEventData* event = LevelClearRewards::TryGetActiveLiveOpsEventWithLevelClearToken()) {
        const SpriteRef icon = Sprite::Load(event->TokenIconPath);
        window.SetLiveOpsTokenItem(true, icon, event->LevelClearTokenAmount);
        const std::string boosted = LevelClearRewards::BuildLiveOpsBubbleText(event, true);
        // The item shows the plain amount and the bubble the boosted one. The bubble stays hidden
        // when there is no boosted text to show.
        window.SetLiveOpsBubble(!boosted.empty(), boosted);
    }

    const bool offersAd = GameLogic::FeatureUnlock().IsFeatureUnlockedAtLevel(FeatureType::RewardAd, _cleared.Level);
    window.SetNormalResultButtonState(offersAd, _shouldUseNoThanksAdFlow);
    if (offersAd) {
        // The same product that CarryOutAsync keeps in the save and returns after the ad, so a
        // change here has to be made there as well.
        window.SetDoubleHeartAmount(_cleared.Coins * DoubleHeartMultiplier);
        TrackAdOffer(AdEntryPoint::CoreResultDoubleHeart);
    }
    const bool isAdDue = _shouldUseNoThanksAdFlow && GetResultWindowShowInterstitialOnNoThanks();
    window.SetShortAdLabelState(isAdDue);
    // When an ad is due the mask starts at its full width, which is where DeclineAsync slides it
    // on a refusal that shows no ad.
    window.SetShortAdMaskWidth(isAdDue ? window.ShortAdMaskExpandedWidth() : 0);
    if (isAdDue) TrackAdOffer(AdEntryPoint::CoreResultNoThanks);
}

Task<> ResultFlow::CloseResultAndCoreplayAsync() {
    const ScopeGuard blocked = BlockInput();
    try {
        // The windows of the level go first, while the result window is still up, and the result
        // window fades out last.
        co_await RemoveIfOpenAsync(WindowIds::Main);
        co_await RemoveIfOpenAsync(WindowIds::PlayArrowCore);
        if (_resultWindow) co_await _resultWindow->PlayFadeOutAsync(ResultWindowFadeDurationSeconds);
        // Asked for by id and not through _resultWindow, so a window that was pushed but failed
        // before it was handed over is removed too.
        co_await RemoveIfOpenAsync(WindowIds::Result);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        ReportSoftLock("CloseResultAndCoreplay", error);
    }
}

Task<ResultFlow::Choice> ResultFlow::WaitForChoiceAsync() {
    // Forgets the tap that led to the last attempt. The subscriptions stay for the whole flow, so
    // an old choice would otherwise be carried out again without a new tap.
    _choice.reset();
    if (_resultWindow) _resultWindow->SetButtonsInteractable(true);
    while (!_choice && _resultWindow && _resultWindow->IsVisible()) co_await NextFrame();
    // A window that is gone cancels the flow, whereas one that is merely hidden falls through to
    // Leave below.
    if (!_resultWindow) throw CancelledError();
    _resultWindow->SetButtonsInteractable(false);
    // Something else may have closed the window; the level is still paid for.
    co_return _choice.value_or(Choice::Leave);
}

// Returns an empty decision when the player is to choose again, and an outcome when the window may
// close.
Task<ResultFlow::Decision> ResultFlow::CarryOutAsync(Choice choice) {
    switch (choice) {
        case Choice::DoubleHeart:
            if (!co_await WatchRewardAdAsync(AdEntryPoint::CoreResultDoubleHeart)) co_return std::nullopt;
            // In the frame that the ad paid out, so that a quit before the close loses none of it.
            LevelClearRewards::RaiseUnpaidLevelClear(_cleared.Level, _cleared.Coins * DoubleHeartMultiplier);
            co_return ResultWindowOutcome{_cleared.Coins * DoubleHeartMultiplier};
        case Choice::AdoptByAd: co_return co_await AdoptByAdAsync();
        case Choice::AdoptByGems: co_return AdoptByGems();
        // The free cat was already tried for when the flow began. This does nothing if that worked
        // and tries once more if it failed.
        case Choice::AdoptFree: TryAdopt(); break;
        case Choice::NoThanks: co_await DeclineAsync(); break;
        case Choice::Leave: break;
    }
    co_return Outcome();
}

Task<ResultFlow::Decision> ResultFlow::AdoptByAdAsync() {
    // Taken before the ad, because the current save may be replaced during the wait.
    const HeldSave held = HeldSave::Current();
    if (co_await WatchRewardAdAsync(AdEntryPoint::AdoptCat)) {
        // An ad watched for one player's save adopts nothing into the save that took its place.
        if (held.IsCurrent()) TryAdopt();
        // The ad was watched to the end, so the window closes even if the cat could not be
        // granted.
        co_return Outcome();
    }
    // The ad button stays while another ad is available; otherwise the gem price takes its place,
    // and the player chooses again.
    if (_resultWindow && !IsRewardAdAvailableForAdoption()) {
        _resultWindow->SetAdoptGuaranteedGemFallback(true, AdoptionGemPrice);
    }
    co_return std::nullopt;
}

ResultFlow::Decision ResultFlow::AdoptByGems() {
    // Too few gems open the shop and leave the result window waiting, so the cat can still be
    // adopted after a purchase.
    if (GameItemLogic::TryGetOwnedAmount(CurrentSave(), GameItemType::Gem) < AdoptionGemPrice) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
        return std::nullopt;
    }
    // The gems go last, so a cat that cannot come costs nothing.
    if (TryAdopt())
        GameLogic::Reward().SpendGameItem({GameItemType::Gem, AdoptionGemPrice}, GameItemSource::CatAdoption);
    return Outcome();
}

// Refusals take turns. The first one slides the mask, waits half a second and sets the flag; the
// next finds the flag set, shows the interstitial and clears it.
Task<> ResultFlow::DeclineAsync() {
    if (!_shouldUseNoThanksAdFlow) co_return SetResultWindowShowInterstitialOnNoThanks(false);
    if (!GetResultWindowShowInterstitialOnNoThanks()) {
        const ScopeGuard blocked = BlockInput();
        co_await _resultWindow->AnimateShortAdMaskWidthAsync(_resultWindow->ShortAdMaskExpandedWidth(),
                                                             ResultWindowNoThanksMaskDurationSeconds);
        co_await DelayUnscaled(ResultWindowNoThanksCloseDelaySeconds);
        // Set after the animation and the delay, so a flow that is cut short during them does not
        // make an ad due.
        co_return SetResultWindowShowInterstitialOnNoThanks(true);
    }
    if (!AdManager::HasInstance()) co_return;
    if (AdManager::Instance()->IsInterstitialAdReady()) {
        _resultWindow->SetShortAdMaskWidth(0);
        // An ad that fails, or was not ready, leaves the flag set and asks for another to be
        // loaded. The next refusal then tries again, and this one closes the window all the same.
        if (co_await WatchInterstitialAsync()) co_return SetResultWindowShowInterstitialOnNoThanks(false);
    }
    AdManager::Instance()->RequestLoadInterstitialAd();
}

bool ResultFlow::TryAdopt() {
    // Once the cat is adopted the grant is not called again. A failed grant leaves the flag false,
    // so a later choice may still succeed.
    _didAdoptCat = _didAdoptCat || ResultAdoption::TryGrantCatAdoptionReward(_cleared.Candidate);
    return _didAdoptCat;
}

// Called while the window is being set up, so it counts offers that were shown, whether or not
// they are taken.
void ResultFlow::TrackAdOffer(AdEntryPoint entryPoint) const {
    Analytics::Track(AnalyticsEvents::AdOffer(_cleared.Level, std::string(EnumName(entryPoint))));
}

}  // namespace qm
