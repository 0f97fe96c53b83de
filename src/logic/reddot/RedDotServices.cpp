/*
 * Works out from the game rules which badges are lit and hands each answer on as a count. Leaves
 * names the nodes of a service and its sync method sets them; both must build the same paths, or
 * ClearAll would miss a badge that the sync had lit. A sync that reads the save returns early
 * while ReadySave gives null, which leaves the counts as they were. A yes or no arrives as 1 or 0,
 * so a parent counts its lit leaves. The quick menu differs: it sets no count, but chooses which
 * nodes go into its sum.
 */
#include "logic/reddot/RedDotServices.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/QuickMenuData.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/offers/PiggybankLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/social/MailLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"

namespace qm {

void QuickMenuRedDotService::InitializeRuntimeNodes() {
    // Made on its own, so that the node is there even when the tables are not loaded and the sync
    // returns early.
    AddNode(QuickMenuRedDotPath::QuickMenu);
    SyncFromUnlockState();
}

void QuickMenuRedDotService::SyncFromUnlockState() {
    if (!GameDataContainer::IsInitialized()) return;
    for (const auto& [index, row] : GameDataContainer::QuickMenusByIndex()) {
        // A row without a badge gives the empty path, which SetCountedByParent ignores. The node
        // of a locked entry keeps its own count and is only left out of the menu's sum.
        SetCountedByParent(QuickMenuRedDotPath::ForEntry(index),
                           GameLogic::FeatureUnlock().IsFeatureUnlocked(row.UnlockFeature));
    }
}

RedDotLeaves CatBusRedDotService::Leaves() {
    RedDotLeaves leaves{std::string(CatBusRedDotPath::MissingList)};
    // A capacity of 4 makes slots 0 to 3, the same range that Sync sets.
    for (int slot = 0; slot < BusSlotNodeCapacity; ++slot) leaves.push_back(CatBusRedDotPath::MakeBusSlotPath(slot));
    return leaves;
}

void CatBusRedDotService::Sync() {
    const auto* save = ReadySave();
    if (!save) return;
    const CatBusLogic& bus = GameLogic::CatBus();
    const auto now = ServerTimeProvider::NowEpochSeconds();
    SetRuntimeRedDotCount(CatBusRedDotPath::MissingList, bus.HasMissingCats(*save));
    for (int slot = 0; slot < BusSlotNodeCapacity; ++slot) {
        // The slots are siblings under BusAttention: when slots 0 and 2 need attention, that node
        // counts 2. MissingList lies outside it, so the two entries of the menu light up
        // independently.
        SetRuntimeRedDotCount(CatBusRedDotPath::MakeBusSlotPath(slot), bus.NeedsSlotAttention(*save, slot, now));
    }
}

RedDotLeaves FriendRedDotService::Leaves() {
    return {std::string(FriendRedDotPath::Friend)};
}

void FriendRedDotService::SyncFromState() {
    // The save is not read here, so this does not wait for ReadySave.
    SetRuntimeRedDotCount(FriendRedDotPath::Friend, GameLogic::Friend().HasReceivedRequest());
}

RedDotLeaves InviteRedDotService::Leaves() {
    return {std::string(InviteRedDotPath::Invite)};
}

void InviteRedDotService::SyncFromState() {
    const auto* save = ReadySave();
    if (save) SetRuntimeRedDotCount(InviteRedDotPath::Invite, GameLogic::Invite().ShouldShowRedDot(*save));
}

RedDotLeaves MailRedDotService::Leaves() {
    return {std::string(MailRedDotPath::Mailbox)};
}

void MailRedDotService::SyncFromState() {
    SetRuntimeRedDotCount(MailRedDotPath::Mailbox, GameLogic::Mail().HasUnclaimedMail(ServerTimeProvider::UtcNow()));
}

RedDotLeaves PaintWorkshopRedDotService::Leaves() {
    // The leaf is the extractor, one step below the workshop's node. The quick menu points at that
    // parent, which gets its count as a sum and must not be set directly.
    return {std::string(PaintWorkshopRedDotPath::Extractor)};
}

void PaintWorkshopRedDotService::SyncFromBalances() {
    const auto* save = ReadySave();
    if (!save) return;
    const CurrencySaveDomain& purse = save->Currency();
    const bool canExtract = PaintWorkshopLogic::CanExtract(purse.FlowerRed(), purse.FlowerYellow(), purse.FlowerBlue());
    SetRuntimeRedDotCount(PaintWorkshopRedDotPath::Extractor, canExtract);
}

RedDotLeaves PiggybankRedDotService::Leaves() {
    return {std::string(PiggybankRedDotPath::Piggybank)};
}

void PiggybankRedDotService::SyncFromClaimableState() {
    const auto* save = ReadySave();
    if (save) SetRuntimeRedDotCount(PiggybankRedDotPath::Piggybank, GameLogic::Piggybank().IsPurchasable(*save));
}

RedDotLeaves PromotionRedDotService::Leaves() {
    using namespace PromotionRedDotPath;
    return {std::string(Starter), std::string(Level), std::string(GlobalOpenGift)};
}

void PromotionRedDotService::SyncFromClaimableState() {
    using namespace PromotionRedDotPath;
    const auto* save = ReadySave();
    if (!save) return;
    const PromotionLogic& promotion = GameLogic::Promotion();
    SetRuntimeRedDotCount(Starter, promotion.HasPendingFreeOffer(*save, PromotionGroupType::Starter));
    SetRuntimeRedDotCount(Level, promotion.HasPendingFreeOffer(*save, PromotionGroupType::LevelMilestone));
    SetRuntimeRedDotCount(GlobalOpenGift, promotion.IsGlobalOpenGiftVisible(*save));
}

RedDotLeaves RegionRedDotService::Leaves() {
    RedDotLeaves leaves;
    for (const int index : GameDataContainer::RegionsByIndex().Keys()) {
        leaves.push_back(RegionRedDotPath::MakeRegionPath(index));
    }
    return leaves;
}

void RegionRedDotService::SyncFromUnlockState() {
    const auto* save = ReadySave();
    if (!save) return;
    const RegionUnlockLogic& regions = GameLogic::RegionUnlock();
    const RegionData* offered = regions.GetCheapestUnlockableRegion(*save);
    for (const auto& [index, region] : GameDataContainer::RegionsByIndex()) {
        // At most one region lights up, the one on offer. The comparison is by address, so the
        // offer has to point into this same table; when it is null, no region matches and each one
        // is set to 0.
        const bool canUnlock = &region == offered && regions.CanUnlockRegion(*save, index);
        SetRuntimeRedDotCount(RegionRedDotPath::MakeRegionPath(index), canUnlock);
    }
}

void RegionRedDotService::ClearRegion(int regionIndex) {
    // Puts out a single region without working out the next offer, which is left to
    // SyncFromUnlockState.
    ClearLeaf(RegionRedDotPath::MakeRegionPath(regionIndex));
}

RedDotLeaves SeasonPassRedDotService::Leaves() {
    return {std::string(SeasonPassRedDotPath::SeasonPass)};
}

void SeasonPassRedDotService::SyncFromClaimableState() {
    if (ReadySave()) SetRuntimeRedDotCount(SeasonPassRedDotPath::SeasonPass, HasAnyClaimableReward());
}

bool SeasonPassRedDotService::HasAnyClaimableReward() {
    const SeasonPassLogic& pass = GameLogic::SeasonPass();
    const SeasonPeriodData* period = pass.GetActivePeriod(ServerTimeProvider::UtcNow());
    const auto record = pass.GetActiveSeasonSaveData();
    // The period gives the list of rewards and the record tells what was claimed, so without
    // either one nothing can be claimable.
    if (!period || !record) return false;
    const int reachedLevel = pass.GetCurrentLevel(record->Exp);
    for (const SeasonRewardData& reward : pass.GetSeasonRewards(period->SeasonIndex)) {
        // Stopping here relies on rewards that come in ascending order of level; a reached level
        // listed after a higher one would be missed.
        if (reward.Level > reachedLevel) break;
        if (!record->HasClaimedFreeLevel(reward.Level)) return true;
        // With level 3 reached and the free rewards taken, an unclaimed paid reward of level 2
        // counts only if the paid pass was bought.
        if (record->IsPaidPassPurchased && !record->HasClaimedPaidLevel(reward.Level)) return true;
    }
    return false;
}

RedDotLeaves TownRankRedDotService::Leaves() {
    return {std::string(TownRankRedDotPath::TownRank)};
}

void TownRankRedDotService::SyncFromClaimableState() {
    const auto* save = ReadySave();
    if (!save) return;
    const bool hasReward = TownRankClaimLogic::HasClaimableReward(*save, ServerTimeProvider::UtcNow());
    SetRuntimeRedDotCount(TownRankRedDotPath::TownRank, hasReward);
}

}  // namespace qm
