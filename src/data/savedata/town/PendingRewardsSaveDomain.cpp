/*
 * Queues earned items until they are handed over and raises a change as entries come and go. A
 * reward can carry two kinds of memory: a growth snapshot, put on the newest matching entry and
 * looked up from the oldest, and a cat's identity, from which the cat is rebuilt on arrival. That
 * identity also lets rewards be dropped whose cat is already owned.
 */
#include "data/savedata/town/PendingRewardsSaveDomain.h"

#include <string_view>
#include <unordered_set>

#include "data/savedata/RecordUtils.h"
#include "data/savedata/cats/CatSaveRecord.h"

namespace qm {
namespace {

// An empty id names no cat in particular, so such a reward is never dropped as already owned.
bool NamesOneCat(const std::shared_ptr<PendingRewardSaveRecord>& reward) {
    return !reward->CatInstanceId.empty() && reward->Is(GameItemType::Cat);
}

}  // namespace

PendingRewardSaveRecord::PendingRewardSaveRecord(GameItemType type, int amount, int index)
    : Type(EnumName(type)), Amount(std::max(amount, 0)), Index(index) {}

bool PendingRewardSaveRecord::Is(GameItemType type) const {
    return Type == EnumName(type);
}

// Level 0 stands for no snapshot, so a level of 0 or less is stored as 1 and HasGrowthSnapshot
// turns true.
void PendingRewardSaveRecord::ApplyGrowthSnapshot(int level) {
    Level = std::max(level, 1);
}

void PendingRewardSaveRecord::ApplyCatSaveData(CatSaveRecord* cat) {
    // Comes first so that the copies below are taken after the cat's defaults are set; it works on
    // the caller's record itself.
    if (cat) cat->EnsureDefaults();
    CatInstanceId = cat ? cat->CatInstanceId : "";
    CatName = cat ? cat->CatName : "";
    CatCoinTotal = cat ? cat->CoinTotal : 0;
}

std::shared_ptr<CatSaveRecord> PendingRewardSaveRecord::CreateCatSaveData() const {
    if (Index < 1) return nullptr;
    auto cat = std::make_shared<CatSaveRecord>(Index);
    cat->CatName = CatName;
    cat->CoinTotal = CatCoinTotal;
    if (!CatInstanceId.empty()) cat->CatInstanceId = CatInstanceId;
    cat->EnsureDefaults();
    return cat;
}

void PendingRewardSaveRecord::EnsureDefaults() {
    // Index stays out of this list because its value for none is GameItem::NoIndex, -1, and not
    // zero.
    RaiseToZero(Amount, CatCoinTotal, Level, PaletteId);
}

void PendingRewardsSaveDomain::AddPendingReward(GameItemType type, int amount, int index, int paletteId) {
    _pendingRewards.emplace_back(std::make_shared<PendingRewardSaveRecord>(type, amount, index))->PaletteId = paletteId;
    RaiseChanged();
}

void PendingRewardsSaveDomain::RestorePendingReward(std::shared_ptr<PendingRewardSaveRecord> entry) {
    if (entry && AddUnique(_pendingRewards, entry)) RaiseChanged();
}

void PendingRewardsSaveDomain::RemovePendingReward(std::shared_ptr<PendingRewardSaveRecord> entry) {
    if (!entry) return;
    // Compares pointers, so only this very entry goes; another with equal contents stays.
    std::erase(_pendingRewards, entry);
    RaiseChanged();
}

// Searches from the back for an entry without a snapshot. With two unmarked rewards of the same
// kind and index, the first call marks the later one and the second call the earlier.
bool PendingRewardsSaveDomain::TryApplyGrowthSnapshotToLatest(GameItemType type, int index, int level) {
    const auto latest = std::find_if(_pendingRewards.rbegin(), _pendingRewards.rend(), [&](const auto& reward) {
        return reward->Index == index && !reward->HasGrowthSnapshot() && reward->Is(type);
    });
    if (latest == _pendingRewards.rend()) return false;
    (*latest)->ApplyGrowthSnapshot(level);
    RaiseChanged();
    return true;
}

std::shared_ptr<PendingRewardSaveRecord> PendingRewardsSaveDomain::FindGrowthSnapshot(GameItemType type,
                                                                                      int index) const {
    for (const auto& reward : _pendingRewards) {
        if (reward->Index == index && reward->HasGrowthSnapshot() && reward->Is(type)) return reward;
    }
    return nullptr;
}

bool PendingRewardsSaveDomain::HasCatRewardWithInstanceId() const {
    return std::ranges::any_of(_pendingRewards, NamesOneCat);
}

int PendingRewardsSaveDomain::DropCatRewardsAlreadyOwned(const RecordList<CatSaveRecord>& ownedCats) {
    if (!HasCatRewardWithInstanceId()) return 0;
    std::unordered_set<std::string_view> ownedIds;
    // The views point into the cats' own strings, so the ids must not change while the set is in
    // use.
    for (const auto& cat : ownedCats) ownedIds.insert(cat->CatInstanceId);

    const auto dropped = std::erase_if(_pendingRewards, [&](const auto& reward) {
        return NamesOneCat(reward) && ownedIds.contains(reward->CatInstanceId);
    });
    if (dropped > 0) RaiseChanged();
    return static_cast<int>(dropped);
}

void PendingRewardsSaveDomain::InitializeRuntimeState() {
    RepairRecords(_pendingRewards);
}

}  // namespace qm
