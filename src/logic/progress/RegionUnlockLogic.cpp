/*
 * Decides which region may be bought next, carries out the purchase, and keeps the objects that
 * come with open regions in the save. The queries read the game tables and the save afresh at each
 * call. A purchase goes from the offer through payment to opening the region, placing its objects,
 * marking the save dirty, the peddler's first round and the analytics events.
 * EnsureRegionPresetTiles later walks the open regions and puts fixed objects back on their cells,
 * while lost movable ones are handed over as pending rewards.
 */
#include "logic/progress/RegionUnlockLogic.h"

#include <algorithm>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/providers/AdjustFunnelEvents.h"
#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"
#include "logic/items/GameItemLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {
namespace {

// Rows with an object id of 0 or less are dropped. The result is a copy, so erasing from it leaves
// the table as it was; a region without rows gives an empty list.
std::vector<RegionPresetTileData> PresetsOf(int regionIndex) {
    auto presets = GameDataContainer::RegionPresetTilesByRegionId().GetOr(regionIndex, {});
    std::erase_if(presets, [](const RegionPresetTileData& preset) { return preset.TileObjectId <= 0; });
    return presets;
}

// The match is by object id and not by cell, so an object that the player has moved still counts
// as placed.
std::shared_ptr<TownTilePlacementSaveRecord> FindPlaced(const PlayerSaveData& save, int tileObjectId) {
    return FindRecordBy(save.PlacedTiles(), &TownTilePlacementSaveRecord::TileObjectId, tileObjectId);
}

bool IsPending(const PlayerSaveData& save, int tileObjectId) {
    return std::ranges::any_of(save.PendingRewards(), [&](const auto& reward) {
        return reward->Index == tileObjectId && reward->Is(GameItemType::TileObject);
    });
}

void Place(PlayerSaveData& save, const RegionPresetTileData& preset) {
    save.PlacedTiles().push_back(
        std::make_shared<TownTilePlacementSaveRecord>(preset.TileObjectId, preset.GridX, preset.GridY, false));
}

/// Leaves exactly one of a fixed object, on its own cell.
bool ReconcileFixedPlacement(PlayerSaveData& save, const RegionPresetTileData& preset) {
    const int id = preset.TileObjectId;
    const auto kept = FindPlaced(save, id);
    if (!kept) {
        Place(save, preset);
        Log::Info("[RegionUnlockLogic] Placed fixed preset tile {} at ({},{})", id, preset.GridX, preset.GridY);
        return true;
    }

    // The entry to keep is told by its pointer, so others with the same id go even if they share
    // its cell. With entries at (2,3) and (5,5), one stays and is moved below if the preset wants
    // another cell.
    const auto duplicates = std::erase_if(save.PlacedTiles(), [&](const auto& other) {
        if (other == kept || other->TileObjectId != id) return false;
        Log::Error("[RegionUnlockLogic] Removed duplicate fixed preset entry {} at ({},{})", id, other->CellX,
                   other->CellY);
        return true;
    });
    if (kept->CellX == preset.GridX && kept->CellY == preset.GridY && !kept->IsFlipped) return duplicates > 0;

    Log::Info("[RegionUnlockLogic] Moved fixed preset tile {} ({},{}) → ({},{})", id, kept->CellX, kept->CellY,
              preset.GridX, preset.GridY);
    kept->CellX = preset.GridX;
    kept->CellY = preset.GridY;
    kept->IsFlipped = false;
    return true;
}

// A fixed object is put back on its cell at once, whereas a lost movable one goes to pending
// rewards. A pending one counts as owned, so repeated loads don't grant it twice. An id without a
// table row takes the movable path.
bool EnsurePresetTile(PlayerSaveData& save, const RegionPresetTileData& preset) {
    const int id = preset.TileObjectId;
    if (const auto* row = GameDataContainer::TileObjectsByIndex().Find(id); row && !row->IsMovable) {
        if (IsPending(save, id)) {
            Log::Error(
                "[RegionUnlockLogic] 고정 배치 시설 {} 의 펜딩 보상이 남아 있습니다 — 수령 시 중복 배치가 될 수 "
                "있습니다.",
                id);
        }
        return ReconcileFixedPlacement(save, preset);
    }
    if (FindPlaced(save, id) || IsPending(save, id)) return false;
    save.PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, id);
    Log::Info("[RegionUnlockLogic] Granted preset tile {} to pending rewards for region {}", id, preset.RegionId);
    return true;
}

void WelcomePeddler(PlayerSaveData& save, int openRegionIndex) {
    if (!RegionUnlockLogic::IsPeddlerUnlockRegion(openRegionIndex)) return;
    GameLogic::Peddler().IssueFirstRoundOnUnlock(save, ServerTimeProvider::UtcNow());
}

void TrackUnlock(const PlayerSaveData& save, const RegionData& region) {
    Analytics::Track(AnalyticsEvents::RegionUnlock(region.Index, EnumName(region.UnlockCostType),
                                                   region.UnlockCostAmount, save.Level()));
    if (const auto funnelEvent = AdjustFunnelEvents::TryGetRegionEvent(region.Index)) Analytics::Track(*funnelEvent);
}

}  // namespace

QM_RULE_OBJECT(RegionUnlockLogic, RegionUnlock);

const RegionData* RegionUnlockLogic::TryGetRegionData(int regionIndex) {
    return GameDataContainer::RegionsByIndex().Find(regionIndex);
}

// A strict order, so the pick doesn't depend on the order of the table: 100 for region 3 comes
// before 100 for region 5, and 100 gems before 200 coins.
bool RegionUnlockLogic::IsCheaperRegion(const RegionData& candidate, const RegionData& current) {
    return std::pair(candidate.UnlockCostAmount, candidate.Index) < std::pair(current.UnlockCostAmount, current.Index);
}

bool RegionUnlockLogic::IsPeddlerUnlockRegion(int regionIndex) {
    const auto* row = GameDataContainer::FeatureUnlocksByFeature().Find(FeatureType::Peddler);
    return row && row->ConditionType == FeatureUnlockConditionType::RegionUnlocked &&
           row->ConditionValue == regionIndex;
}

bool RegionUnlockLogic::IsRegionUnlocked(const PlayerSaveData& save, int regionIndex) const {
    return save.HasUnlockedRegion(regionIndex);
}

std::vector<int> RegionUnlockLogic::GetAdjacentRegionIndices(int regionIndex) const {
    const RegionData* region = TryGetRegionData(regionIndex);
    return region ? region->AdjacentRegionIndices : std::vector<int>();
}

// Only the asked region's own list is read; a neighbour that names this region doesn't count
// unless this one names it too.
bool RegionUnlockLogic::IsAdjacentToUnlockedRegion(const PlayerSaveData& save, int regionIndex) const {
    const RegionData* region = TryGetRegionData(regionIndex);
    return region &&
           std::ranges::any_of(region->AdjacentRegionIndices, [&](int other) { return save.HasUnlockedRegion(other); });
}

// With no open region nothing borders one, and the result is null. The pointer leads into the game
// table and isn't the caller's to free.
const RegionData* RegionUnlockLogic::GetCheapestUnlockableRegion(const PlayerSaveData& save) const {
    const RegionData* cheapest = nullptr;
    for (const auto& [index, region] : GameDataContainer::RegionsByIndex()) {
        if (save.HasUnlockedRegion(index) || !IsAdjacentToUnlockedRegion(save, index)) continue;
        if (!cheapest || IsCheaperRegion(region, *cheapest)) cheapest = &region;
    }
    return cheapest;
}

std::vector<const RegionData*> RegionUnlockLogic::GetUnlockableRegions(const PlayerSaveData& save) const {
    const RegionData* offered = GetCheapestUnlockableRegion(save);
    return offered ? std::vector{offered} : std::vector<const RegionData*>();
}

bool RegionUnlockLogic::CanAffordRegion(const PlayerSaveData& save, const RegionData& region) const {
    // A free region passes before its currency is looked at, so an unsupported type matters only
    // when there is something to pay.
    if (region.UnlockCostAmount < 1) return true;
    if (region.UnlockCostType == GameItemType::Coin) return save.Coin() >= region.UnlockCostAmount;
    if (region.UnlockCostType == GameItemType::Gem) return save.Gem() >= region.UnlockCostAmount;
    Log::Warning("[RegionUnlockLogic] Unsupported unlock cost type: {}", region.UnlockCostType);
    return false;
}

bool RegionUnlockLogic::CanAffordRegion(const PlayerSaveData& save, int regionIndex) const {
    const RegionData* region = TryGetRegionData(regionIndex);
    return region && CanAffordRegion(save, *region);
}

// With regions at 100 and 300 coins both bordering the town and 500 coins in hand, only the one at
// 100 may be bought; the other must wait until it is on offer.
bool RegionUnlockLogic::CanUnlockRegion(const PlayerSaveData& save, int regionIndex) const {
    const RegionData* offered = GetCheapestUnlockableRegion(save);
    return offered && offered->Index == regionIndex && CanAffordRegion(save, *offered);
}

bool RegionUnlockLogic::TryUnlockRegion(PlayerSaveData& save, int regionIndex) {
    if (!CanUnlockRegion(save, regionIndex)) return false;
    const RegionData& region = *TryGetRegionData(regionIndex);
    const GameItem cost{region.UnlockCostType, region.UnlockCostAmount};
    // Payment comes before any change to the town, so a failed deduction leaves the region locked.
    // A cost below 1 skips the spending, in line with CanAffordRegion.
    if (cost.Amount > 0 && !GameLogic::Reward().SpendGameItem(save, cost, GameItemSource::RegionUnlock)) {
        Log::Warning("[RegionUnlockLogic] Failed to deduct cost for region {}.", regionIndex);
        return false;
    }

    save.Town().TryUnlockRegion(regionIndex);
    PlaceRegionPresetTilesDirect(save, regionIndex);
    save.MarkDirty();
    WelcomePeddler(save, regionIndex);
    TrackUnlock(save, region);
    return true;
}

// Fixed and movable objects alike go straight onto their cells here. The check runs anew for each
// row, so a second row with the same object id is skipped. Marking the save dirty is left to the
// caller.
bool RegionUnlockLogic::PlaceRegionPresetTilesDirect(PlayerSaveData& save, int regionIndex) {
    bool hasPlacedAny = false;
    for (const RegionPresetTileData& preset : PresetsOf(regionIndex)) {
        if (FindPlaced(save, preset.TileObjectId)) continue;
        Place(save, preset);
        Log::Info("[RegionUnlockLogic] Placed preset tile {} at ({},{}) for region {}", preset.TileObjectId,
                  preset.GridX, preset.GridY, regionIndex);
        hasPlacedAny = true;
    }
    return hasPlacedAny;
}

bool RegionUnlockLogic::EnsureRegionPresetTiles(PlayerSaveData& save) {
    bool hasChanged = false;
    // A copy of the list is walked, so the loop holds even if the called code changes the open
    // regions.
    for (const int regionIndex : std::vector(save.Town().UnlockedRegionIndices())) {
        for (const RegionPresetTileData& preset : PresetsOf(regionIndex)) hasChanged |= EnsurePresetTile(save, preset);
        WelcomePeddler(save, regionIndex);
    }
    if (hasChanged) save.MarkDirty();
    return hasChanged;
}

// One open region without a limit settles the answer at once, and its CatCapacity is never added.
// Regions for 3 and 4 cats give 7; an index missing from the table adds nothing.
int RegionUnlockLogic::GetTotalCatCapacity(const PlayerSaveData& save) const {
    int total = 0;
    for (const int regionIndex : save.Town().UnlockedRegionIndices()) {
        const RegionData* region = TryGetRegionData(regionIndex);
        if (!region) continue;
        if (region->HasUnlimitedCatCapacity()) return UnlimitedCatCapacity;
        total = SaturatingAdd(total, region->CatCapacity);
    }
    return total;
}

}  // namespace qm
