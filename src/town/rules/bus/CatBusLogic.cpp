/*
 * Sends cats away by bus and settles the trip when it is over. Depart checks the request, rolls
 * each cat's fate and moves the cats from the town into the slot, and ClaimArrival later empties
 * the slot, sharing its cats out between the town and the missing queue. No state is stored for a
 * slot: it follows from the passengers, the arrival time and the `now` that the caller passes in.
 * The pass that opens the extra slots is likewise just an expiry time.
 */
#include "town/rules/bus/CatBusLogic.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameConstants.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/rules/cats/CatSkinLogic.h"

namespace qm {
namespace {

constexpr std::int64_t SecondsPerDay = 86400;

// A roll runs from 0 to 99, so `roll < chance` holds in `chance` cases out of 100: never at 0,
// always at 100.
int RollPercent(Random& random) {
    return random.Next(100);
}

// New entries go to the back, which keeps the oldest at the front for rescues and push-outs. Queue
// and caller share the returned record.
std::shared_ptr<MissingCatSaveRecord> EnqueueMissing(CatBusSaveDomain& bus, std::shared_ptr<CatSaveRecord> cat,
                                                     std::int64_t now) {
    return bus.MissingCats().emplace_back(
        std::make_shared<MissingCatSaveRecord>(MissingCatSaveRecord{bus.IssueMissingSequence(), now, std::move(cat)}));
}

RecordList<MissingCatSaveRecord> PushOutOldest(RecordList<MissingCatSaveRecord>& queue, int capacity) {
    // A negative capacity counts as 0; otherwise the overflow would exceed the queue's size and
    // the ranges below would run past its end. Seven entries with room for five lose the first
    // two.
    const int overflow = CatBusLogic::CalculateOverflow(static_cast<int>(queue.size()), std::max(0, capacity));
    RecordList<MissingCatSaveRecord> lost(queue.begin(), queue.begin() + overflow);
    queue.erase(queue.begin(), queue.begin() + overflow);
    // The losses are reported after the queue has shrunk, so a listener that reads it finds the
    // final state.
    for (const auto& entry : lost)
        GameLogic::Reward().NotifySpent({GameItemType::Cat, 1, entry->Cat->CatId}, GameItemSource::CatBusLost);
    return lost;
}

void GrantFlowers(PlayerSaveData& save, const FlowerCounts& flowers) {
    for (const FlowerColor color : EnumValues<FlowerColor>()) {
        if (flowers[color] > 0)
            GameLogic::Reward().EarnGameItem(save, {ToGameItemType(color), flowers[color]},
                                             GameItemSource::CatBusReturn);
    }
}

}  // namespace

QM_RULE_OBJECT(CatBusLogic, CatBus);

const CatBusConfigData* CatBusLogic::GetConfig() const {
    const auto* config = GameDataContainer::CatBusConfig();
    if (!config) Log::Error("[CatBusLogic] data_cat_bus_config 가 로드되지 않았습니다.");
    return config;
}

bool CatBusLogic::IsUnlocked(const PlayerSaveData& save) const {
    return FeatureUnlockLogic::IsFeatureUnlockedFor(FeatureType::CatBus, save);
}

int CatBusLogic::GetSlotCount(const PlayerSaveData& save) const {
    const auto* config = GetConfig();
    if (!config) return CatBusSaveDomain::DefaultSlotCount;
    // The extra slots come on top of the first one, which needs no pass: 2 extra make 3. If the
    // save holds another number, the mismatch is logged and the config's count is still the
    // answer.
    const int count = std::max(0, config->PackageExtraSlotCount) + 1;
    if (const auto storedCount = std::ssize(save.CatBus().Slots()); storedCount != count) {
        Log::Error(
            "[CatBusLogic] 세이브 슬롯 수({})와 config 슬롯 수({})가 다릅니다. CatBusSaveDomain.DefaultSlotCount 를 "
            "확인하세요.",
            storedCount, count);
    }
    return count;
}

// Gives null for an index outside the save's slots. The record is shared with the save, so writing
// to it changes the save even though the save is const here; Depart and ClaimArrival rely on that.
std::shared_ptr<CatBusSlotSaveRecord> CatBusLogic::TryGetSlot(const PlayerSaveData& save, int slotIndex) {
    const auto& slots = save.CatBus().Slots();
    return slotIndex >= 0 && slotIndex < std::ssize(slots) ? slots[slotIndex] : nullptr;
}

CatBusSlotState CatBusLogic::GetSlotState(const PlayerSaveData& save, int slotIndex, std::int64_t now) const {
    const auto slot = TryGetSlot(save, slotIndex);
    return slot ? DeriveSlotState(!slot->Passengers.empty(), slot->ArrivesAtEpochSeconds, now) : CatBusSlotState::Idle;
}

// Arrival counts from the exact second: with an arrival at 1000, 999 is Running and 1000 is
// Arrived. Without passengers or an arrival time the slot is Idle, whatever the clock says.
CatBusSlotState CatBusLogic::DeriveSlotState(bool hasPassengers, std::int64_t arrivesAt, std::int64_t now) {
    if (!hasPassengers || arrivesAt <= 0) return CatBusSlotState::Idle;
    return now < arrivesAt ? CatBusSlotState::Running : CatBusSlotState::Arrived;
}

bool CatBusLogic::HasArrivedSlot(const PlayerSaveData& save, std::int64_t now) const {
    return std::ranges::any_of(save.CatBus().Slots(), [now](const auto& slot) {
        return slot->IsRunningOrArrived() && now >= slot->ArrivesAtEpochSeconds;
    });
}

bool CatBusLogic::NeedsSlotAttention(const PlayerSaveData& save, int slotIndex, std::int64_t now) const {
    if (!TryGetSlot(save, slotIndex) || !IsUnlocked(save)) return false;
    const CatBusSlotState state = GetSlotState(save, slotIndex, now);
    // A bus under way or waiting is judged before the pass is looked at, so one that arrives after
    // the pass has run out still calls for attention.
    if (state != CatBusSlotState::Idle) return state == CatBusSlotState::Arrived;
    return IsSlotUsable(slotIndex, IsPackageActive(save, now)) &&
           ShouldSuggestDepart(static_cast<int>(GetBoardableCats(save).size()));
}

int CatBusLogic::CountPassengers(const PlayerSaveData& save) const {
    int count = 0;
    for (const auto& slot : save.CatBus().Slots()) count += static_cast<int>(slot->Passengers.size());
    return count;
}

// Collects kinds, not single cats: two travellers of one kind give one id, and ids below 1 are
// left out. The lambda is generic because passengers and missing entries are different types that
// both hold a Cat.
std::set<int> CatBusLogic::CollectAwayCatIds(const PlayerSaveData& save) {
    std::set<int> catIds;
    const auto addKinds = [&catIds](const auto& travellers) {
        for (const auto& traveller : travellers) {
            if (traveller->Cat->CatId > 0) catIds.insert(traveller->Cat->CatId);
        }
    };
    for (const auto& slot : save.CatBus().Slots()) addKinds(slot->Passengers);
    addKinds(save.CatBus().MissingCats());
    return catIds;
}

// Every cat in the save's list can board, since Depart takes travellers off that list. This is a
// reference to the list itself, so it changes when cats leave or return.
const RecordList<CatSaveRecord>& CatBusLogic::GetBoardableCats(const PlayerSaveData& save) const {
    return save.Cats();
}

RecordList<CatSaveRecord> CatBusLogic::GetBoardingCandidates(const PlayerSaveData& save) const {
    return SortBoardingCandidates(GetBoardableCats(save));
}

// The list is taken by value so that the save's own order stays as it is. Within each group the
// cats keep their order.
RecordList<CatSaveRecord> CatBusLogic::SortBoardingCandidates(RecordList<CatSaveRecord> cats) {
    std::ranges::stable_partition(cats, [](const auto& cat) { return !cat->IsFavorite; });
    return cats;
}

std::vector<std::string> CatBusLogic::PickRandomBoardingCandidates(const RecordList<CatSaveRecord>& cats, int seatCount,
                                                                   Random& random) {
    std::vector<std::string> picked;
    // Ordinary cats are drawn first, then favourites for the seats left over. With 6 seats, 4
    // ordinary cats and 5 favourites, all 4 go along with 2 random favourites. Too few cats give a
    // shorter list, which Depart refuses.
    for (const bool isFavorite : {false, true}) {
        // Stops once the bus is full, which also keeps the count taken below from going negative
        // when there are no seats.
        if (std::ssize(picked) >= seatCount) break;
        std::vector<std::string> pool;
        for (const auto& cat : cats) {
            if (cat->IsFavorite == isFavorite) pool.push_back(cat->CatInstanceId);
        }
        random.Shuffle(pool);
        const auto takenCount = std::min(std::ssize(pool), seatCount - std::ssize(picked));
        picked.insert(picked.end(), pool.begin(), pool.begin() + takenCount);
    }
    return picked;
}

// The first failed check decides the reason given. The config comes first because the seat count
// is read from it, and Depart relies on a pass here when it uses config, slot and cats without
// testing them again.
DepartFailure CatBusLogic::CheckDeparture(const PlayerSaveData& save, int slotIndex,
                                          std::span<const std::string> seatedIds, std::int64_t now) const {
    using enum DepartFailure;
    const auto* config = GetConfig();
    if (!config) return ConfigMissing;
    if (!IsUnlocked(save)) return Locked;
    const auto slot = TryGetSlot(save, slotIndex);
    if (!slot || slotIndex >= GetSlotCount(save)) return InvalidSlot;
    if (!IsSlotUsable(slotIndex, IsPackageActive(save, now))) return SlotUnavailable;
    if (slot->IsRunningOrArrived()) return SlotBusy;
    // A bus leaves only with every seat filled.
    if (std::ssize(seatedIds) != config->SeatCount) return SeatCountMismatch;

    std::set<std::string_view> seen;
    for (const std::string& id : seatedIds) {
        // An empty id is reported as a duplicate too. The set holds views into the caller's
        // strings, which outlive it.
        if (id.empty() || !seen.insert(id).second) return DuplicateSeat;
        if (!save.GetCatByInstanceId(id)) return CatNotOwned;
    }
    return None;
}

DepartResult CatBusLogic::Depart(PlayerSaveData& save, int slotIndex, const std::vector<std::string>& seatedInstanceIds,
                                 std::int64_t now, Random& random) {
    if (const auto failure = CheckDeparture(save, slotIndex, seatedInstanceIds, now); failure != DepartFailure::None)
        return {failure};

    const CatBusConfigData& config = *GetConfig();
    const auto slot = TryGetSlot(save, slotIndex);
    for (int seat = 0; seat < std::ssize(seatedInstanceIds); ++seat) {
        const auto cat = save.GetCatByInstanceId(seatedInstanceIds[seat]);
        const auto outcome = RollPassengerOutcome(config, ResolvePreferredFlowerColor(cat->CatId), random);
        // The local pointer keeps the cat alive between leaving the town's list and taking its
        // seat.
        std::erase(save.Cats(), cat);
        slot->Passengers.push_back(std::make_shared<CatBusPassengerSaveRecord>(
            CatBusPassengerSaveRecord{seat, cat, outcome.IsReturned, outcome.FlowerColor, outcome.FlowerAmount}));
    }
    slot->DepartedAtEpochSeconds = now;
    // The arrival is stored as a fixed time, so a later change to the configured duration does not
    // touch a trip under way.
    slot->ArrivesAtEpochSeconds = now + config.TripDurationSec;
    save.MarkDirty();
    return {.DepartedInstanceIds = seatedInstanceIds};
}

// Draws whether the cat returns, then the colour, then the flowers. The colour is drawn for a
// missing cat as well, since it may still send some. At a missing chance of 20, rolls 0 to 19 lose
// the cat and 20 to 99 bring it back.
CatBusPassengerOutcome CatBusLogic::RollPassengerOutcome(const CatBusConfigData& config, FlowerColor preferredColor,
                                                         Random& random) {
    const bool isReturned = RollPercent(random) >= config.MissingChancePercent;
    const FlowerColor color = RollFlowerColor(config, preferredColor, random);
    if (!isReturned) {
        const bool sendsFlowers = RollPercent(random) < config.MissingFlowerChancePercent;
        return {false, color, sendsFlowers ? config.MissingFlowerAmount : 0};
    }
    // Bounds given in the wrong order still work. The 1 is added because the upper end of the
    // range is left out, so the larger amount can be rolled too.
    const auto [least, most] = std::minmax(config.ReturnFlowerMin, config.ReturnFlowerMax);
    return {true, color, random.Range(least, most + 1)};
}

FlowerColor CatBusLogic::RollFlowerColor(const CatBusConfigData& config, FlowerColor preferredColor, Random& random) {
    using enum FlowerColor;
    const int preferredChance = config.PreferredFlowerChancePercent;
    const int roll = RollPercent(random);
    if (roll < preferredChance) return preferredColor;

    // The two other colours share the remaining rolls; an odd one goes to the first.
    const bool isFirstOther = roll - preferredChance < (101 - preferredChance) / 2;
    // With a preferred chance of 61, rolls 0 to 60 give the preferred colour, 61 to 80 the first
    // other and 81 to 99 the second. The first other is Red, or Yellow when Red is preferred.
    if (isFirstOther) return preferredColor == Red ? Yellow : Red;
    return preferredColor == Blue ? Yellow : Blue;
}

// A cat whose kind is not in the data can still travel: it is treated as preferring Red.
FlowerColor CatBusLogic::ResolvePreferredFlowerColor(int catId) {
    if (const auto* kind = GameDataContainer::CatsByIndex().Find(catId)) return kind->PreferredFlowerColor;
    Log::Error("[CatBusLogic] CatId={} 을 data_cat.csv 에서 찾지 못했습니다. 선호 꽃 Red 로 폴백.", catId);
    return FlowerColor::Red;
}

// Only an arrived slot can be claimed, and the pass is not asked for, so cats are not stuck on a
// bus when it runs out.
ClaimResult CatBusLogic::ClaimArrival(PlayerSaveData& save, int slotIndex, std::int64_t now) {
    const auto* config = GetConfig();
    if (!config) return {ClaimFailure::ConfigMissing};
    const auto slot = TryGetSlot(save, slotIndex);
    if (!slot) return {ClaimFailure::InvalidSlot};
    if (GetSlotState(save, slotIndex, now) != CatBusSlotState::Arrived) return {ClaimFailure::NotArrived};

    // The log is built before the slot is emptied, because it needs the slot's passengers and
    // times.
    ClaimResult result{.SlotIndex = slotIndex, .TripLog = BuildTripLog(*slot)};
    // The bus is emptied first: dressing a cat and granting flowers are announced, and no listener may claim it again.
    auto passengers = std::move(slot->Passengers);
    slot->Clear();
    // Seat order decides the order of the results and the place in the missing queue: of two cats
    // lost on one trip, the one in the lower seat is nearer the front.
    std::ranges::stable_sort(passengers, {}, &CatBusPassengerSaveRecord::SeatIndex);

    for (const auto& passenger : passengers) {
        const int flowerAmount = std::max(0, passenger->FlowerAmount);
        result.Passengers.push_back({passenger->Cat, passenger->IsReturned, passenger->FlowerColor, flowerAmount});
        // Flowers of cats that went missing count towards the grant too.
        result.Flowers[passenger->FlowerColor] += flowerAmount;
        if (passenger->IsReturned) {
            BringHome(save, passenger->Cat);
            result.Returned.push_back(passenger->Cat);
        } else {
            result.Missing.push_back(EnqueueMissing(save.CatBus(), passenger->Cat, now));
        }
    }
    // Done once, after all the newly missing have joined. If three go missing, the queue was empty
    // and the capacity is 2, the first of the three is lost at once and stands in both Missing and
    // PushedOut.
    result.PushedOut = PushOutOldest(save.CatBus().MissingCats(), config->MissingQueueCapacity);
    GrantFlowers(save, result.Flowers);
    save.MarkDirty();
    return result;
}

void CatBusLogic::BringHome(PlayerSaveData& save, const std::shared_ptr<CatSaveRecord>& cat) {
    // Two cats of one id at home would be a town that no restore takes. Whoever holds this record sees the new id.
    if (const auto namesake = save.GetCatByInstanceId(cat->CatInstanceId); namesake && namesake != cat) {
        Log::Warning("[CatBusLogic] A cat came home whose id one at home holds, and takes a new one. InstanceId={}",
                     cat->CatInstanceId);
        cat->CatInstanceId = NewId();
    }
    save.Cats().push_back(cat);
    RestoreEquippedSkins(save, *cat);
}

int CatBusLogic::RestoreEquippedSkins(PlayerSaveData& save, CatSaveRecord& restored) {
    int failedCount = 0;
    // The old list is taken off the cat before anything is put on again, so the loop does not walk
    // a list that equipping may change. A costume that cannot be put back is counted, while an
    // entry without a valid id is dropped uncounted.
    for (const auto& skin : std::exchange(restored.EquippedSkins, {})) {
        if (skin.CatSkinId > 0 && !GameLogic::CatSkin().TryEquipSkin(save, restored, skin.CatSkinId)) ++failedCount;
    }
    return failedCount;
}

bool CatBusLogic::IsPackageActive(const PlayerSaveData& save, std::int64_t now) const {
    return IsPackageActive(save.CatBus().PackageExpiresAtEpochSeconds(), now);
}

std::int64_t CatBusLogic::GetPackageRemainingSeconds(const PlayerSaveData& save, std::int64_t now) const {
    return GetRemainingSeconds(save.CatBus().PackageExpiresAtEpochSeconds(), now);
}

void CatBusLogic::ExtendPackage(PlayerSaveData& save, int grantDays, std::int64_t now) {
    // A grant of no days is refused and leaves the expiry as it was.
    if (grantDays <= 0) {
        Log::Error("[CatBusLogic] ExtendPackage: 지급 일수가 0 이하입니다({}) — 보상 테이블의 Amount 를 확인하세요.",
                   grantDays);
        return;
    }
    CatBusSaveDomain& bus = save.CatBus();
    bus.SetPackageExpiresAtEpochSeconds(CalculateExtendedPackageExpiry(
        bus.PackageExpiresAtEpochSeconds(), now, grantDays, GameConstants::CatBusPackageMaxAccumulateDays));
}

// Days are added to what is left, or to now when the pass has run out, and the sum is capped. With
// 25 days left, a grant of 10 and a cap of 30, the pass ends 30 days from now.
std::int64_t CatBusLogic::CalculateExtendedPackageExpiry(std::int64_t currentExpiresAt, std::int64_t now, int grantDays,
                                                         int maxAccumulateDays) {
    const std::int64_t longest = std::max(0, maxAccumulateDays) * SecondsPerDay;
    // Capping the remainder first also keeps the sum below from overflowing when the stored expiry
    // is extremely far off.
    const std::int64_t left = std::min(GetRemainingSeconds(currentExpiresAt, now), longest);
    return now + std::min(left + std::max(0, grantDays) * SecondsPerDay, longest);
}

}  // namespace qm
