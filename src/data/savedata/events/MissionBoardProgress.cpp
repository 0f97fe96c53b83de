/*
 * Works out what a mission board still owes the player and marks it as paid, for two boards that
 * differ in their tables and in what makes a stage reached. Each board passes its tables to the
 * shared CollectMissed, which asks the board's own IsStageReached; that compares the recorded
 * mission amounts with their targets. MarkCollected then closes the same rewards, so it has to run
 * after the collecting.
 */
#include "data/savedata/events/MissionBoardProgress.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/MissionBoardData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

// Gives the rewards in stage order, then the final one, then the bonus. Either of the last two
// rows may be null, and a row with an amount below 1 adds nothing.
std::vector<GameItem> CollectMissed(const MissionBoardProgress& progress, const auto& stages, const auto* finalReward,
                                    const auto* bonus) {
    std::vector<GameItem> rewards;
    const auto add = [&](const auto* row) {
        if (row && row->RewardAmount >= 1) rewards.push_back(row->Reward());
    };

    int topStage = 0;
    // Keeps a running maximum, since the lower bound is the highest stage so far: stages 2, 5, 3
    // give 2, 5, 5. The cap of 31 is the last stage with a bit in the mask.
    for (const auto& [stage, row] : stages) topStage = std::clamp(stage, topStage, StageMask::MaxNumber);
    // Without stages the loop below never runs, so an empty table must start as false or it would
    // earn the final reward.
    bool isEveryStageReached = topStage > 0;
    for (int stage = 1; stage <= topStage; ++stage) {
        const bool isReached = progress.IsStageReached(stage);
        if (isReached && !progress.IsStageClaimed(stage)) add(stages.Find(stage));
        // Claimed stages count here as well. A number in the middle with no missions is not
        // reached, and so holds back the final reward.
        isEveryStageReached = isEveryStageReached && isReached;
    }
    if (isEveryStageReached && !progress.IsFinalRewardClaimed) add(finalReward);
    // Adds the bonus once at most, however far the amount is past the target.
    if (bonus && progress.BonusProgressAmount >= bonus->TargetAmount &&
        progress.BonusClaimedCountInCycle < bonus->ClaimLimitPerCycle) {
        add(bonus);
    }
    return rewards;
}

void MarkCollected(MissionBoardProgress& progress, const auto& stages) {
    for (const auto& [stage, row] : stages) progress.MarkStageClaimed(stage);
    for (const auto& mission : progress.Missions) mission->IsClaimed = true;
    // Brings the bonus below any target of 1 or more, so collecting again does not add it. The
    // claim count of the cycle stays as it was.
    progress.BonusProgressAmount = 0;
    progress.IsFinalRewardClaimed = true;
}

}  // namespace

void MissionSaveRecord::EnsureDefaults() {
    RaiseToZero(MissionIndex, CurrentAmount);
}

std::shared_ptr<MissionSaveRecord> MissionBoardProgress::GetOrCreateRecord(int missionIndex) {
    if (auto existing = FindRecord(missionIndex)) return existing;
    return Missions.emplace_back(std::make_shared<MissionSaveRecord>(std::max(missionIndex, 0)));
}

std::shared_ptr<MissionSaveRecord> MissionBoardProgress::FindRecord(int missionIndex) const {
    return FindRecordBy(Missions, &MissionSaveRecord::MissionIndex, missionIndex);
}

int MissionBoardProgress::GetMissionAmount(int missionIndex) const {
    const auto record = FindRecord(missionIndex);
    // A missing record reads as 0, so looking at a mission does not create one.
    return record ? record->CurrentAmount : 0;
}

void MissionBoardProgress::EnsureDefaults() {
    CurrentStage = std::max(CurrentStage, 1);
    RaiseToZero(ClaimedStagesMask, BonusProgressAmount, BonusClaimedCountInCycle);
    RepairRecords(Missions);
}

bool BearFishSaveRecord::IsStageReached(int stage) const {
    const auto* missions = GameDataContainer::BearFishMissionsByStage().Find(stage);
    return missions && std::ranges::all_of(*missions, [&](const auto& mission) {
               return GetMissionAmount(mission.Index) >= mission.TargetAmount;
           });
}

std::vector<GameItem> BearFishSaveRecord::CollectMissedRewards() const {
    return CollectMissed(*this, GameDataContainer::BearFishStagesByStage(), GameDataContainer::BearFishFinalReward(),
                         GameDataContainer::BearFishBonus());
}

void BearFishSaveRecord::MarkRewardsCollected() {
    MarkCollected(*this, GameDataContainer::BearFishStagesByStage());
}

int OtterClapPartyProgress::GetAlternativeSlotMissionIndex(int stage) const {
    const auto& chosen = AlternativeSlotMissionIndexByStage;
    // Stages count from 1 and the list from 0, so stage 3 reads entry 2. A stage past the end has
    // no choice yet.
    return stage >= 1 && stage <= std::ssize(chosen) ? chosen[stage - 1] : 0;
}

void OtterClapPartyProgress::SetAlternativeSlotMissionIndex(int stage, int missionIndex) {
    if (stage < 1) return;
    auto& chosen = AlternativeSlotMissionIndexByStage;
    // Skipped stages are filled with 0, which means no choice: setting stage 3 on an empty list
    // leaves 0, 0 and the mission.
    if (std::ssize(chosen) < stage) chosen.resize(stage);
    chosen[stage - 1] = missionIndex;
}

bool OtterClapPartyProgress::IsStageReached(int stage) const {
    const auto* missions = GameDataContainer::OtterClapPartyMissionsByStage().Find(stage);
    const int chosen = GetAlternativeSlotMissionIndex(stage);
    return missions && std::ranges::all_of(*missions, [&](const auto& mission) {
               // A mission that IsVisible turns down does not hold the stage back; the others must
               // meet their targets.
               return !OtterClapPartyMissionSlots::IsVisible(*missions, mission, chosen, std::nullopt) ||
                      GetMissionAmount(mission.Index) >= mission.TargetAmount;
           });
}

std::vector<GameItem> OtterClapPartyProgress::CollectMissedRewards() const {
    return CollectMissed(*this, GameDataContainer::OtterClapPartyStagesByStage(),
                         GameDataContainer::OtterClapPartyFinalReward(), GameDataContainer::OtterClapPartyBonus());
}

void OtterClapPartyProgress::MarkRewardsCollected() {
    MarkCollected(*this, GameDataContainer::OtterClapPartyStagesByStage());
}

}  // namespace qm
