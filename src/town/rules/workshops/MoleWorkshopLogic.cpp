/*
 * Runs the upgrades of placed tile objects, the number of builders and the score that the town
 * earns from its objects. An upgrade takes its price, stores the moment it ends, and raises the
 * level only when CompleteUpgrade is called after that moment. Shortening pays gems for the time
 * left, moves the end to now and goes through the same completion. Times are whole seconds passed
 * in by the caller, and an end of 0 means that no work is under way.
 */
#include "town/rules/workshops/MoleWorkshopLogic.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/rules/workshops/PlacementLookup.h"

namespace qm {
namespace {

constexpr int BuilderShopIndexBase = 30000;

/// The part of a wait that lies past `FromSecond` costs a gem for each `SecondsPerGem` begun.
struct ShortenRate {
    std::int64_t FromSecond;
    double SecondsPerGem;
};

// The order matters: each band charges for the time above its start and hands the rest down to the
// next, so a shorter band placed first would swallow the whole wait.
constexpr ShortenRate ShortenRatesLongestFirst[] = {{24 * 3600, 20 * 60}, {12 * 3600, 10 * 60}, {0, 5 * 60}};

// Looks for the data of the level that an upgrade would lead to. Completing and shortening both
// ask first, since that data may be gone for work started earlier.
bool HasNextLevel(const TownTilePlacementSaveRecord& placement) {
    return MoleWorkshopLogic::GetLevelData(placement.TileObjectId, SaturatingAdd(placement.Level, 1)) != nullptr;
}

// State and end time change together, so finished or cancelled work leaves no end time that could
// complete again.
void StopWork(TownTilePlacementSaveRecord& placement) {
    placement.State = TileObjectState::Active;
    placement.UpgradeEndAt = 0;
}

}  // namespace

QM_RULE_OBJECT(MoleWorkshopLogic, MoleWorkshop);

bool MoleWorkshopLogic::IsMoleWorkshopOpen() const {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::MoleWorkshop);
}

const TileObjectLevelData* MoleWorkshopLogic::GetLevelData(int tileObjectId, int level) {
    return GameDataContainer::GetTileObjectLevel(tileObjectId, level);
}

// Anything that can be upgraded qualifies. A fixed facility does so only when its single level
// gives happiness or score; without data for level 1 it does not.
bool MoleWorkshopLogic::IsManageableTileObject(int tileObjectId) {
    if (!IsFixedFacility(tileObjectId)) return true;
    const auto* onlyLevel = GetLevelData(tileObjectId, 1);
    return onlyLevel && (onlyLevel->HappinessGain != 0 || onlyLevel->Score != 0);
}

// A highest level below 2 means that there is nothing to upgrade to. Demolish refuses such objects
// for this reason.
bool MoleWorkshopLogic::IsFixedFacility(int tileObjectId) {
    return GameDataContainer::GetTileObjectMaxLevel(tileObjectId) < 2;
}

std::shared_ptr<TownTilePlacementSaveRecord> MoleWorkshopLogic::FindPlacement(const PlayerSaveData& save,
                                                                              std::string_view instanceId) {
    return FindPlacementFor("MoleWorkshopLogic", save, instanceId);
}

bool MoleWorkshopLogic::GrantBuilder(PlayerSaveData& save) {
    // At the maximum this returns false before the setter is reached.
    const int count = save.Town().MoleBuilderCount();
    return count < MaxBuilderCount && SetBuilderCount(save, count + 1);
}

bool MoleWorkshopLogic::SetBuilderCount(PlayerSaveData& save, int count) {
    // Clamping comes before the comparison, so a request beyond the limits that ends at the
    // present count is no change and raises no event.
    count = std::clamp(count, TownSaveDomain::MoleBuilderDefaultCount, MaxBuilderCount);
    if (count == save.Town().MoleBuilderCount()) return false;
    save.Town().SetMoleBuilderCount(count);
    OnBuilderStateChanged.Raise();
    return true;
}

int MoleWorkshopLogic::GetBuilderShopIndex(int currentCount) {
    const bool isOnSale = currentCount >= TownSaveDomain::MoleBuilderDefaultCount && currentCount < MaxBuilderCount;
    // Each further builder is a shop entry of its own, numbered by the count held before buying: a
    // count of n on sale gives 30000 + n. 0 means that none is for sale.
    return isOnSale ? BuilderShopIndexBase + currentCount : 0;
}

TileObjectState MoleWorkshopLogic::DeriveState(std::int64_t upgradeEndAt, std::int64_t now) {
    // At the very second of the end the work no longer counts as upgrading, which matches
    // IsUpgradeComplete: the two never hold at once.
    return upgradeEndAt > 0 && now < upgradeEndAt ? TileObjectState::Upgrading : TileObjectState::Active;
}

bool MoleWorkshopLogic::IsUpgradeComplete(std::int64_t upgradeEndAt, std::int64_t now) {
    return upgradeEndAt > 0 && now >= upgradeEndAt;
}

// Adds up the bands that the wait reaches into, each rounded up by itself. For 25 hours, the hour
// past 24 costs 3 gems, the 12 hours below it 72 and the last 12 hours 144, so 219 in all. A wait
// of one second costs 1 gem, and a wait of 0 or less costs nothing.
int MoleWorkshopLogic::CalculateShortenCost(std::int64_t remainingSeconds) {
    int gems = 0;
    for (const auto& [fromSecond, secondsPerGem] : ShortenRatesLongestFirst) {
        if (remainingSeconds <= fromSecond) continue;
        gems = SaturatingAdd(gems, CeilToInt(static_cast<double>(remainingSeconds - fromSecond) / secondsPerGem));
        remainingSeconds = fromSecond;
    }
    return gems;
}

bool MoleWorkshopLogic::EnsurePlacementInitialized(PlayerSaveData& save, std::string_view instanceId) {
    const auto placement = FindPlacement(save, instanceId);
    // A level above 0 marks a placement as set up already, so calling this again changes nothing.
    if (!placement || placement->Level > 0) return false;
    placement->Level = 1;
    placement->State = TileObjectState::Active;
    save.MarkDirty();
    return true;
}

bool MoleWorkshopLogic::StartUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now) {
    const auto placement = FindPlacement(save, instanceId);
    if (!placement) return false;
    // Raises a placement that is still at level 0 to level 1, so that the lookup below finds the
    // price of its first upgrade. The record in hand is the one that gets changed.
    EnsurePlacementInitialized(save, instanceId);

    const int tileObjectId = placement->TileObjectId;
    const auto* level = GetLevelData(tileObjectId, placement->Level);
    if (!level) {
        Log::Error("[MoleWorkshopLogic] StartUpgrade: 레벨 데이터 부재. TileObjectId={}, Level={}", tileObjectId,
                   placement->Level);
        return false;
    }
    if (const int maxLevel = GameDataContainer::GetTileObjectMaxLevel(tileObjectId); placement->Level >= maxLevel) {
        Log::Warning("[MoleWorkshopLogic] StartUpgrade: 이미 최대 레벨. TileObjectId={}, Level={}, Max={}",
                     tileObjectId, placement->Level, maxLevel);
        return false;
    }
    // Paying is the last step that can fail, so no refusal comes after the price is taken. The
    // price and the time are those of the current level, not of the next.
    if (!GameLogic::Reward().SpendGameItem(save, level->UpgradeCost, GameItemSource::MoleWorkshopUpgrade)) return false;

    placement->State = TileObjectState::Upgrading;
    // The reduction is settled at the start: the end is stored as a moment, so a buff gained or
    // lost later does not move it.
    placement->UpgradeEndAt = now + GameLogic::Buff().ApplyMoleUpgradeTimeReduction(level->UpgradeTimeSec);
    save.MarkDirty();
    // These two missions count upgrades that are started, while the weekly score and the otter
    // party count finished ones.
    GameLogic::SummerPinball().AddMissionProgress(SummerPinballMissionType::UpgradeFacility, 1);
    GameLogic::SpookyCatTown().AddMissionProgress(SpookyCatTownMissionType::UpgradeFacility, 1);
    OnBuilderStateChanged.Raise();
    return true;
}

bool MoleWorkshopLogic::CompleteUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now) {
    const auto placement = FindPlacement(save, instanceId);
    if (!placement || !IsUpgradeComplete(placement->UpgradeEndAt, now)) return false;
    // Raising the level without data for it would leave an object that no lookup can describe, so
    // the work is dropped and the level stays.
    if (!HasNextLevel(*placement)) {
        Log::Error(
            "[MoleWorkshopLogic] CompleteUpgrade: 새 레벨 데이터 부재로 진행분을 해제합니다. "
            "TileObjectId={}, Level={}, NewLevel={}",
            placement->TileObjectId, placement->Level, SaturatingAdd(placement->Level, 1));
        CancelOrphanedUpgrade(save, *placement);
        return false;
    }

    ++placement->Level;
    StopWork(*placement);
    save.MarkDirty();
    WeeklyScoreLogic::AddWeeklyScore(save, WeeklyScoreKind::TileObjectLevelUp, ServerTimeProvider::UtcNow());
    GameLogic::OtterClapParty().AddProgress(OtterClapPartyMissionType::TileObjectUpgrade, 1);
    // Raised after the record is settled, so listeners that look for busy builders find this one
    // free.
    OnBuilderStateChanged.Raise();
    return true;
}

bool MoleWorkshopLogic::ShortenUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now) {
    const auto placement = FindPlacement(save, instanceId);
    if (!placement || placement->State != TileObjectState::Upgrading || placement->UpgradeEndAt <= 0) return false;
    // Checked before the price, so that no gems go into a level that cannot be reached.
    if (!HasNextLevel(*placement)) {
        Log::Error(
            "[MoleWorkshopLogic] ShortenUpgrade: 새 레벨 데이터 부재로 진행분을 해제합니다. TileObjectId={}, Level={}",
            placement->TileObjectId, placement->Level);
        CancelOrphanedUpgrade(save, *placement);
        return false;
    }
    const GameItem price{GameItemType::Gem, CalculateShortenCost(placement->UpgradeEndAt - now)};
    // Work that is already due costs 0, and then skips the purse altogether.
    if (price.Amount > 0 && !GameLogic::Reward().SpendGameItem(save, price, GameItemSource::MoleWorkshopUpgrade))
        return false;

    // With the end at now, the completion check passes at once, as it accepts the exact second of
    // the end.
    placement->UpgradeEndAt = now;
    return CompleteUpgrade(save, instanceId, now);
}

// Frees the builder of an upgrade that cannot finish. The level is left alone, and the event tells
// listeners just as a completion would.
void MoleWorkshopLogic::CancelOrphanedUpgrade(PlayerSaveData& save, TownTilePlacementSaveRecord& placement) {
    StopWork(placement);
    save.MarkDirty();
    OnBuilderStateChanged.Raise();
}

bool MoleWorkshopLogic::Demolish(PlayerSaveData& save, std::string_view instanceId) {
    const auto placement = FindPlacement(save, instanceId);
    if (!placement) return false;
    if (IsFixedFacility(placement->TileObjectId)) {
        Log::Warning("[MoleWorkshopLogic] Demolish: 고정 시설물은 철거할 수 없습니다. TileObjectId={}",
                     placement->TileObjectId);
        return false;
    }
    // Takes the record out of the town, while the local pointer keeps it alive for the notice
    // below, which still reads its object id.
    std::erase(save.PlacedTiles(), placement);
    save.MarkDirty();
    GameLogic::Reward().NotifySpent({GameItemType::TileObject, 1, placement->TileObjectId},
                                    GameItemSource::MoleWorkshopDemolish);
    return true;
}

int MoleWorkshopLogic::CalculateTileObjectScoreContribution(const PlayerSaveData& save) const {
    int score = 0;
    for (const auto& placement : save.PlacedTiles()) {
        if (GameDataContainer::GetTileObjectLayer(placement->TileObjectId) != TileObjectLayer::Object) continue;
        // A placement not set up yet counts as level 1, and one without level data adds nothing.
        // During an upgrade the old level's score still counts, because the level rises only on
        // completion.
        if (const auto* level = GetLevelData(placement->TileObjectId, std::max(1, placement->Level)))
            score = SaturatingAdd(score, level->Score);
    }
    return score;
}

}  // namespace qm
