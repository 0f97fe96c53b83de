/*
 * Prices placed town objects and sells them back for peddler coins, and pays out resale
 * registrations still held in the save. Both paths take their prices from GetResellPrice, which
 * applies the active resale buff, though a registration's own price goes first. An immediate sale
 * makes its checks, removes the object and then pays, while the registrations are cleared only
 * once their payment has gone through.
 */
#include <algorithm>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameConstants.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/TutorialProgressLogic.h"

namespace qm {

int PeddlerLogic::GetResellPrice(int tileObjectId, int level) const {
    if (tileObjectId == GameConstants::TutorialPeddlerFreeTileObjectId &&
        GameLogic::TutorialProgress().IsPeddlerResellTutorialActive()) {
        // The tutorial's price is fixed: neither the table nor the buff changes it.
        return GameConstants::TutorialPeddlerResellPriceOverride;
    }
    const auto* row = GameDataContainer::GetTileObjectLevel(tileObjectId, std::max(level, 1));
    // A missing row or a negative price becomes 0, which the buff leaves at 0, so
    // GetResellBlockReason still sees it as not set. A level below 1 is priced as level 1.
    return GameLogic::Buff().ApplyPeddlerResellBonus(row ? std::max(row->ResellPrice, 0) : 0);
}

PeddlerResellBlockReason PeddlerLogic::GetResellBlockReason(const TownTilePlacementSaveRecord& placement) const {
    return GetResellBlockReason(placement, GetResellPrice(placement.TileObjectId, placement.Level));
}

// Takes the price as an argument so that a sale is judged by the very amount it pays. An upgrade
// in progress is reported ahead of a missing price.
PeddlerResellBlockReason PeddlerLogic::GetResellBlockReason(const TownTilePlacementSaveRecord& placement,
                                                            int resellPrice) {
    if (placement.State == TileObjectState::Upgrading) return PeddlerResellBlockReason::Upgrading;
    return resellPrice < 1 ? PeddlerResellBlockReason::PriceNotSet : PeddlerResellBlockReason::None;
}

std::optional<int> PeddlerLogic::TryResellImmediate(PlayerSaveData& save,
                                                    std::shared_ptr<TownTilePlacementSaveRecord> placement) {
    if (!placement) return std::nullopt;
    if (GetState() == PeddlerState::Locked) {
        Log::Error("[PeddlerLogic] 매입 실패 — 행상인이 해금되지 않았습니다. instanceId={}", placement->InstanceId);
        return std::nullopt;
    }
    const int price = GetResellPrice(placement->TileObjectId, placement->Level);
    if (const auto reason = GetResellBlockReason(*placement, price); reason != PeddlerResellBlockReason::None) {
        Log::Error("[PeddlerLogic] 매입 실패 — 차단 대상입니다. reason={}, tileObjectId={}, level={}", reason,
                   placement->TileObjectId, placement->Level);
        return std::nullopt;
    }
    // The erase doubles as the check that the object is still in town: selling the same placement
    // twice finds nothing the second time and pays nothing.
    const bool wasInTown = std::erase(save.PlacedTiles(), placement) > 0;
    if (!wasInTown) return std::nullopt;

    constexpr auto Source = GameItemSource::PeddlerResellImmediate;
    GameLogic::Reward().NotifySpent({GameItemType::TileObject, 1, placement->TileObjectId}, Source);
    GameLogic::Reward().EarnGameItem(save, {GameItemType::PeddlerCoin, price}, Source);
    save.MarkDirty();
    OnChanged.Raise();
    // Comes after the price has been read, since the tutorial price holds only while the tutorial
    // is active.
    GameLogic::TutorialProgress().TryCompletePeddlerResellTutorial();
    return price;
}

bool PeddlerMigrationLogic::HasPendingLegacyClaim(const PlayerSaveData& save) {
    return !save.Peddler().ResellRegistrations.empty();
}

int PeddlerMigrationLogic::GetPendingLegacyCoin(const PlayerSaveData& save) {
    int total = 0;
    for (const auto& left : save.Peddler().ResellRegistrations) {
        // A registration's own price wins if it is above 0; otherwise today's price counts, buff
        // included. One with its own price of 30 and one priced at 12 today make 42.
        const int price = left->PriceOverride > 0
                              ? left->PriceOverride
                              : GameLogic::Peddler().GetResellPrice(left->TileObjectId, left->Level);
        total = SaturatingAdd(total, price);
    }
    return total;
}

std::optional<int> PeddlerMigrationLogic::TryClaimLegacyRegistrations(PlayerSaveData& save) {
    if (!HasPendingLegacyClaim(save)) return std::nullopt;
    const GameItem payment{GameItemType::PeddlerCoin, GetPendingLegacyCoin(save)};
    // A total of 0 skips the payment but still clears the list and returns 0, whereas an empty
    // list or a failed payment returns no value.
    if (payment.Amount > 0 && !GameLogic::Reward().EarnGameItem(save, payment, GameItemSource::PeddlerResellClaim)) {
        Log::Error("[PeddlerMigration] 회수 지급에 실패해 등록 목록을 유지합니다(다음 진입에서 재시도). total={}",
                   payment.Amount);
        return std::nullopt;
    }
    // Cleared only after the payment, so a failure keeps the registrations for another try.
    save.Peddler().ResellRegistrations.clear();
    save.MarkDirty();
    return payment.Amount;
}

}  // namespace qm
