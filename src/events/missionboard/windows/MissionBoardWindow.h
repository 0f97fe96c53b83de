#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/async/Task.h"
#include "core/time/DateTime.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/templates/Template.h"
#include "engine/tween/Easing.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "events/frame/windows/LiveOpsEventWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class MissionBoardMissionCell;
class MissionBoardStageBox;
class MissionBoardStageTab;
class MissionBoardPresenter;
class GameItemCell;
class UIRect;
struct MissionBoardProgress;

/// What one board's window says and plays that the other's does not.
struct MissionBoardWindowSpec {
    /// Followed by the mission type's name: the row's title, with VALUE for the target.
    std::string_view MissionTitlePrefix;
    std::string_view FlyingSfxKey;
    std::string_view FlyingEndSfxKey;
    /// Followed by 0, 1 or 2, drawn at each show.
    std::string_view EnterSfxPrefix;
    /// By the mission type's value.
    std::array<LiveOpsMissionShortcut, 4> Shortcuts;
};

/// A board of stages of missions that play advances: the stage tabs and a bonus tab, the rows of the chosen stage,
/// the boxes that fill as missions are claimed, the final reward, and a presenter beside it all (the bear, the otters)
/// who answers the claims. A claimed row's reward flies into its stage's box; a stage cleared meanwhile waits for the
/// last flight to land.
///
/// The rules do everything; this only shows and asks. The board's own rules and mission types come in
/// `MissionBoardWindow<Logic>`; what the presenter needs of the window is here.
class MissionBoardWindowBase : public LiveOpsEventWindow {
public:
    static constexpr int BonusTabStage = -1;
    static constexpr const char* StageClearSfxKey = "UI/LiveOps/2/sfx_mission_all_clear";
    /// From the clear's collect effect to the board of the next stage.
    static constexpr float StageClearRefreshDelaySeconds = 0.15f;
    /// The boards' waits go by whole milliseconds, never shorter than asked.
    static Seconds WholeMilliseconds(float seconds);

    // For the presenter.
    virtual void RefreshAll() = 0;
    virtual void RefreshBonusTab() = 0;
    virtual std::shared_ptr<const MissionBoardProgress> ProgressRecord() const = 0;
    virtual bool AreAllStagesClaimed() const = 0;
    virtual int BonusClaimedCount() const = 0;
    virtual int BonusClaimLimit() const = 0;
    void PlayStageRewardCollectEffect(int stage);
    void PlayFinalRewardCollectEffect();
    CancellationToken EnsureSequenceToken() const { return ShowingToken(); }
    std::optional<LiveOpsBonusQuestState> LastBonusState() const { return _lastBonusState; }

    // For tests and the benchmark.
    int DisplayedStage() const { return _displayedStage; }
    bool IsBonusTabSelected() const { return _isBonusTabSelected; }
    const std::vector<Handle<MissionBoardMissionCell>>& MissionCells() const { return _spawnedMissionCells; }
    const std::vector<Handle<MissionBoardStageBox>>& StageBoxes() const { return _stageBoxes; }
    const std::vector<Handle<MissionBoardStageTab>>& StageTabs() const { return _stageTabButtons; }
    Handle<MissionBoardStageTab> BonusTab() const { return _bonusTabButton; }
    Handle<Button> FinalRewardButton() const { return _finalRewardButton; }
    Handle<MissionBoardPresenter> Presenter() const { return _presenter; }
    int PendingFlightCount() const { return static_cast<int>(_pendingFlights.size()); }
    int PendingStageClearCount() const { return static_cast<int>(_pendingStageCleared.size()); }

    virtual void HandleStageTabClicked(int stage) = 0;
    void HandleBonusTabClicked(int stage);
    virtual void HandleMissionClaimRequested(int missionIndex) = 0;
    virtual void HandleBonusClaimRequested() = 0;
    virtual void HandleFinalRewardClicked() = 0;
    virtual void HandleMissionShortcutClicked(int missionIndex) = 0;

protected:
    MissionBoardWindowBase(int windowNumber, const MissionBoardWindowSpec& spec)
        : LiveOpsEventWindow(windowNumber), _spec(&spec) {}

    void Bind(Fields& fields) override;
    void OnInitializeContent() override;
    void OnDestroyContent() override;

    /// Closes the window instead when the event has moved to another period since its record was made.
    bool TryCloseOnPeriodRollover();
    Handle<MissionBoardStageBox> ResolveStageBox(int stage) const;
    SpriteRef ResolveStageRewardSprite(int stage) const;
    SpriteRef ResolveMissionTypeIcon(int type) const;
    std::string ResolveMissionTitle(std::string_view typeName, int targetAmount) const;
    void SetMissionPanelActive(bool isActive);
    void ClearMissionCells();
    void KillBoxTweens();
    void PlayEnterSfx() const;

    // Shortcuts, by the mission type's value.
    std::optional<LiveOpsMissionShortcut> ShortcutOf(int type) const;
    bool IsMissionShortcutAvailable(int type) const { return IsShortcutOpen(ShortcutOf(type)); }
    std::optional<FeatureType> TryGetLockedShortcutFeature(int type) const {
        return ShortcutLockedFeature(ShortcutOf(type));
    }
    bool CanHandleMissionShortcut(int type) const { return CanTakeShortcut(ShortcutOf(type)); }

    /// A reward's flight from a row into its box, and then the stage clears that waited for it.
    void StartRewardFlight(Handle<MissionBoardMissionCell> cell, int stage, int slot);
    Task<> FlyThenProcessPendingAsync(Handle<MissionBoardMissionCell> cell, int stage, int slot, int flightId,
                                      CancellationToken token);
    Task<> PlayRewardFlyAsync(Handle<MissionBoardMissionCell> cell, int stage, int slot, CancellationToken token);
    /// Plays at once, or after the flights still in the air.
    void QueueStageClear(int stage);
    Task<> PlayStageClearSequenceAsync(int stage, CancellationToken token);

    const MissionBoardWindowSpec* _spec;

    Handle<SceneObject> _completeTxt;
    std::vector<Handle<MissionBoardStageTab>> _stageTabButtons;
    Handle<MissionBoardStageTab> _bonusTabButton;
    Handle<SceneObject> _missionPanel;
    Handle<SceneObject> _bonusPanel;
    Handle<Label> _bonusDescriptionText;
    Handle<LiveOpsBonusQuestCell> _bonusQuestCell;
    Handle<Button> _finalRewardButton;
    TemplateRef _missionCellTemplate;
    Handle<UIRect> _missionCellRoot;
    std::array<SpriteRef, 4> _missionIcons;
    std::vector<SpriteRef> _rewardSpritesByStage;
    std::vector<Handle<MissionBoardStageBox>> _stageBoxes;
    float _boxPunchScale = 1.3f;
    float _boxPunchDuration = 0.25f;
    TemplateRef _flyingRewardTemplate;
    Handle<UIRect> _flyingRewardRoot;
    float _flyMoveDuration = 0.6f;
    Easing _flyMoveEase = Easing::InOutQuad;
    Handle<GameItemCell> _finalRewardCell;
    Handle<SceneObject> _finalRewardClaimedObject;
    Handle<MissionBoardPresenter> _presenter;
    GameItem _finalReward;

    std::vector<Handle<MissionBoardMissionCell>> _spawnedMissionCells;
    int _displayedStage = 1;
    bool _isBonusTabSelected = false;
    std::optional<LiveOpsBonusQuestState> _lastBonusState;
    std::vector<int> _pendingFlights;
    int _nextFlightId = 0;
    std::vector<int> _pendingStageCleared;
};

/// The flow of a board over its own rules.
template <class Logic>
class MissionBoardWindow : public MissionBoardWindowBase {
public:
    void RefreshAll() override;
    void RefreshBonusTab() override;
    std::shared_ptr<const MissionBoardProgress> ProgressRecord() const override;
    bool AreAllStagesClaimed() const override;
    int BonusClaimedCount() const override;
    int BonusClaimLimit() const override;

    void HandleStageTabClicked(int stage) override;
    void HandleMissionClaimRequested(int missionIndex) override;
    void HandleBonusClaimRequested() override;
    void HandleFinalRewardClicked() override;
    void HandleMissionShortcutClicked(int missionIndex) override;

    int ResolveDisplayStage() const;
    LiveOpsBonusQuestState ResolveBonusQuestState(DateTime utcNow) const;

protected:
    MissionBoardWindow(int windowNumber, const MissionBoardWindowSpec& spec)
        : MissionBoardWindowBase(windowNumber, spec) {}

    void OnShowContent() override;
    void OnHideContent() override;
    void RefreshRemainingTime() override;

private:
    void Subscribe();
    void Unsubscribe();
    void RefreshStageTabs(int selectedStage);
    void BuildMissionCells(int stage);
    template <class Mission>
    void BindMissionCell(MissionBoardMissionCell& cell, const Mission& mission);
    Handle<MissionBoardMissionCell> FindCell(int missionIndex) const;
    void RefreshAllStageBoxes();
    void RefreshFinalRewardArea();
    void RefreshCompleteTxt();
    void RefreshBonusStatusText();
    std::string ResolveBonusStatusText(LiveOpsBonusQuestState state, DateTime utcNow) const;
    template <class Mission>
    int ResolveSlotIndex(const Mission& mission) const;

    void HandleMissionProgressChanged(int missionIndex);
    void HandleMissionRewardClaimed(int missionIndex);
    void HandleStageCleared(int stage);
    void HandleFinalRewardClaimed();
    void HandleBonusProgressChanged();
    void HandleBonusRewardClaimed();

    static Logic& Rules();
};

class BearFishEventLogic;
class OtterClapPartyEventLogic;

/// Bear and Fish: each claimed mission is a fish in the bear's box.
class LiveOpsEventWindow_2 final : public MissionBoardWindow<BearFishEventLogic> {
public:
    static const MissionBoardWindowSpec Spec;
    LiveOpsEventWindow_2() : MissionBoardWindow<BearFishEventLogic>(2, Spec) {}
};

/// The Otter Clap Party: each claimed mission is a shell, and every cleared stage brings one more otter to the party.
class LiveOpsEventWindow_6 final : public MissionBoardWindow<OtterClapPartyEventLogic> {
public:
    static const MissionBoardWindowSpec Spec;
    LiveOpsEventWindow_6() : MissionBoardWindow<OtterClapPartyEventLogic>(6, Spec) {}
};

}  // namespace qm
