#pragma once

#include <memory>
#include <string>

#include "data/savedata/SaveDomain.h"
#include "data/types/GameItem.h"

namespace qm {

struct CatSaveRecord;

/// Something earned that waits to be handed over: a cat to arrive, a tile object or a theme to be placed.
struct PendingRewardSaveRecord {
    std::string Type;  ///< The name of a GameItemType.
    int Amount = 0;
    int Index = GameItem::NoIndex;
    std::string CatInstanceId;
    std::string CatName;
    int CatCoinTotal = 0;
    int Level = 0;  ///< The level that a tile object taken out of the town comes back with; 0 for none.
    int PaletteId = 0;

    PendingRewardSaveRecord() = default;
    PendingRewardSaveRecord(GameItemType type, int amount, int index);

    bool Is(GameItemType type) const;

    bool HasGrowthSnapshot() const { return Level > 0; }
    void ApplyGrowthSnapshot(int level);
    void ClearGrowthSnapshot() { Level = 0; }

    /// Remembers who the cat is, so that this very cat arrives. Null forgets.
    void ApplyCatSaveData(CatSaveRecord* cat);
    /// The cat that this reward brings; null when it names no kind.
    std::shared_ptr<CatSaveRecord> CreateCatSaveData() const;

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// The queue of pending rewards. Being saved, a reward outlives a quit before its presentation.
class PendingRewardsSaveDomain final : public SaveDomainBase {
public:
    PendingRewardsSaveDomain() : SaveDomainBase(SaveDomain::PendingRewards) {}

    RecordList<PendingRewardSaveRecord>& PendingRewards() { return _pendingRewards; }
    const RecordList<PendingRewardSaveRecord>& PendingRewards() const { return _pendingRewards; }
    void SetPendingRewards(RecordList<PendingRewardSaveRecord> value) { Replace(_pendingRewards, std::move(value)); }
    bool HasPendingRewards() const { return !_pendingRewards.empty(); }

    void AddPendingReward(GameItemType type, int amount, int index, int paletteId = 0);
    /// Puts an entry back at the end, unless it is still there.
    void RestorePendingReward(std::shared_ptr<PendingRewardSaveRecord> entry);
    void RemovePendingReward(std::shared_ptr<PendingRewardSaveRecord> entry);

    bool TryApplyGrowthSnapshotToLatest(GameItemType type, int index, int level);
    std::shared_ptr<PendingRewardSaveRecord> FindGrowthSnapshot(GameItemType type, int index) const;

    bool HasCatRewardWithInstanceId() const;
    /// Drops the rewards whose cat has already arrived, and tells how many.
    int DropCatRewardsAlreadyOwned(const RecordList<CatSaveRecord>& ownedCats);

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<PendingRewardSaveRecord> _pendingRewards;
};

}  // namespace qm
