#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/gamedata/GameDataFwd.h"
#include "data/gamedata/events/MissionBoardData.h"
#include "data/savedata/events/MissionBoardProgress.h"
#include "logic/RuleObject.h"

namespace qm {

/// A board of stages whose missions ordinary play advances. Claiming all of a stage's missions pays its reward and
/// opens the next; a final reward follows the last; and from some stage on a bonus quest repeats every day.
///
/// Reading never creates progress. Claims need no running period: they act on the stored record.
template <class MissionType, class Progress>
class MissionBoardLogic : public RuleObject {
public:
    using Mission = MissionBoardMissionData<MissionType>;
    using Bonus = MissionBoardBonusData<MissionType>;

    /// Both give the mission's index.
    Event<int> OnMissionProgressChanged;
    Event<int> OnMissionRewardClaimed;
    Event<int> OnStageCleared;
    Event<> OnFinalRewardClaimed;
    Event<> OnBonusProgressChanged;
    Event<> OnBonusRewardClaimed;

    std::shared_ptr<Progress> GetProgressOrNull() const;
    virtual std::shared_ptr<Progress> GetOrCreateProgress();

    /// The missions of a stage that are in play.
    std::vector<const Mission*> GetMissions(int stage) const;
    std::span<const Mission> GetAllMissionRows(int stage) const;
    const Mission* FindMission(int missionIndex) const;
    virtual bool IsMissionVisible(const Mission&) const { return true; }
    const MissionBoardStageData* FindStage(int stage) const { return Tables().Stages.Find(stage); }
    const MissionBoardStageData* GetFinalReward() const { return Tables().FinalReward; }
    int GetMaxStage() const;
    int GetCurrentStage() const;

    int GetCurrentAmount(int missionIndex) const;
    bool IsMissionCompleted(int missionIndex) const;
    bool IsMissionClaimed(int missionIndex) const;
    bool CanClaimMission(int missionIndex) const;
    bool HasUnclaimedActionableMission() const;
    bool AreAllMissionsInStageClaimed(int stage) const;
    bool CanClaimFinalReward() const;

    /// Counts for the missions of every stage, open or not, while the event runs and its slot is unlocked.
    void AddProgress(MissionType type, int amount);
    bool TryClaimMissionReward(int missionIndex);
    bool TryClaimFinalReward();

    // The daily bonus quest.

    const Bonus* GetBonusData() const { return Tables().BonusQuest; }
    bool IsBonusUnlocked() const;
    static bool IsBonusCycleCurrent(const Progress* progress, DateTime utcNow);
    int GetBonusProgressAmount() const;
    int GetBonusClaimedCount() const;
    bool CanClaimBonus() const;
    bool HasClaimableBonus() const { return CanClaimBonus(); }
    bool HasRemainingBonusCycle(DateTime utcNow) const;
    TimeSpan GetBonusCycleRemainingTime(DateTime utcNow) const;
    bool IsAllContentFinished(DateTime utcNow) const;

    bool TryClaimBonusReward();
    void SyncBonusCycleOnEntry();

protected:
    struct BoardTables {
        const GroupedTable<Mission>& Missions;
        const KeyedTable<MissionBoardStageData>& Stages;
        const MissionBoardStageData* FinalReward;
        const Bonus* BonusQuest;
    };

    explicit MissionBoardLogic(int eventIndex) : _eventIndex(eventIndex) {}

    virtual BoardTables Tables() const = 0;
    virtual void OnStageOpened(Progress&) {}

private:
    bool AreStagesClaimed(int lastStage) const;
    void TryCompleteStageIfAllClaimed(int stage, Progress& progress);
    void GrantStageReward(const GameItem& reward, int stage) const;
    bool AccrueBonus(Progress& progress, MissionType type, int amount);
    static void EnsureBonusCycle(Progress& progress);

    int _eventIndex;
};

extern template class MissionBoardLogic<BearFishMissionType, BearFishSaveRecord>;
extern template class MissionBoardLogic<OtterClapPartyMissionType, OtterClapPartyProgress>;

}  // namespace qm
