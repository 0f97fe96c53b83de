/*
 * Sells shots for beach balls, keeps each shot's fixed outlet in the saved progress until it is
 * paid, and counts bumper touches towards a ticket. TryShoot gives an id, RegisterPendingShot
 * stores the outlet under it, and RegisterOutletResult takes that record out again when the ball
 * lands. SettlePendingShots pays whatever records are left, and both ways of paying end in
 * GrantOutletReward. Changes to the records and to the bumper counts mark the event's data dirty
 * before any reward is given.
 */
#include "events/pinball/SummerPinballEventLogic.h"

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/items/GameItemLogic.h"

namespace qm {

QM_RULE_OBJECT(SummerPinballEventLogic, SummerPinball);

SummerPinballEventLogic::SummerPinballEventLogic()
    : SeasonalEventLogic({.EventIndex = EventIndex,
                          .LogName = "SummerPinball",
                          .UnresolvedIndexNote = "art TODO T3",
                          .PlayCount = &SummerPinballProgress::CumulativeShots,
                          .PlaysInCycle = CycleShotCount,
                          .PackagePurchased = &SummerPinballProgress::BeachPackagePurchased,
                          .CountsMissingCostume = true}) {}

SummerPinballEventLogic::EventTables SummerPinballEventLogic::Tables() const {
    return {GameDataContainer::SummerPinballDailyMissionsByIndex(),
            GameDataContainer::SummerPinballMilestonesByThreshold(),
            GameDataContainer::SummerPinballShopItemsByIndex()};
}

bool SummerPinballEventLogic::GrantSeasonToken(int amount) {
    return GameLogic::Reward().EarnGameItem({GameItemType::LiveOpsSeasonToken, amount, EventIndex},
                                            GameItemSource::LiveOpsReward);
}

int SummerPinballEventLogic::GetBeachBallCount() const {
    return GameLogic::LiveOpsEvent().GetTokenAmount(EventIndex);
}

int SummerPinballEventLogic::GetCumulativeShots() const {
    const auto progress = GetProgressOrNull();
    return progress ? progress->CumulativeShots : 0;
}

int SummerPinballEventLogic::GetBumperHitCount(int bumperIndex) const {
    const auto progress = GetProgressOrNull();
    return progress ? progress->GetBumperHitCount(bumperIndex) : 0;
}

std::optional<int> SummerPinballEventLogic::TryShoot() {
    const auto progress = IsParticipationAllowed() ? GetOrCreateProgress() : nullptr;
    // The order matters: the token is spent only once there is progress to hold the shot, and an
    // id is issued only after the spending succeeds.
    if (!progress || !GameLogic::LiveOpsEvent().SpendToken(EventIndex, ShotTokenCost)) return std::nullopt;
    const int shotId = progress->IssueShotId();
    GameLogic::LiveOpsEvent().MarkParticipated(EventIndex);
    CountPlay(*progress, OnShotFired);
    return shotId;
}

void SummerPinballEventLogic::RegisterPendingShot(int shotId, int outletIndex) {
    const auto progress = GetOrCreateProgress();
    if (!progress) return;
    // Checked before storing, since GrantOutletReward could find no amount for such an outlet.
    // Without a record, the landing falls back on the outlet it reports.
    if (!GameDataContainer::SummerPinballOutletsByIndex().Find(outletIndex)) {
        return Log::Error(
            "[SummerPinball] 확정 결과의 출구 인덱스가 데이터에 없다(outletIndex={0}). 미정산 기록을 남기지 않는다.",
            outletIndex);
    }
    progress->AddPendingShot(shotId, outletIndex);
    LiveOpsEventLogic::MarkDirty();
}

void SummerPinballEventLogic::RegisterBumperHit(int bumperIndex) {
    const auto progress = IsParticipationAllowed() ? GetOrCreateProgress() : nullptr;
    if (!progress) return;
    // The count before this touch decides the reward. If BumperRewardHitCount were 10, a count of
    // 8 would become 9 unrewarded, and 9 would earn the ticket and go back to 0.
    const int hits = progress->GetBumperHitCount(bumperIndex);
    const bool isRewarded = IsBumperRewardHit(hits);
    progress->SetBumperHitCount(bumperIndex, ResolveBumperHitCountAfterHit(hits));
    LiveOpsEventLogic::MarkDirty();

    const GameItem reward{GameItemType::AdSkipTicket, BumperRewardAmount};
    if (isRewarded) LiveOpsEventLogic::GrantReward(EventIndex, reward);
    // Raised after the count is stored, so a listener that asks for it gets the same value, 0 on a
    // rewarded touch.
    OnBumperHitChanged.Raise(bumperIndex, progress->GetBumperHitCount(bumperIndex));
    if (isRewarded) OnBumperRewardGranted.Raise(bumperIndex, reward);
}

void SummerPinballEventLogic::RegisterOutletResult(int shotId, int outletIndex) {
    const auto progress = GetProgressOrNull();
    // Empty when there is no progress or no record under this id.
    const std::optional<int> fixed = progress ? progress->TakePendingShot(shotId) : std::nullopt;
    if (fixed) {
        LiveOpsEventLogic::MarkDirty();
    } else {
        Log::Warning("[SummerPinball] 미정산 기록이 없는 안착 통지다(shotId={0}). 화면 판정({1})으로 지급한다.", shotId,
                     outletIndex);
    }
    // A recorded outlet wins over the reported one: with 3 recorded and 5 reported, 3 is paid.
    GrantOutletReward(fixed.value_or(outletIndex));
}

int SummerPinballEventLogic::SettlePendingShots() {
    const auto progress = GetProgressOrNull();
    if (!progress || progress->PendingShots.empty()) return 0;
    // The records leave the progress before the first payment, and the loop walks this local copy.
    const auto shots = progress->TakeAllPendingShots();
    LiveOpsEventLogic::MarkDirty();
    int paid = 0;
    // A shot that cannot be paid adds 0 and does not stop the rest; the sum stops at the limit of
    // int instead of wrapping.
    for (const auto& shot : shots) paid = SaturatingAdd(paid, GrantOutletReward(shot.OutletIndex));
    return paid;
}

int SummerPinballEventLogic::GrantOutletReward(int outletIndex) {
    const SummerPinballOutletData* outlet = GameDataContainer::SummerPinballOutletsByIndex().Find(outletIndex);
    if (!outlet) {
        Log::Error("[SummerPinball] Unknown outletIndex {0}; no season token granted.", outletIndex);
        return 0;
    }
    const int amount = outlet->SeasonTokenAmount;
    if (!AddSeasonToken(amount)) {
        Log::Error("[SummerPinball] Season token grant failed for outletIndex {0} (amount={1}).", outletIndex, amount);
        return 0;
    }
    // Tracked only after the grant has succeeded, so refused tokens are not reported as earned.
    GameLogic::Reward().TrackLiveOpsSeasonTokenEarned(EventIndex, amount, GameItemSource::LiveOpsPlay);
    return amount;
}

}  // namespace qm
