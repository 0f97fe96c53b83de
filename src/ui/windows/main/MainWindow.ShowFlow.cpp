// Each step presents one thing. A window that it opens ends the pass; when that closes, the focus starts the next.

#include "ui/windows/main/MainWindow.h"
#include "app/support/StoreReviewManager.h"
#include "core/time/Clock.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/tasks/Waits.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/LiveOpsMissedRewardLogic.h"
#include "events/frame/windows/LiveOpsEventWarnWindow.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/support/StoreReviewOfferLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/facilities/IPeddlerWagonFocus.h"
#include "town/facilities/StrayFeedStationBehavior.h"
#include "town/land/TownRegionController.h"
#include "town/land/TownTilemapSystem.h"
#include "town/rules/care/StrayFeedLogic.h"
#include "town/scene/TownRenderContext.h"
#include "town/workshop/IMoleWorkshopClaims.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/feeding/StrayFeedWindow.h"
#include "ui/windows/main/PeddlerMigrationClaimWindow.h"
#include "ui/windows/promotions/PromotionWindows.h"
#include "ui/windows/rank/TownRankCompleteWindow.h"
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

namespace qm {
namespace {

// Fallback extent for camera framing. The wagon gives only a position and is framed with this
// outright; a region uses it when its own size is missing or close to zero.
constexpr Vec2 DefaultFramingSize{4, 4};
constexpr float FramingMargin = 1.5f;
constexpr Seconds FramingTimeout = 2;
// The key under which FirstEntryGuide remembers that the review request was made. With another
// string the lookup would miss the existing record, and players who were already asked could be
// asked again.
constexpr std::string_view StoreReviewShownKey = "HasShownStoreReviewRequest";

// An empty handle counts as hidden, so a window that failed to open, or that is gone, ends the
// wait instead of hanging the pass.
Task<> WaitUntilHidden(Handle<UIWindow> window) {
    const auto isHidden = [window] { return !window || !window->IsVisible(); };
    if (!isHidden()) co_await WaitUntil(isHidden);
}

// Opens a window and returns once it is hidden. If the push yields no window the call just ends,
// and the caller is not told the difference.
Task<> PresentAsync(const char* windowId) {
    co_await WaitUntilHidden(co_await UIManager::Instance()->Push(windowId));
}

}  // namespace

// Each request raises the version. While a pass runs nothing else happens here: the guard in
// RunOnShowFlowAsync sees the changed number at the end and starts one more pass. If pass 4 is
// running and focus comes twice, the version is 6 when it ends, so pass 6 starts and there is no
// pass 5.
void MainWindow::RequestRunOnShowFlow() {
    ++_onShowFlowVersion;
    if (_isRunningOnShowFlow) return;
    // A rewards-only pass works on the same pending queue, so the two must not overlap. The guard
    // in ProcessPendingRewardsOnlyAsync takes this flag up and starts the flow then, with the
    // newest version, if this window is on top.
    if (_isProcessingPendingRewardsOnly) {
        _hasDeferredOnShowFlowRequest = true;
        return;
    }
    RunOnShowFlowAsync(_onShowFlowVersion).Forget();
}

// Runs the steps strictly one after another. Every await may last as long as a window stays open,
// so the right to go on is asked again before each step, against the version this pass was started
// with.
Task<> MainWindow::RunOnShowFlowAsync(int flowVersion) {
    const auto mayGoOn = [this, flowVersion] { return CanContinueOnShowFlow(flowVersion); };
    // This exit comes before the flag is raised and the guard exists, so a pass turned away here
    // neither clears another pass's flag nor starts a new pass.
    if (!mayGoOn()) co_return;
    _isRunningOnShowFlow = true;
    // Runs on every way out, including the early returns after a promotion. The flag is cleared
    // before the restart because the new pass raises it for itself; clearing it afterwards could
    // wipe the mark of the pass just started.
    const ScopeGuard endOfPass([this, flowVersion] {
        _isRunningOnShowFlow = false;
        if (_onShowFlowVersion != flowVersion) RunOnShowFlowAsync(_onShowFlowVersion).Forget();
    });
    Log::Info("[MainWindow] RunOnShowFlowAsync START: interactable={}", IsInteractable());

    co_await ProcessPeddlerLegacyResellClaimAsync();
    if (mayGoOn()) co_await ProcessSeasonEndWindowsAsync();
    if (mayGoOn()) co_await ProcessPendingRewardsAsync();
    if (mayGoOn()) co_await ProcessPendingRescuesAsync();
    // Failures noted while the pending rewards were handled are told only here, after the rescue
    // step. ProcessPendingRewardsAsync clears the list when it next has rewards to handle, so this
    // must stay behind it in the same pass.
    if (mayGoOn()) ShowPendingRewardErrors();
    if (mayGoOn()) co_await DrainPendingCollectEffectsAsync();
    // Shows what the piggy bank gained while this window was not visible; gains that arrive while
    // it is visible are played at once by HandlePiggybankGain.
    if (mayGoOn()) PlayPendingPiggybankGainEffect();
    if (mayGoOn()) co_await ProcessPendingWinStreakAnimationAsync();
    // A promotion that opened ends the pass, so at most one is offered per pass and the steps
    // below wait. Its flag for this visit is already set, so the next pass gets beyond it.
    if (mayGoOn() && co_await ProcessLevelPromotionAsync()) co_return;
    if (mayGoOn() && co_await ProcessStarterPromotionAsync()) co_return;
    if (mayGoOn()) co_await ProcessRegionUnlockTutorialAsync();
    if (mayGoOn()) co_await ProcessPeddlerTutorialFocusAsync();
    if (mayGoOn()) co_await ProcessStrayFeedArrivalAsync();
    if (mayGoOn()) co_await ProcessClaimManagementAsync();
    if (mayGoOn()) ProcessStoreReviewRequest();
}

// Reached from the on-show flow, from the return to the app and from the end of a rewards-only
// pass. Each early return leaves the claims pending for a later call.
Task<> MainWindow::ProcessClaimManagementAsync() {
    if (_isProcessingClaimManagement || !SaveDataController::Find() || !UIManager::HasInstance()) co_return;
    if (!TownRenderContext::IsInteractiveContext() || TownRenderContext::HasPending()) co_return;
    // The two services are treated differently: without a cat flow nothing can be in the way and
    // the check goes on, but without the claims service there is nothing to present.
    const auto acquisition = SceneServices::TryGet<ICatAcquisitionFlow>();
    if (acquisition && acquisition->IsAcquisitionSequenceActive()) co_return;
    const auto claims = SceneServices::TryGet<IMoleWorkshopClaims>();
    if (!claims || !claims->HasPending()) co_return;
    // No await lies between the test of this flag and raising it, so callers taking turns on one
    // thread cannot both open the window. It stays up until the window is hidden, and
    // HandlePendingRewardAdded starts no rewards pass meanwhile.
    _isProcessingClaimManagement = true;
    const ScopeGuard done([this] { _isProcessingClaimManagement = false; });
    co_await PresentAsync(WindowIds::ClaimManagement);
}

// Called when the app regains focus. During a rewards-only pass the request is kept for the end of
// that pass; during the on-show flow it is dropped, since that flow has a claim step of its own.
Task<> MainWindow::ProcessClaimManagementOnResumeAsync() {
    // The flags are read a frame later, so a pass that the same return to the app sets off is seen
    // as running. The token ties the wait to this window's life.
    co_await NextFrame(DestroyToken());
    if (_isProcessingPendingRewardsOnly) {
        _hasDeferredClaimManagementRequest = true;
        co_return;
    }
    if (_isRunningOnShowFlow || !CanContinueOnShowFlow(_onShowFlowVersion)) co_return;
    co_await ProcessClaimManagementAsync();
}

Task<> MainWindow::ProcessPeddlerLegacyResellClaimAsync() {
    // The save is held across the window's opening. The fallback below then settles the very save
    // whose claim was checked, and does nothing if another has taken its place.
    const HeldSave held = HeldSave::Current();
    if (!held.IsCurrent() || !PeddlerMigrationLogic::HasPendingLegacyClaim(*held.Find())) co_return;
    if (const auto window = co_await PeddlerMigrationClaimWindow::TryOpenAsync()) {
        co_await WaitUntilHidden(window);
    } else if (PlayerSaveData* save = held.Find(); save && IsAlive()) {
        Log::Warning("[MainWindow] 행상인 회수 창을 띄우지 못해 즉시 정산합니다(PEDDLER §6-3).");
        PeddlerMigrationLogic::TryClaimLegacyRegistrations(*save);
    }
}

// The order matters: the season is synced before its claims are looked up, closed shops are
// announced before missed rewards are offered, and the rank result comes last. Each window is
// waited out before the next opens.
Task<> MainWindow::ProcessSeasonEndWindowsAsync() {
    const bool hasSeasonPass = IsUnlocked(FeatureType::SeasonPass);
    // The events' missed rewards are claimed in a window of theirs, so they wait while every event is closed.
    const bool hasEvents = GameLogic::LiveOpsEvent().IsAnySlotUnlocked();
    if (hasSeasonPass) {
        GameLogic::SeasonPass().SyncSeasonOnEntry();
        if (GameLogic::SeasonPass().HasPendingBonusBankClaim()) co_await PresentAsync(WindowIds::ClaimBonusBank);
    }
    co_await ProcessCarryoverShopClosedAsync();
    co_await ProcessSpookyCatTownShopClosedAsync();
    // The pass's missed rewards are offered even while the pass feature is locked; only the
    // events' share depends on an unlocked slot. One window serves both.
    if (IsAlive() && (GameLogic::SeasonPass().HasPendingMissedRewardsClaim() ||
                      (hasEvents && GameLogic::LiveOpsMissedReward().HasMissedRewards(ServerTimeProvider::UtcNow())))) {
        co_await PresentAsync(WindowIds::ClaimMissedReward);
    }
    // The pending bonus bank is removed only now, after its claim window above has had its turn.
    if (IsAlive() && hasSeasonPass) GameLogic::SeasonPass().RemovePendingBonusBank();
    if (IsAlive() && IsUnlocked(FeatureType::TownRank)) {
        if (const auto result = co_await TownRankCompleteWindow::TryOpenClaimableAsync())
            co_await WaitUntilHidden(result);
    }
}

namespace {

/// Tells of a seasonal event's closed shop in its warn window; on confirm the season tokens go, and the event is
/// over unless its missed rewards still wait to be claimed.
template <auto SeasonalEvent>
Task<> NoticeShopClosedAsync(int eventIndex, std::string warnWindowId) {
    // Leaving here, or when the push fails, clears nothing, so the notice stays pending for a
    // later pass. Only the confirm handler below changes the event.
    if (!SeasonalEvent().HasPendingShopClosedNotice() || !UIManager::HasInstance()) co_return;
    const auto warn = co_await UIManager::Instance()->Push<LiveOpsEventSeasonWarnWindow>(warnWindowId, true, false);
    if (!warn) co_return;
    warn->SetMode(LiveOpsEventSeasonWarnMode::ShopClosed, GameLogic::LiveOpsEvent().GetTokenAmount(eventIndex),
                  SeasonalEvent().GetSeasonToken(), TimeSpan::Zero());
    // The handler captures just the index by value and reaches the event through the template
    // argument, so it leans on nothing in this coroutine's frame.
    warn->OnExitConfirmed.Subscribe(warn.Get(), [eventIndex] {
        SeasonalEvent().ClearSeasonTokenOnShopClosed();
        // Asked at the moment of confirming. With rewards still unclaimed the event is left
        // uncompleted, and the missed-reward step that follows in ProcessSeasonEndWindowsAsync can
        // offer them.
        if (!GameLogic::LiveOpsMissedReward().HasMissedRewards(ServerTimeProvider::UtcNow()))
            GameLogic::LiveOpsEvent().MarkEventCompleted(eventIndex);
    });
    co_await WaitUntilHidden(warn);
}

}  // namespace

Task<> MainWindow::ProcessCarryoverShopClosedAsync() {
    // Hands on the inner task without being a coroutine itself. The window id is passed as a
    // string by value, so the inner task owns its copy for as long as it runs.
    return NoticeShopClosedAsync<&GameLogic::SummerPinball>(LiveOpsEventIds::SummerPinball,
                                                            WindowIds::LiveOpsEventWarn5);
}

Task<> MainWindow::ProcessSpookyCatTownShopClosedAsync() {
    return NoticeShopClosedAsync<&GameLogic::SpookyCatTown>(LiveOpsEventIds::SpookyCatTown,
                                                            WindowIds::LiveOpsEventWarn7);
}

Task<> MainWindow::ProcessPendingWinStreakAnimationAsync() {
    if (!IsUnlocked(FeatureType::WinStreak) || CurrentSave().WinStreak().PendingAnimationQueue.empty()) co_return;
    // The level's coins land in the town's counters before the pond covers them, rather than fly across it.
    co_await EndsWithin(
        WaitWhile([] { return CollectEffectManager::HasInstance() && CollectEffectManager::Instance()->IsPlaying(); }),
        WinStreakCollectWaitSeconds);
    const auto window = co_await UIManager::Instance()->Push(WindowIds::WinStreak, true, true);
    // The limit counts from the end of the push and uses unscaled time, so slowed or paused game
    // time does not stretch it.
    const double deadline = Time::UnscaledNow() + WinStreakAnimationWaitTimeoutSeconds;
    while (window && window->IsVisible()) {
        if (Time::UnscaledNow() >= deadline) {
            // Running out of time leaves the window open and ends this step only; the caller's
            // next check decides whether the pass goes on.
            co_return Log::Warning(
                "[MainWindow] WinStreak animation window did not close within timeout. Aborting OnShow flow cycle.");
        }
        co_await NextFrame();
    }
}

namespace {

/// Whether a promotion may be offered now; the first launch's tutorial keeps them all back.
bool MayOfferPromotion(bool hasShownThisVisit) {
    // The test for a save also protects the callers: they read CurrentSave() behind a
    // short-circuit, so it is evaluated only after this has returned true.
    return !hasShownThisVisit && UIManager::HasInstance() && SaveDataController::HasInstance() &&
           !GameLogic::TutorialProgress().IsFirstLaunchTutorialActive() && FindCurrentSave();
}

}  // namespace

// Returns true if the promotion window opened, which ends the caller's pass. It does not wait for
// the window to close.
Task<bool> MainWindow::ProcessLevelPromotionAsync() {
    if (!MayOfferPromotion(_hasShownLevelPromotionThisSession) ||
        !GameLogic::Promotion().HasPendingMilestoneOffer(CurrentSave()))
        co_return false;
    // Set before the await, so the offer is made once per visit even if the window fails to open.
    _hasShownLevelPromotionThisSession = true;
    co_return static_cast<bool>((co_await LevelPromotionWindow::OpenAsync()).As<LevelPromotionWindow>());
}

// Works like the level promotion but has its own flag, so the starter offer can still come in the
// pass after the level offer has closed.
Task<bool> MainWindow::ProcessStarterPromotionAsync() {
    if (!MayOfferPromotion(_hasShownStarterPromotionThisSession) ||
        !GameLogic::Promotion().HasPendingStarterFreeOffer(CurrentSave()))
        co_return false;
    _hasShownStarterPromotionThisSession = true;
    co_return static_cast<bool>((co_await StarterPromotionWindow::OpenAsync()).As<StarterPromotionWindow>());
}

// Called from OnShow. With another window on top the flags are kept, so merely reappearing beneath
// it does not bring the same offers again.
void MainWindow::ResetPromotionOfferGuardsIfMainVisitStarted() {
    if (UIManager::HasInstance() && UIManager::Instance()->GetTopWindowId() != WindowIds::Main) return;
    _hasShownStarterPromotionThisSession = false;
    _hasShownLevelPromotionThisSession = false;
}

Task<> MainWindow::ProcessRegionUnlockTutorialAsync() {
    if (!GameLogic::TutorialProgress().ShouldShowRegionUnlockTutorial()) co_return;
    const int region = GameLogic::TutorialProgress().GetCheapestUnlockableRegionIndex(CurrentSave());
    const auto land = SceneServices::TryGet<ITownTilemapQuery>();
    const auto camera = SceneServices::TryGet<ITownCamera>();
    // The region's centre and the camera are both needed. If either is missing the step ends
    // before anything has changed.
    const std::optional<Vec3> center = land ? land->TryGetRegionBlockCenterWorld(region) : std::nullopt;
    if (!center || !camera) co_return;

    // Must be a named object: it lasts to the end of the function and so covers the whole camera
    // move, whereas an unnamed one would end on this line.
    const ScopeGuard aside = StepAsideFor(Handle<UIWindow>(this), camera);
    const Vec2 size = land->TryGetRegionBlockWorldSize(region).value_or(Vec2(0));
    // Compares the squared length, so sizes up to 0.1 long count as none. A size of (0, 0) gives 0
    // and falls back to 4 by 4; (3, 2) gives 13 and is used as it is.
    const bool hasSize = glm::dot(size, size) > 0.01f;
    co_await camera->FrameWorldAreaAsync(Vec2(*center), hasSize ? size : DefaultFramingSize, FramingMargin,
                                         FramingTimeout);
    if (SceneServices::TryGet<ITownRegionTutorial>()) {
        _regionUnlockTutorialRegionIndex = region;
        // RefreshRegionArrow passes on changes only. Resetting the remembered state makes it send
        // the arrow to the region just stored, even if an arrow was up before.
        _isRegionArrowShown = false;
        RefreshRegionArrow();
    }
}

Task<> MainWindow::ProcessPeddlerTutorialFocusAsync() {
    if (GameLogic::Peddler().GetState() != PeddlerState::Trade ||
        !GameLogic::TutorialProgress().IsPeddlerResellTutorialActive())
        co_return;
    const auto wagon = SceneServices::TryGet<IPeddlerWagonFocus>();
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const std::optional<Vec3> position = wagon ? wagon->TryGetWagonWorldPosition() : std::nullopt;
    if (!position || !camera) co_return;
    const ScopeGuard aside = StepAsideFor(Handle<UIWindow>(this), camera);
    co_await camera->FrameWorldAreaAsync(Vec2(*position), DefaultFramingSize, FramingMargin, FramingTimeout);
}

Task<> MainWindow::ProcessStrayFeedArrivalAsync() {
    if (!IsUnlocked(FeatureType::StrayFeed)) co_return;
    StrayFeedLogic& strays = GameLogic::StrayFeed();
    // Runs before the checks below so that they see an arrival that is due by now.
    strays.TryProcessArrival(CurrentSave(), Clock::UtcNow().ToUnixSeconds());
    // A stray whose ad or ticket was spent for a walk-in that broke off comes in now, for nothing more.
    if (StrayFeedWindow::TryBringInPaidStray()) co_return;
    // The mark is made before the window opens, so the pass that follows its closing finds it
    // already set.
    if (!strays.MarkAutoEntered(CurrentSave())) co_return;
    if (const auto porch = TileObject4003StrayFeedStationBehavior::Find()) porch->FocusCamera();
    // Returns while the window is still open; whether the remaining steps run is left to the
    // caller's next check.
    co_await UIManager::Instance()->Push(WindowIds::StrayFeed, true, true);
}

void MainWindow::ProcessStoreReviewRequest() {
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    // Only looks at the key. It is consumed further down once the player's level qualifies, so
    // someone who does not qualify yet keeps the chance for later, and the request is made only if
    // the consuming succeeds.
    const bool hasAsked = FirstEntryGuide::HasConsumed(StoreReviewShownKey);
    if (StoreReviewOfferLogic::ShouldRequestReview(CurrentSave().Level(), hasAsked) &&
        FirstEntryGuide::TryConsume(StoreReviewShownKey)) {
        StoreReviewManager::RequestReview();
    }
}

}  // namespace qm
