#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/savedata/SaveDomain.h"
#include "data/savedata/events/ILiveOpsEventProgress.h"

namespace qm {

/// How far one mission of a board has come.
struct MissionSaveRecord {
    int MissionIndex = 0;
    int CurrentAmount = 0;
    bool IsClaimed = false;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

using BearFishMissionSaveRecord = MissionSaveRecord;
using OtterClapPartyMissionSaveRecord = MissionSaveRecord;

/// Progress on a mission board: stages of missions, a final reward, and a daily bonus quest.
struct MissionBoardProgress : ILiveOpsEventProgress {
    int CurrentStage = 1;
    int ClaimedStagesMask = 0;
    bool IsFinalRewardClaimed = false;
    RecordList<MissionSaveRecord> Missions;
    int BonusProgressAmount = 0;
    int BonusClaimedCountInCycle = 0;
    std::string BonusCycleKey;  ///< The day that the two bonus counters belong to.

    std::shared_ptr<MissionSaveRecord> GetOrCreateRecord(int missionIndex);
    std::shared_ptr<MissionSaveRecord> FindRecord(int missionIndex) const;
    /// 0 for a mission not touched yet.
    int GetMissionAmount(int missionIndex) const;

    bool IsStageClaimed(int stage) const { return StageMask::Has(ClaimedStagesMask, stage); }
    void MarkStageClaimed(int stage) { StageMask::Add(ClaimedStagesMask, stage); }
    /// Whether the stage has missions and all that the player is shown are done.
    virtual bool IsStageReached(int stage) const = 0;

    void EnsureDefaults() override;
};

/// Progress on the bear's board.
struct BearFishSaveRecord final : MissionBoardProgress {
    bool IsStageReached(int stage) const override;
    std::vector<GameItem> CollectMissedRewards() const override;
    void MarkRewardsCollected() override;
    void Describe(JsonFields& fields) override;
};

/// Progress on the otters' board, where missions may share a slot and only one of those is played.
struct OtterClapPartyProgress final : MissionBoardProgress {
    std::vector<int> AlternativeSlotMissionIndexByStage;

    /// The mission chosen for the stage's shared slot; 0 before the choice.
    int GetAlternativeSlotMissionIndex(int stage) const;
    void SetAlternativeSlotMissionIndex(int stage, int missionIndex);

    bool IsStageReached(int stage) const override;
    std::vector<GameItem> CollectMissedRewards() const override;
    void MarkRewardsCollected() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
