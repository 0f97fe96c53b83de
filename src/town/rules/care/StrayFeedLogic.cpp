/*
 * Runs the stray bowl as a cycle kept in the save: Idle, Waiting, Arrived and back to Idle.
 * TryPlaceFeed starts the wait, TryProcessArrival draws a cat from the pool once it is over, and
 * ResolveArrival removes her and frees the bowl. These steps check the state first and refuse when
 * it is not theirs, so callers can poll them. ReturnArrival goes backwards, from a snapshot that
 * FindArrival took earlier.
 */
#include "town/rules/care/StrayFeedLogic.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/care/StrayFeedPoolLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"

namespace qm {
namespace {

constexpr int SkipBaseGems = 2;
constexpr int SkipGemsPerHour = 2;

bool IsStrayKind(int catId) {
    const auto* kind = GameDataContainer::CatsByIndex().Find(catId);
    return kind && kind->AcquisitionSource == CatAcquisitionSource::StrayFeed;
}

std::vector<StrayFeedCatCandidate> CollectCandidates() {
    std::vector<StrayFeedCatCandidate> candidates;
    for (const auto& [catId, kind] : GameDataContainer::CatsByIndex()) {
        // Ownership is not looked at here; BuildPool sorts the kinds by it.
        if (kind.IsStageCat() || IsStrayKind(catId)) candidates.push_back({catId, kind.AcquisitionSource});
    }
    return candidates;
}

template <class Enum>
Enum RollMember(Random& random) {
    const auto members = EnumValues<Enum>();
    return random.Pick(members);
}

// The pool stays, since it outlasts a single visit. The old body shape and tail also stay, but
// FindArrival gives nothing while Idle and the next arrival overwrites them.
void ReturnToIdle(StrayFeedSaveDomain& stray) {
    stray.State = StrayFeedState::Idle;
    stray.WaitingEndAtEpochSeconds = 0;
    stray.ArrivedCatId = 0;
    stray.IsArrivalPaid = false;
}

}  // namespace

QM_RULE_OBJECT(StrayFeedLogic, StrayFeed);

const FeedConfigData* StrayFeedLogic::GetConfig() const {
    const auto* config = GameDataContainer::FeedConfig();
    if (!config) Log::Error("[StrayFeedLogic] FeedConfig가 로드되지 않았습니다. data_feed_config.csv 확인.");
    return config;
}

int StrayFeedLogic::GetArrivalIntervalSeconds() const {
    const auto* config = GetConfig();
    // Without a config row, the defaults of FeedConfigData serve.
    return (config ? *config : FeedConfigData{}).StrayFeedArrivalIntervalSec;
}

int StrayFeedLogic::GetPoolSize() const {
    const auto* config = GetConfig();
    return (config ? *config : FeedConfigData{}).StrayFeedPoolSize;
}

std::int64_t StrayFeedLogic::GetRemainingSeconds(std::int64_t waitingEndAt, std::int64_t now) {
    return waitingEndAt > now ? waitingEndAt - now : 0;
}

bool StrayFeedLogic::IsArrivalElapsed(StrayFeedState state, std::int64_t waitingEndAt, std::int64_t now) {
    // An end time of 0 means that no wait is set, so it never counts as elapsed.
    return state == StrayFeedState::Waiting && waitingEndAt > 0 && now >= waitingEndAt;
}

int StrayFeedLogic::CalculateGemSkipCost(std::int64_t remainingSeconds) {
    if (remainingSeconds < 1) return 0;
    // Rounds up to started hours: 3600 s is one hour and costs 2 + 2 × 1 = 4 gems, while 3601 s is
    // two and costs 6.
    const std::int64_t startedHours = (remainingSeconds - 1) / 3600 + 1;
    return TruncateToInt<int>(static_cast<double>(SkipBaseGems + SkipGemsPerHour * startedHours));
}

CatBodyShape StrayFeedLogic::RollBodyShape(Random& random) {
    return RollMember<CatBodyShape>(random);
}

CatTailLength StrayFeedLogic::RollTailLength(Random& random) {
    return RollMember<CatTailLength>(random);
}

bool StrayFeedLogic::TryPlaceFeed(PlayerSaveData& save, std::int64_t now) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    if (stray.State != StrayFeedState::Idle) return false;
    EnsurePool(save);
    stray.State = StrayFeedState::Waiting;
    stray.WaitingEndAtEpochSeconds = now + GetArrivalIntervalSeconds();
    save.MarkDirty();
    return true;
}

bool StrayFeedLogic::TrySkipTimeWithGems(PlayerSaveData& save, std::int64_t now) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    if (stray.State != StrayFeedState::Waiting) return false;
    const GameItem price{GameItemType::Gem,
                         CalculateGemSkipCost(GetRemainingSeconds(stray.WaitingEndAtEpochSeconds, now))};
    // A wait that is already over has a price of 0 and is skipped without any spending. If the
    // gems cannot be spent, the wait stays as it was.
    if (price.Amount > 0 && !GameLogic::Reward().SpendGameItem(save, price, GameItemSource::StrayFeed)) return false;
    // Set to now and not to 0, because IsArrivalElapsed takes 0 for no wait and the cat would
    // never come.
    stray.WaitingEndAtEpochSeconds = now;
    save.MarkDirty();
    return true;
}

// True also when no cat could be drawn, because the bowl has then gone back to Idle and the caller
// must show that.
bool StrayFeedLogic::TryProcessArrival(PlayerSaveData& save, std::int64_t now) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    if (!IsArrivalElapsed(stray.State, stray.WaitingEndAtEpochSeconds, now)) return false;
    // The pool may still be empty from when the food was put out, so it gets another try before
    // the draw.
    EnsurePool(save);

    Random& random = Random::Shared();
    // 0 stands for no cat, so an empty pool and an id below 1 both take the other branch.
    if (const int catId = stray.HasPool() ? random.Pick(stray.PoolCatIds) : 0; catId > 0) {
        stray.State = StrayFeedState::Arrived;
        stray.WaitingEndAtEpochSeconds = 0;
        stray.ArrivedCatId = catId;
        stray.ArrivedBodyShape = RollBodyShape(random);
        stray.ArrivedTailLength = RollTailLength(random);
        stray.IsArrivalPaid = false;
        _hasAutoEnteredCurrentArrival = false;
    } else {
        Log::Warning("[StrayFeedLogic] 도착 풀이 비어 있어 도착 고양이를 선정하지 못했습니다.");
        ReturnToIdle(stray);
        stray.EnsureDefaults();
    }
    save.MarkDirty();
    return true;
}

bool StrayFeedLogic::MarkAutoEntered(const PlayerSaveData& save) {
    if (save.StrayFeed().State != StrayFeedState::Arrived || _hasAutoEnteredCurrentArrival) return false;
    _hasAutoEnteredCurrentArrival = true;
    return true;
}

bool StrayFeedLogic::ResolveArrival(PlayerSaveData& save, bool wasStrayFeedAcquired) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    if (stray.State != StrayFeedState::Arrived) return false;
    // Must come before ReturnToIdle, which sets ArrivedCatId to 0. If 3 is let go from a pool of
    // 7, 3 and 5, then 7 and 5 remain for later visits.
    std::erase(stray.PoolCatIds, stray.ArrivedCatId);
    ReturnToIdle(stray);
    _hasAutoEnteredCurrentArrival = false;
    // The rebuild reads the owned cats from the save, so an adopted cat has to be in it before
    // this call, or her kind would still count as lacking.
    if (wasStrayFeedAcquired || !stray.HasPool()) RebuildPool(save);
    save.MarkDirty();
    return true;
}

std::optional<StrayArrival> StrayFeedLogic::FindArrival(const PlayerSaveData& save) {
    const StrayFeedSaveDomain& stray = save.StrayFeed();
    if (stray.State != StrayFeedState::Arrived || stray.ArrivedCatId < 1) return std::nullopt;
    // The pool is copied as well. Take this before ResolveArrival, after which there is no arrival
    // left to find.
    return StrayArrival{stray.PoolCatIds, stray.ArrivedCatId, stray.ArrivedBodyShape, stray.ArrivedTailLength,
                        stray.IsArrivalPaid};
}

void StrayFeedLogic::MarkArrivalPaid(PlayerSaveData& save) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    if (stray.State != StrayFeedState::Arrived || stray.IsArrivalPaid) return;
    stray.IsArrivalPaid = true;
    save.MarkDirty();
}

// Puts back the whole snapshot without checking the present state. Restoring the pool also undoes
// the removal or rebuild that ResolveArrival made.
void StrayFeedLogic::ReturnArrival(PlayerSaveData& save, const StrayArrival& arrival) {
    StrayFeedSaveDomain& stray = save.StrayFeed();
    stray.State = StrayFeedState::Arrived;
    stray.WaitingEndAtEpochSeconds = 0;
    stray.PoolCatIds = arrival.PoolCatIds;
    stray.ArrivedCatId = arrival.CatId;
    stray.ArrivedBodyShape = arrival.BodyShape;
    stray.ArrivedTailLength = arrival.TailLength;
    stray.IsArrivalPaid = arrival.IsPaid;
    // Counts as already opened, so MarkAutoEntered answers false for her.
    _hasAutoEnteredCurrentArrival = true;
    save.MarkDirty();
}

void StrayFeedLogic::EnsurePool(PlayerSaveData& save) {
    if (!save.StrayFeed().HasPool()) RebuildPool(save);
}

void StrayFeedLogic::RebuildPool(PlayerSaveData& save) {
    save.StrayFeed().PoolCatIds = StrayFeedPoolLogic::BuildPool(
        CollectCandidates(), CatSpawnLogic::CollectOwnedCatIds(save), GetPoolSize(), Random::Shared());
    save.MarkDirty();
}

int StrayFeedLogic::GetCurrentPickupCatId(const PlayerSaveData& save) const {
    const auto& pool = save.StrayFeed().PoolCatIds;
    // BuildPool puts the stray kind that the player lacks at the front, so in a fresh pool it is
    // found before any owned stray kind.
    const auto pickup = std::ranges::find_if(pool, IsStrayKind);
    return pickup == pool.end() ? 0 : *pickup;
}

int StrayFeedLogic::GetCurrentPickupChancePercent(const PlayerSaveData& save) const {
    const auto& pool = save.StrayFeed().PoolCatIds;
    if (pool.empty()) return 0;
    // Owned stray kinds count too. One stray in a pool of eight is 12.5, which rounds to the even
    // 12.
    const auto strayCount = static_cast<double>(std::ranges::count_if(pool, IsStrayKind));
    return RoundHalfToEven(strayCount * 100 / static_cast<double>(pool.size()));
}

}  // namespace qm
