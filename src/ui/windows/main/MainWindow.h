#pragma once

#include <string>
#include <vector>

#include "core/ScopeGuard.h"
#include "core/async/Task.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class ITownCamera;
class Label;
class LiveOpsEventEntryCellGroup;
class MainProfileView;
class PendingCatButton;
class PlayEntryView;
class PromotionEntryCell;
class ResourcePanel;
class SeasonPassEntryCell;
class TownRankEntryCell;
class TutorialArrowIndicator;
struct GameItem;

/// The town's heads-up display, at the bottom of the stack. Whenever it comes to the top it presents, one thing at a
/// time, whatever has waited while the player was elsewhere.
class MainWindow final : public UIWindow {
public:
    static constexpr float StateRefreshIntervalSeconds = 0.1f;
    static constexpr float WinStreakAnimationWaitTimeoutSeconds = 600;
    static constexpr float WinStreakCollectWaitSeconds = 3;

    /// Has an item that is already granted fly to its counter when the town is next seen.
    static void EnqueuePendingCollectEffect(const GameItem& item);

private:
    // MainWindow.cpp: the display and its taps.
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnPostShow() override { RequestRunOnShowFlow(); }
    void OnFocus() override;
    void OnApplicationFocus(bool focused) override;
    void Update() override;
    void OnDestroy() override;

    bool IsOnTop() const;
    /// Tells the town where the counters and buttons lie, so that what is written over the town fades there.
    bool CanEnterTownEdit() const;
    void RefreshAll();
    void RefreshState();
    void RefreshInviteEntry();
    static bool IsShopLessonUsable();
    bool IsRegionLessonUp() const;
    /// Of the lessons that would point at something on this screen, the first in the lessons' order: the only one
    /// whose arrow shows, so that two arrows never ask for two things at once. 0 for none.
    int LessonToGuide() const;
    void RefreshShopArrow();
    void RefreshPlayArrow();
    void RefreshRegionArrow();
    void RefreshPiggybankText();
    void RefreshSeasonPassEntry();
    void RefreshTownRankEntry();
    void RefreshPromotionEntries();
    void HandlePiggybankGain(int amount);
    void PlayPendingPiggybankGainEffect();
    void HandleInviteClicked();
    Task<> EnterTownEditAsync();

    // MainWindow.ShowFlow.cpp: what has waited.
    void RequestRunOnShowFlow();
    bool CanContinueOnShowFlow(int flowVersion) const { return flowVersion == _onShowFlowVersion && IsOnTop(); }
    Task<> RunOnShowFlowAsync(int flowVersion);
    Task<> ProcessPeddlerLegacyResellClaimAsync();
    Task<> ProcessSeasonEndWindowsAsync();
    /// A seasonal event's shop has closed on season tokens: says so once, and gives the tokens up.
    Task<> ProcessCarryoverShopClosedAsync();
    Task<> ProcessSpookyCatTownShopClosedAsync();
    Task<> ProcessPendingWinStreakAnimationAsync();
    /// Each gives whether it opened its window, which ends the pass.
    Task<bool> ProcessLevelPromotionAsync();
    Task<bool> ProcessStarterPromotionAsync();
    /// A promotion is offered at most once a visit of the main screen; a visit starts when it shows on top.
    void ResetPromotionOfferGuardsIfMainVisitStarted();
    Task<> ProcessRegionUnlockTutorialAsync();
    /// While the resale tutorial runs, the camera shows the peddler's wagon.
    Task<> ProcessPeddlerTutorialFocusAsync();
    Task<> ProcessStrayFeedArrivalAsync();
    /// What the moles finished, once the player's own town is shown and nothing else is under way.
    Task<> ProcessClaimManagementAsync();
    /// The same when the game comes back to the front, unless a pass will see to it.
    Task<> ProcessClaimManagementOnResumeAsync();
    void ProcessStoreReviewRequest();

    // MainWindow.Rewards.cpp: rewards that must be seen to arrive.
    void HandlePendingRewardAdded();
    Task<> ProcessPendingRewardsOnlyAsync();
    Task<> ProcessPendingRewardsAsync();
    Task<> ProcessPendingTileObjectsAsync();
    Task<> ProcessPendingRescuesAsync();
    void ShowPendingRewardErrors();
    void DrainLateCollectEffects();
    Task<> DrainPendingCollectEffectsAsync();

    Handle<ResourcePanel> _resourcePanel;
    Handle<PlayEntryView> _playEntry;
    Handle<MainProfileView> _profile;
    Handle<PendingCatButton> _pendingCatAdoptButton;
    Handle<Button> _settingButton;
    Handle<SceneObject> _piggybankButton;
    Handle<Label> _piggybankCoinText;
    Handle<Button> _spectateButton;
    Handle<Button> _townEditButton;
    Handle<Button> _quickMenuButton;
    Handle<Button> _inviteButton;
    Handle<Label> _inviteMissionLabelText;
    Handle<TutorialArrowIndicator> _shopButtonTutorialArrowIndicator;
    Handle<TutorialArrowIndicator> _playButtonTutorialArrowIndicator;
    Handle<SeasonPassEntryCell> _seasonPassEntryCell;
    Handle<TownRankEntryCell> _townRankEntryCell;
    Handle<LiveOpsEventEntryCellGroup> _liveOpsEventEntryCellGroup;
    Handle<PromotionEntryCell> _starterPromotionEntryCell;
    Handle<PromotionEntryCell> _levelPromotionEntryCell;
    Handle<PromotionEntryCell> _globalOpenGiftEntryCell;
    float _collectEffectSequentialIntervalSeconds = 0.2f;

    double _nextStateRefreshTime = 0;
    int _pendingPiggybankGainAmount = 0;
    bool _isInviteEntryHiddenByOffline = false;

    /// Goes up with each request, which stops an older pass at its next step.
    int _onShowFlowVersion = 0;
    bool _isRunningOnShowFlow = false;
    bool _isProcessingPendingRewardsOnly = false;
    bool _hasDeferredOnShowFlowRequest = false;
    bool _isProcessingClaimManagement = false;
    bool _hasDeferredClaimManagementRequest = false;
    bool _isDrainingCollectEffects = false;
    bool _hasShownStarterPromotionThisSession = false;
    bool _hasShownLevelPromotionThisSession = false;
    /// The region that it has put an arrow on; -1 for none.
    int _regionUnlockTutorialRegionIndex = -1;
    bool _isRegionArrowShown = false;
};

}  // namespace qm
