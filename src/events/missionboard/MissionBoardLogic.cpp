/*
 * Runs a staged mission board on a stored progress record and the tables that a derived class
 * returns from Tables(). AddProgress raises the counters; TryClaimMissionReward marks a mission
 * claimed and, through TryCompleteStageIfAllClaimed, pays for the stage and opens the next. The
 * final reward and the daily bonus both depend on the stages already marked as claimed. Queries
 * read through GetProgressOrNull, while changes go through GetOrCreateProgress. A claim is
 * recorded before its reward is granted, and its event is raised after that.
 */
#include "events/missionboard/MissionBoardLogic.h"

#include "core/Math.h"
#include "events/frame/HighestKey.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/time/DailyCycleUtil.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {

template <class MissionType, class Progress>
std::shared_ptr<Progress> MissionBoardLogic<MissionType, Progress>::GetProgressOrNull() const {
    return GameLogic::LiveOpsEvent().FindProgress<Progress>(_eventIndex);
}

template <class MissionType, class Progress>
std::shared_ptr<Progress> MissionBoardLogic<MissionType, Progress>::GetOrCreateProgress() {
    return GameLogic::LiveOpsEvent().GetOrCreateProgress<Progress>(_eventIndex);
}

template <class MissionType, class Progress>
auto MissionBoardLogic<MissionType, Progress>::GetAllMissionRows(int stage) const -> std::span<const Mission> {
    // A stage without rows gives an empty span, so callers can loop without a check.
    const auto* rows = Tables().Missions.Find(stage);
    return rows ? std::span<const Mission>(*rows) : std::span<const Mission>();
}

// The pointers refer to the table's own rows, so they are valid only as long as the table keeps
// them.
template <class MissionType, class Progress>
auto MissionBoardLogic<MissionType, Progress>::GetMissions(int stage) const -> std::vector<const Mission*> {
    std::vector<const Mission*> missions;
    for (const Mission& mission : GetAllMissionRows(stage)) {
        if (IsMissionVisible(mission)) missions.push_back(&mission);
    }
    return missions;
}

// Searches every stage, so an index has to be unique across the whole board and not just within
// its stage. With a duplicate, the first one found wins.
template <class MissionType, class Progress>
auto MissionBoardLogic<MissionType, Progress>::FindMission(int missionIndex) const -> const Mission* {
    for (const auto& [stage, rows] : Tables().Missions) {
        const auto found = std::ranges::find(rows, missionIndex, &Mission::Index);
        if (found != rows.end()) return &*found;
    }
    return nullptr;
}

template <class MissionType, class Progress>
int MissionBoardLogic<MissionType, Progress>::GetMaxStage() const {
    return HighestKey(Tables().Stages);
}

template <class MissionType, class Progress>
int MissionBoardLogic<MissionType, Progress>::GetCurrentStage() const {
    const auto progress = GetProgressOrNull();
    // Without a record the player counts as being on stage 1.
    return progress ? progress->CurrentStage : 1;
}

template <class MissionType, class Progress>
int MissionBoardLogic<MissionType, Progress>::GetCurrentAmount(int missionIndex) const {
    const auto progress = GetProgressOrNull();
    return progress ? progress->GetMissionAmount(missionIndex) : 0;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::IsMissionCompleted(int missionIndex) const {
    const Mission* mission = FindMission(missionIndex);
    return mission && GetCurrentAmount(missionIndex) >= mission->TargetAmount;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::IsMissionClaimed(int missionIndex) const {
    const auto progress = GetProgressOrNull();
    const auto record = progress ? progress->FindRecord(missionIndex) : nullptr;
    return record && record->IsClaimed;
}

// Counters also rise for stages that are not open yet, so completion alone is not enough: a
// finished mission of stage 3 waits while the current stage is 2. Missions of earlier stages stay
// claimable. An unknown index or a missing record gives false.
template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::CanClaimMission(int missionIndex) const {
    const Mission* mission = FindMission(missionIndex);
    return GetProgressOrNull() && mission && mission->Stage <= GetCurrentStage() && IsMissionCompleted(missionIndex) &&
           !IsMissionClaimed(missionIndex) && IsMissionVisible(*mission);
}

// Looks at the current stage only. Once the last of 5 stages is cleared the current stage is 6,
// and if that has no rows the answer is false.
template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::HasUnclaimedActionableMission() const {
    return std::ranges::any_of(GetAllMissionRows(GetCurrentStage()),
                               [this](const Mission& mission) { return CanClaimMission(mission.Index); });
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::AreAllMissionsInStageClaimed(int stage) const {
    // Only visible missions count, so a hidden alternative does not hold the stage back. The empty
    // test is needed because all_of holds for an empty list, which would clear a stage that has no
    // missions.
    const auto missions = GetMissions(stage);
    return !missions.empty() &&
           std::ranges::all_of(missions, [this](const Mission* mission) { return IsMissionClaimed(mission->Index); });
}

// Goes by the stored stage marks, counted from 1 without gaps. A lastStage below 1 holds as soon
// as a record exists, so a bonus with UnlockStage 0 is open from the start; without a record the
// answer is false.
template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::AreStagesClaimed(int lastStage) const {
    const auto progress = GetProgressOrNull();
    for (int stage = 1; progress && stage <= lastStage; ++stage) {
        if (!progress->IsStageClaimed(stage)) return false;
    }
    return progress != nullptr;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::CanClaimFinalReward() const {
    // The order matters: AreStagesClaimed is true only when a record exists, which allows the
    // dereference after it. The first test rules out a highest stage of 0, for which
    // AreStagesClaimed would hold with nothing claimed.
    return GetMaxStage() > 0 && AreStagesClaimed(GetMaxStage()) && !GetProgressOrNull()->IsFinalRewardClaimed;
}

template <class MissionType, class Progress>
void MissionBoardLogic<MissionType, Progress>::AddProgress(MissionType type, int amount) {
    // Amounts below 1 are dropped, so this method never lowers a counter.
    if (amount < 1 || !GameLogic::LiveOpsEvent().IsParticipationAllowed(_eventIndex)) return;
    const auto progress = GetOrCreateProgress();
    if (!progress) return;

    bool hasChanged = false;
    for (const auto& [stage, rows] : Tables().Missions) {
        for (const Mission& mission : rows) {
            if (mission.MissionType != type || !IsMissionVisible(mission)) continue;
            const auto record = progress->GetOrCreateRecord(mission.Index);
            // The counter is not capped at the target; display code clamps it. The saturating add
            // keeps a large total from overflowing, which could turn a completed mission back into
            // an unfinished one.
            record->CurrentAmount = SaturatingAdd(record->CurrentAmount, amount);
            hasChanged = true;
            OnMissionProgressChanged.Raise(mission.Index);
        }
    }
    if (AccrueBonus(*progress, type, amount)) {
        hasChanged = true;
        OnBonusProgressChanged.Raise();
    }
    if (hasChanged) LiveOpsEventLogic::MarkDirty();
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::TryClaimMissionReward(int missionIndex) {
    // Fetched before the check because an override may settle which missions are in play, and
    // CanClaimMission depends on that through IsMissionVisible.
    const auto progress = GetOrCreateProgress();
    if (!CanClaimMission(missionIndex)) return false;
    progress->GetOrCreateRecord(missionIndex)->IsClaimed = true;
    LiveOpsEventLogic::MarkDirty();
    OnMissionRewardClaimed.Raise(missionIndex);
    // Runs after the mission is marked, because the stage check reads the claimed flags.
    TryCompleteStageIfAllClaimed(FindMission(missionIndex)->Stage, *progress);
    return true;
}

template <class MissionType, class Progress>
void MissionBoardLogic<MissionType, Progress>::TryCompleteStageIfAllClaimed(int stage, Progress& progress) {
    // The stored mark makes a stage pay once, however often this is called.
    if (progress.IsStageClaimed(stage) || !AreAllMissionsInStageClaimed(stage)) return;
    progress.MarkStageClaimed(stage);
    // A stage without a row, or with a reward below 1, is still cleared and opens the next one; it
    // is only neither paid nor tracked.
    if (const auto* row = FindStage(stage); row && row->RewardAmount >= 1) GrantStageReward(row->Reward(), stage);
    // The current stage only moves forward: clearing stage 2 while on stage 2 opens 3, but with
    // the current stage at 4 nothing moves. The new number is stored before OnStageOpened, since
    // an override reads CurrentStage to know which stage to prepare. After the last stage the
    // number is one past the highest.
    if (progress.CurrentStage <= stage) {
        progress.CurrentStage = stage + 1;
        OnStageOpened(progress);
    }
    LiveOpsEventLogic::MarkDirty();
    OnStageCleared.Raise(stage);
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::TryClaimFinalReward() {
    const auto progress = GetOrCreateProgress();
    const MissionBoardStageData* row = GetFinalReward();
    // A missing row or an amount below 1 refuses the claim and leaves the flag unset, so the
    // reward can still be claimed once the data offers one.
    if (!CanClaimFinalReward() || !row || row->RewardAmount < 1) return false;
    progress->IsFinalRewardClaimed = true;
    LiveOpsEventLogic::MarkDirty();
    // Tracked as one stage past the last: with 5 stages the final reward is reported as stage 6.
    GrantStageReward(row->Reward(), GetMaxStage() + 1);
    OnFinalRewardClaimed.Raise();
    return true;
}

template <class MissionType, class Progress>
void MissionBoardLogic<MissionType, Progress>::GrantStageReward(const GameItem& reward, int stage) const {
    LiveOpsEventLogic::GrantReward(_eventIndex, reward);
    LiveOpsEventLogic::TrackStageReach(_eventIndex, stage, reward);
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::IsBonusUnlocked() const {
    // A true result also proves that bonus data exists, which lets CanClaimBonus and AccrueBonus
    // read it straight after this test.
    return GetBonusData() && AreStagesClaimed(GetBonusData()->UnlockStage);
}

// Bonus counters belong to the cycle whose key is stored with them. When the key is an older one
// the getters report 0 without writing anything; EnsureBonusCycle does the actual reset. A null
// record is never current, so callers may use the record after a true result.
template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::IsBonusCycleCurrent(const Progress* progress, DateTime utcNow) {
    return progress && progress->BonusCycleKey == DailyCycleUtil::GetCycleKey(utcNow);
}

template <class MissionType, class Progress>
int MissionBoardLogic<MissionType, Progress>::GetBonusProgressAmount() const {
    const auto progress = GetProgressOrNull();
    return IsBonusCycleCurrent(progress.get(), ServerTimeProvider::UtcNow()) ? progress->BonusProgressAmount : 0;
}

template <class MissionType, class Progress>
int MissionBoardLogic<MissionType, Progress>::GetBonusClaimedCount() const {
    const auto progress = GetProgressOrNull();
    return IsBonusCycleCurrent(progress.get(), ServerTimeProvider::UtcNow()) ? progress->BonusClaimedCountInCycle : 0;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::CanClaimBonus() const {
    const Bonus* bonus = GetBonusData();
    const auto progress = GetProgressOrNull();
    // The cycle is tested before the counters, so a bar filled yesterday cannot be claimed today.
    return IsBonusUnlocked() && bonus->RewardAmount > 0 &&
           IsBonusCycleCurrent(progress.get(), ServerTimeProvider::UtcNow()) &&
           progress->BonusClaimedCountInCycle < bonus->ClaimLimitPerCycle &&
           progress->BonusProgressAmount >= bonus->TargetAmount;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::HasRemainingBonusCycle(DateTime utcNow) const {
    const auto* period = GameLogic::LiveOpsEvent().GetActivePeriodForEvent(_eventIndex, utcNow);
    // The next reset has to fall strictly before the end: one at the very moment the period ends
    // opens no further cycle. Without an active period there is none left either.
    return period && DailyCycleUtil::GetNextResetUtc(utcNow) < period->EndDateUtc;
}

template <class MissionType, class Progress>
TimeSpan MissionBoardLogic<MissionType, Progress>::GetBonusCycleRemainingTime(DateTime utcNow) const {
    return DailyCycleUtil::GetNextResetUtc(utcNow) - utcNow;
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::IsAllContentFinished(DateTime utcNow) const {
    const auto progress = GetProgressOrNull();
    if (!progress || !progress->IsFinalRewardClaimed) return false;
    const int claimedToday = IsBonusCycleCurrent(progress.get(), utcNow) ? progress->BonusClaimedCountInCycle : 0;
    // Without a bonus quest the final reward is the end. With one, no further reset may be due and
    // today's limit must be used up: with a limit of 3, two claims on the last day still leave
    // something to do.
    return !GetBonusData() || (!HasRemainingBonusCycle(utcNow) && claimedToday >= GetBonusData()->ClaimLimitPerCycle);
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::AccrueBonus(Progress& progress, MissionType type, int amount) {
    const Bonus* bonus = GetBonusData();
    if (!IsBonusUnlocked() || bonus->MissionType != type) return false;
    // The cycle rolls over before the room is worked out, or yesterday's amount would take up
    // today's room.
    EnsureBonusCycle(progress);
    const int room = bonus->TargetAmount - progress.BonusProgressAmount;
    if (progress.BonusClaimedCountInCycle >= bonus->ClaimLimitPerCycle || room <= 0) return false;
    // Unlike mission counters, this one stops at the target. With a target of 10, 8 stored and an
    // amount of 5, the room is 2 and the bar ends at 10; the other 3 are lost, not carried into
    // the next round.
    progress.BonusProgressAmount += std::min(amount, room);
    return true;
}

template <class MissionType, class Progress>
void MissionBoardLogic<MissionType, Progress>::EnsureBonusCycle(Progress& progress) {
    const std::string today = DailyCycleUtil::GetCycleKey(ServerTimeProvider::UtcNow());
    // The exchange stores today's key and returns the old one, so the comparison is with the cycle
    // the counters belong to. They are reset only when the key has changed.
    if (std::exchange(progress.BonusCycleKey, today) == today) return;
    progress.BonusProgressAmount = progress.BonusClaimedCountInCycle = 0;
    LiveOpsEventLogic::MarkDirty();
}

template <class MissionType, class Progress>
bool MissionBoardLogic<MissionType, Progress>::TryClaimBonusReward() {
    const auto progress = GetOrCreateProgress();
    if (progress) EnsureBonusCycle(*progress);
    if (!CanClaimBonus()) return false;
    // Emptying the bar starts the next round of the same cycle, until the claim count reaches its
    // limit.
    progress->BonusProgressAmount = 0;
    ++progress->BonusClaimedCountInCycle;
    LiveOpsEventLogic::MarkDirty();
    LiveOpsEventLogic::GrantReward(_eventIndex, GetBonusData()->Reward());
    OnBonusRewardClaimed.Raise();
    return true;
}

template <class MissionType, class Progress>
void MissionBoardLogic<MissionType, Progress>::SyncBonusCycleOnEntry() {
    const auto stored = GetProgressOrNull();
    // Leaves before anything is created, so merely entering gives no record to a player who has
    // none. GetOrCreateProgress is reached only when a rollover is due.
    if (!GetBonusData() || !stored || IsBonusCycleCurrent(stored.get(), ServerTimeProvider::UtcNow())) return;
    EnsureBonusCycle(*GetOrCreateProgress());
}

// The member bodies are defined in this source file, so each pair of types has to be instantiated
// here; a new board without such a line would fail to link.
template class MissionBoardLogic<BearFishMissionType, BearFishSaveRecord>;
template class MissionBoardLogic<OtterClapPartyMissionType, OtterClapPartyProgress>;

}  // namespace qm
