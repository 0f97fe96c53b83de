/*
 * Keeps the main window's entries, texts and tutorial arrows in step with the current save and
 * sends its buttons to the windows and modes behind them. Showing and focusing refresh everything,
 * and focus also requests the on-show pass; Update then repeats the cheaper state refresh at an
 * interval. The shop, play and region arrows share one choice of lesson, so no two lessons are
 * pointed at together. The region arrow also depends on an index that the on-show pass stores, and
 * stays down until then. Piggy bank gains are summed while the window is hidden and shown later as
 * one amount.
 */
#include "ui/windows/main/MainWindow.h"
#include "ui/windows/friends/FriendRequestSender.h"

#include <array>
#include <utility>

#include "app/notifications/LocalNotificationManager.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/frame/windows/LiveOpsEventEntryCell.h"
#include "events/winstreak/WinStreakLogic.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/social/InviteLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "town/edit/ITownEditMode.h"
#include "town/land/TownRegionController.h"
#include "town/spectate/ISpectateModeControl.h"
#include "ui/bottombar/MainBottomBarButton.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/main/MainNotice.h"
#include "ui/windows/main/MainProfileView.h"
#include "ui/windows/main/PendingCatButton.h"
#include "ui/windows/main/PlayEntryView.h"
#include "ui/windows/promotions/PromotionEntryCell.h"
#include "ui/windows/rank/TownRankEntryCell.h"
#include "ui/windows/season/SeasonPassEntryCell.h"

namespace qm {

QM_COMPONENT(MainWindow);

namespace {

constexpr int SettingsAvailableLevel = 2;

// Either condition is enough: at level 1 the feature must be unlocked, while from level 2 on the
// settings are there regardless.
bool AreSettingsAvailable() {
    return IsUnlocked(FeatureType::Setting) || CurrentSave().Level() >= SettingsAvailableLevel;
}

// Only a plain report of no connection counts as offline; every other kind of reachability passes
// as online.
bool IsOffline() {
    return Ports::Get<IDevice>().InternetReachability() == Reachability::NotReachable;
}

// Drops the result of the push, which suits buttons that have nothing to undo. EnterTownEditAsync
// waits for its push because it does.
void Open(const char* windowId) {
    UIManager::Instance()->Push(windowId).Forget();
}

/// The tutorial that sends the player to the shop now; 0 for none.
int ShopTutorial() {
    const TutorialProgressLogic& tutorial = GameLogic::TutorialProgress();
    // The order of these tests is the preference among lessons that share the shop button, and the
    // first match wins. LessonToGuide compares by index only between the buttons.
    if (tutorial.IsTutorialPending(GameConstants::TutorialUseShopHeartIndex))
        return GameConstants::TutorialUseShopHeartIndex;
    if (tutorial.IsInstallFacilityTutorialActive()) return GameConstants::TutorialInstallFacilityIndex;
    if (tutorial.IsBuyCostumeTutorialActive()) return GameConstants::TutorialBuyCostumeIndex;
    return tutorial.IsPeddlerBuyTutorialActive() ? GameConstants::TutorialPeddlerBuyIndex : 0;
}

/// The same for the play button.
int PlayTutorial() {
    const TutorialProgressLogic& tutorial = GameLogic::TutorialProgress();
    if (tutorial.IsTutorialPending(GameConstants::TutorialMainPlayButtonIndex))
        return GameConstants::TutorialMainPlayButtonIndex;
    return tutorial.IsLevel3EntryTutorialActive() ? GameConstants::TutorialLevel3EntryIndex : 0;
}

// With no lesson the arrow is hidden but keeps its last target, so index 0 is never handed to it.
void Aim(TutorialArrowIndicator& arrow, int tutorialIndex, bool isButtonUsable) {
    if (tutorialIndex > 0) arrow.SetTargetTutorialIndex(tutorialIndex);
    arrow.SetContextVisible(tutorialIndex > 0 && isButtonUsable);
}

}  // namespace

// Required fields are dereferenced elsewhere without a test, while optional ones are tested before
// they are dereferenced. Making a required field optional therefore means adding tests wherever it
// is used.
void MainWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_resourcePanel", _resourcePanel);
    fields.Required("_playEntry", _playEntry);
    fields.Required("_profile", _profile);
    fields.Required("_pendingCatAdoptButton", _pendingCatAdoptButton);
    fields.Required("_townEditButton", _townEditButton);
    fields.Required("_shopButtonTutorialArrowIndicator", _shopButtonTutorialArrowIndicator);
    fields.Required("_playButtonTutorialArrowIndicator", _playButtonTutorialArrowIndicator);
    fields.Optional("_settingButton", _settingButton);
    fields.Optional("_piggybankButton", _piggybankButton);
    fields.Optional("_piggybankCoinText", _piggybankCoinText);
    fields.Optional("_spectateButton", _spectateButton);
    fields.Optional("_quickMenuButton", _quickMenuButton);
    fields.Optional("_inviteButton", _inviteButton);
    fields.Optional("_inviteMissionLabelText", _inviteMissionLabelText);
    fields.Optional("_seasonPassEntryCell", _seasonPassEntryCell);
    fields.Optional("_townRankEntryCell", _townRankEntryCell);
    fields.Optional("_liveOpsEventEntryCellGroup", _liveOpsEventEntryCellGroup);
    fields.Optional("_starterPromotionEntryCell", _starterPromotionEntryCell);
    fields.Optional("_levelPromotionEntryCell", _levelPromotionEntryCell);
    fields.Optional("_globalOpenGiftEntryCell", _globalOpenGiftEntryCell);
    // The pause in seconds between two queued collect effects, used by
    // DrainPendingCollectEffectsAsync.
    fields.Value("_collectEffectSequentialIntervalSeconds", _collectEffectSequentialIntervalSeconds);
}

void MainWindow::OnInitialize() {
    _townEditButton->OnClick.Subscribe(this, [this] { EnterTownEditAsync().Forget(); });
    if (_settingButton) _settingButton->OnClick.Subscribe(this, [] { Open(WindowIds::Setting); });
    if (_quickMenuButton) _quickMenuButton->OnClick.Subscribe(this, [] { Open(WindowIds::QuickMenu); });
    if (_spectateButton) {
        _spectateButton->OnClick.Subscribe(this, [] {
            // Looked up on each click rather than kept, so the button does nothing while the
            // service is absent.
            if (const auto spectate = SceneServices::TryGet<ISpectateModeControl>())
                spectate->RequestEnterFromMainButton();
        });
    }
    if (_inviteButton) _inviteButton->OnClick.Subscribe(this, &MainWindow::HandleInviteClicked);
    // Whatever opens over the main window without hiding it may send a friend request through it.
    Object().GetOrAddComponent<FriendRequestSenderAdapter>();
    if (_seasonPassEntryCell) _seasonPassEntryCell->OnInitialize();
    if (_townRankEntryCell) _townRankEntryCell->OnInitialize();
    if (_liveOpsEventEntryCellGroup) _liveOpsEventEntryCellGroup->OnInitialize();
    for (const auto& entry : {_starterPromotionEntryCell, _levelPromotionEntryCell, _globalOpenGiftEntryCell}) {
        if (entry) entry->OnInitialize();
    }

    // Lets a reward that arrives while the window is already on top be handled without waiting for
    // the next focus. The handler ignores it when a pass or the claim window is busy.
    PendingRewardProcessor::OnPendingAdded().Subscribe(this, &MainWindow::HandlePendingRewardAdded);
    // The two events serve different ends: a change redraws the collected total, while a gain
    // carries the amount for the pop-up.
    GameLogic::Piggybank().OnChanged.Subscribe(this, &MainWindow::RefreshPiggybankText);
    GameLogic::Piggybank().OnAccumulatedGain.Subscribe(this, &MainWindow::HandlePiggybankGain);
}

void MainWindow::OnShow() {
    // On this entry the whole window stack is cleared, so refreshing and resetting the promotion
    // flags would be wasted and are skipped.
    if (GameLogic::TutorialProgress().ShouldClearMainOnFirstLaunchEntry())
        return UIManager::Instance()->Clear().Forget();

    ResetPromotionOfferGuardsIfMainVisitStarted();
    // Sampled once per show, so the invite entry does not come and go with the connection while
    // the player looks at it. HandleInviteClicked asks again.
    _isInviteEntryHiddenByOffline = IsOffline();
    RefreshAll();
    GameLogic::WinStreak().CheckAndExpire(CurrentSave());
    CatBusRedDotService::Sync();
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RegisterLocalNotifications();
}

// Focus also returns when a window above closes, which is how the on-show steps go on one window
// at a time. The refresh comes first, so the entries already reflect what that window changed.
void MainWindow::OnFocus() {
    _resourcePanel->Refresh();
    RefreshAll();
    RequestRunOnShowFlow();
}

// Time may have run on while the app was away, so the streak's expiry is checked here too. A save
// may not exist yet at this point, hence the test; the claim check makes its own.
void MainWindow::OnApplicationFocus(bool focused) {
    if (!focused) return;
    if (FindCurrentSave()) GameLogic::WinStreak().CheckAndExpire(CurrentSave());
    ProcessClaimManagementOnResumeAsync().Forget();
}

void MainWindow::Update() {
    // Without a save the next refresh time is not moved, so this tries again every frame and
    // refreshes as soon as a save is there. The late collect effects are looked at in the same
    // rhythm.
    if (Time::UnscaledNow() < _nextStateRefreshTime || !FindCurrentSave()) return;
    RefreshState();
    DrainLateCollectEffects();
}

// The region's arrow belongs to the town's region service, not to this window, and would stay up
// after it. A negative index means that no region was ever given one.
void MainWindow::OnDestroy() {
    const auto regions = SceneServices::TryGet<ITownRegionTutorial>();
    if (regions && _regionUnlockTutorialRegionIndex >= 0)
        regions->SetRegionTutorialIndicatorActive(_regionUnlockTutorialRegionIndex, false);
}

// Being visible is not enough, because windows can open over this one without hiding it. The
// passes and the town edit button rely on this stricter test.
bool MainWindow::IsOnTop() const {
    return IsAlive() && IsVisible() && UIManager::HasInstance() &&
           UIManager::Instance()->GetTopWindowId() == WindowIds::Main;
}

bool MainWindow::CanEnterTownEdit() const {
    return !GameLogic::TutorialProgress().IsFirstLaunchTutorialActive() && IsOnTop() && !ModeEntry::IsStarting();
}

// The full refresh for showing and focusing. Only RefreshState is repeated by Update; the rest
// changes through windows or events that lead back here.
void MainWindow::RefreshAll() {
    _playEntry->Refresh();
    _profile->Refresh();
    _pendingCatAdoptButton->Refresh();
    RefreshPiggybankText();
    RefreshSeasonPassEntry();
    RefreshState();
    TownRankRedDotService::SyncFromClaimableState();
    RefreshTownRankEntry();
}

void MainWindow::RefreshState() {
    // Set here rather than in Update, so a refresh made on show or focus also puts off the next
    // periodic one.
    _nextStateRefreshTime = Time::UnscaledNow() + StateRefreshIntervalSeconds;
    SetActive(_playEntry, IsUnlocked(FeatureType::CorePlay));
    SetActive(_piggybankButton, IsUnlocked(FeatureType::Piggybank));
    SetActive(_spectateButton, IsUnlocked(FeatureType::Spectate));
    SetActive(_quickMenuButton, IsUnlocked(FeatureType::QuickMenu));
    SetActive(_settingButton, AreSettingsAvailable());
    // CanEnterTownEdit includes being on top, so a refresh made while another window covers this
    // one hides the button.
    SetActive(_townEditButton, MainBottomBarButton::ShouldShowExpandedButtons() && CanEnterTownEdit());
    _profile->RefreshLock();
    // The events' doors stand beside the pass's, whose missed-reward window claims what they leave behind.
    SetActive(_liveOpsEventEntryCellGroup, IsUnlocked(FeatureType::SeasonPass));
    RefreshInviteEntry();
    RefreshPromotionEntries();
    RefreshShopArrow();
    RefreshPlayArrow();
    RefreshRegionArrow();
}

void MainWindow::RefreshSeasonPassEntry() {
    if (!_seasonPassEntryCell) return;
    // When unlocked, the cell is only refreshed and its visibility is left to it; this method
    // forces it only when the feature is locked.
    if (IsUnlocked(FeatureType::SeasonPass)) return _seasonPassEntryCell->Refresh();
    SetActive(_seasonPassEntryCell, false);
}

void MainWindow::RefreshTownRankEntry() {
    if (!_townRankEntryCell) return;
    const bool shown =
        IsUnlocked(FeatureType::TownRank) && !TownRankSeasonLogic::GetSeasonId(ServerTimeProvider::UtcNow()).empty();
    SetActive(_townRankEntryCell, shown);
    if (shown) _townRankEntryCell->Refresh();
}

void MainWindow::RefreshPromotionEntries() {
    // All cells are refreshed before the ordering below, since it reads which of them are active.
    for (const auto& entry : {_starterPromotionEntryCell, _levelPromotionEntryCell, _globalOpenGiftEntryCell}) {
        if (entry) entry->Refresh();
    }
    // The level's offer runs out, the starter pack waits: the first stands first.
    const auto& starter = _starterPromotionEntryCell;
    const auto& level = _levelPromotionEntryCell;
    if (!starter || !level || !starter->Object().IsActiveSelf() || !level->Object().IsActiveSelf()) return;
    // Sibling indices can be compared only under the same parent; in different groups the cells
    // are left where they are.
    if (starter->Object().Parent() != level->Object().Parent()) return;
    // With the starter at 1 and the level offer at 3, the level offer is set to 1 and so comes
    // before the starter. If it already stands earlier, say at 0, nothing is moved, and repeated
    // refreshes leave the order alone.
    if (level->Object().SiblingIndex() >= starter->Object().SiblingIndex())
        level->Object().SetSiblingIndex(starter->Object().SiblingIndex());
}

void MainWindow::RefreshInviteEntry() {
    if (!_inviteButton) return;
    const InviteLogic& invite = GameLogic::Invite();
    const auto session = IAuthSession::Find();
    // A missing session counts as not signed in, so the state can be asked without an account
    // service.
    const InviteParticipationState state = invite.GetState(CurrentSave(), session && session->IsSignedIn());
    const bool isShown = state != InviteParticipationState::Locked && state != InviteParticipationState::Completed &&
                         !_isInviteEntryHiddenByOffline;
    SetActive(_inviteButton, isShown);
    if (!isShown || !_inviteMissionLabelText) return;
    // The counter is visible only once the invite logic reports a referral; its text is set either
    // way, so it is current when it appears.
    SetActive(_inviteMissionLabelText, invite.HasReferred());
    _inviteMissionLabelText->SetText(
        fmt::format("{}/{}", invite.GetClaimedMissionCount(CurrentSave()), InviteLogic::DataMissionCount));
}

// Used both for the shop arrow and in LessonToGuide. A shop lesson whose button cannot be used
// must not hold back a lesson that can be followed now.
bool MainWindow::IsShopLessonUsable() {
    return MainBottomBarButton::ShouldShowExpandedButtons() && IsUnlocked(FeatureType::Shop);
}

// The index stays set once the on-show pass has stored it, so the tutorial's own state is asked as
// well; that is what takes the arrow down when the lesson is over.
bool MainWindow::IsRegionLessonUp() const {
    return _regionUnlockTutorialRegionIndex >= 0 && GameLogic::TutorialProgress().ShouldShowRegionUnlockTutorial();
}

// Picks the lowest index among the lessons that are pending and can be followed now, or 0 if there
// is none. With shop lesson 7, play lesson 4 and region lesson 9, first goes from 7 to 4 and stays
// there; with play locked the result is 7.
int MainWindow::LessonToGuide() const {
    int first = 0;
    const auto consider = [&first](int lesson, bool isUp) {
        // Zero stands for no choice yet and needs its own test, since no valid lesson is lower
        // than it.
        if (lesson > 0 && isUp && (first == 0 || lesson < first)) first = lesson;
    };
    consider(ShopTutorial(), IsShopLessonUsable());
    consider(PlayTutorial(), IsUnlocked(FeatureType::CorePlay));
    consider(GameConstants::TutorialRegionUnlockIndex, IsRegionLessonUp());
    return first;
}

void MainWindow::RefreshShopArrow() {
    const int lesson = ShopTutorial();
    // With no lesson at all both sides of the comparison can be 0 and equal; Aim still hides the
    // arrow because it asks for an index above 0.
    Aim(*_shopButtonTutorialArrowIndicator, lesson, IsShopLessonUsable() && lesson == LessonToGuide());
}

void MainWindow::RefreshPlayArrow() {
    const int lesson = PlayTutorial();
    Aim(*_playButtonTutorialArrowIndicator, lesson, IsUnlocked(FeatureType::CorePlay) && lesson == LessonToGuide());
}

void MainWindow::RefreshRegionArrow() {
    const bool isShown = IsRegionLessonUp() && LessonToGuide() == GameConstants::TutorialRegionUnlockIndex;
    // The index is tested first, so the remembered state is not touched before a region is known.
    // The exchange stores the new state and returns the old one: going from false to true passes
    // on to the service, while true after true returns here and spares it a repeated call.
    if (_regionUnlockTutorialRegionIndex < 0 || std::exchange(_isRegionArrowShown, isShown) == isShown) return;
    if (const auto regions = SceneServices::TryGet<ITownRegionTutorial>())
        regions->SetRegionTutorialIndicatorActive(_regionUnlockTutorialRegionIndex, isShown);
}

void MainWindow::RefreshPiggybankText() {
    if (!_piggybankCoinText) return;
    const int collected = GameLogic::Piggybank().GetAccumulated(CurrentSave());
    _piggybankCoinText->SetText(Localize("UI/Piggybank/CollectedAmountFormat", {{"VALUE", collected}}));
}

void MainWindow::HandlePiggybankGain(int amount) {
    if (amount < 1) return;
    // Gains add up while the window is hidden: 30 and then 20 become a single pop-up of 50 when
    // the on-show pass plays them.
    _pendingPiggybankGainAmount += amount;
    if (IsVisible()) PlayPendingPiggybankGainEffect();
}

void MainWindow::PlayPendingPiggybankGainEffect() {
    // Takes the sum and sets it to zero in one step, before the checks, so no amount is shown
    // twice. A gain that cannot be shown now is not kept for later; the total in the button's text
    // does not depend on it.
    const int amount = std::exchange(_pendingPiggybankGainAmount, 0);
    if (amount < 1 || !_piggybankButton || !_piggybankButton->IsActive() || !CollectEffectManager::HasInstance())
        return;
    CollectEffectManager::Instance()->PlayFloatUpText(
        Localize("UI/Piggybank/GainPopupFormat", {{"VALUE", amount}}),
        _piggybankButton->GetComponent<UIRect>()->ScreenBounds().Center());
}

void MainWindow::HandleInviteClicked() {
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive() || !IsUnlocked(FeatureType::Invite)) return;
    // The connection is asked afresh, because the entry's visibility rests on the state at the
    // last show and the connection may have dropped since.
    if (IsOffline()) return ShowMainNotice(Localize("UI/Invite/Offline"));
    Open(WindowIds::Invite);
}

Task<> MainWindow::EnterTownEditAsync() {
    // Asked again on the click, since the button is updated only at intervals and may still be
    // showing when entry is no longer allowed. The refresh then brings it back in line.
    if (!CanEnterTownEdit()) co_return RefreshState();
    const auto editMode = SceneServices::TryGet<ITownEditMode>();
    if (!editMode) co_return Log::Error("[MainWindow] Missing required ITownEditMode service.");

    // Named so that it lives until the coroutine ends, across the push. CanEnterTownEdit refuses
    // while a mode is starting.
    const ModeEntry::Start start = ModeEntry::TryStart();
    // The mode is entered before its window is pushed, so every failure of the push has to be
    // undone by leaving the mode again; otherwise the town would stay in edit mode with no window
    // to leave it by.
    editMode->EnterEditMode();
    if (co_await UIManager::Instance()->Push(WindowIds::TownEdit, true, true)) co_return;
    Log::Error("[MainWindow] Failed to push required window: TownEditWindow");
    // Tested a second time because the service may have gone away while the push was awaited.
    if (editMode) editMode->ExitEditMode();
}

}  // namespace qm
