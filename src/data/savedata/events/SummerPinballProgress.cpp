/*
 * Tracks shots in flight, bumper hits and the shots of the current cycle. An outlet waits in
 * PendingShots under its shot id until it is taken, which also removes it, so one entry cannot be
 * taken twice. EnsureDefaults repairs the shared shop progress first and then its own counters.
 */
#include "data/savedata/events/SummerPinballProgress.h"

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

// The full reward count is cut to one less, so a caller has to notice a due reward before it
// stores the count.
int ClampHitCount(int count) {
    return std::clamp(count, 0, SummerPinballProgress::BumperRewardHitCount - 1);
}

}  // namespace

int SummerPinballProgress::IssueShotId() {
    // Ids start at 1, even from a negative counter, and the addition saturates instead of
    // overflowing.
    NextShotId = SaturatingAdd(std::max(NextShotId, 0), 1);
    return NextShotId;
}

std::optional<int> SummerPinballProgress::TakePendingShot(int shotId) {
    const auto shot = std::ranges::find(PendingShots, shotId, &SummerPinballPendingShotSaveRecord::ShotId);
    if (shot == PendingShots.end()) return std::nullopt;
    // Read before the erase, which invalidates the iterator.
    const int outletIndex = shot->OutletIndex;
    PendingShots.erase(shot);
    return outletIndex;
}

std::vector<SummerPinballPendingShotSaveRecord> SummerPinballProgress::TakeAllPendingShots() {
    return std::exchange(PendingShots, {});
}

int SummerPinballProgress::GetBumperHitCount(int bumper) const {
    return bumper >= 0 && bumper < std::ssize(BumperHitCounts) ? BumperHitCounts[bumper] : 0;
}

void SummerPinballProgress::SetBumperHitCount(int bumper, int value) {
    // A stored list may be short, so it gets its full length before the write below.
    BumperHitCounts.resize(BumperCount);
    if (bumper < 0 || bumper >= BumperCount) {
        Log::Error("[SummerPinballProgress] 범퍼 인덱스 {}가 범위를 벗어났다(길이 {}).", bumper, BumperCount);
        return;
    }
    BumperHitCounts[bumper] = ClampHitCount(value);
}

// Pending shots and NextShotId outlive the cycle, so balls in flight can still be taken by id.
void SummerPinballProgress::ResetCycle() {
    CumulativeShots = ClaimedMilestonesMask = 0;
    BumperHitCounts.assign(BumperCount, 0);
}

void SummerPinballProgress::EnsureDefaults() {
    TokenShopProgress::EnsureDefaults();
    CumulativeShots = std::clamp(CumulativeShots, 0, CycleShotCount);
    BumperHitCounts.resize(BumperCount);
    for (int& count : BumperHitCounts) count = ClampHitCount(count);
    RaiseToZero(NextShotId);
    // A shot without an outlet is dropped, not raised to 0, which would turn it into a hit on a
    // real index.
    std::erase_if(PendingShots, [](const auto& shot) { return shot.OutletIndex < 0; });
    for (auto& shot : PendingShots) RaiseToZero(shot.ShotId);
}

std::vector<TokenShopProgress::RewardRow> SummerPinballProgress::Milestones() const {
    return ToRewardRows(GameDataContainer::SummerPinballMilestonesByThreshold());
}

std::vector<TokenShopProgress::RewardRow> SummerPinballProgress::ShopItems() const {
    return ToRewardRows(GameDataContainer::SummerPinballShopItemsByIndex());
}

}  // namespace qm
