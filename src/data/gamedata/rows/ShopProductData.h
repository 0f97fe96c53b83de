#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "data/types/GameItem.h"
#include "data/types/PromotionIndexRange.h"

namespace qm {

QM_ENUM(ShopCategory, TileObject, Coin, Gem, Package, Pass, CatSkin, Utility, Feed, Paint);
QM_ENUM(ShopComponentType, ShopCell, ShopAdCell);
QM_ENUM(PurchaseLimitResetType, None, Daily, DailyReset = 1, Weekly = 2);
QM_ENUM(ShopSaleScope, Always, Period);

/// Something on offer: in a shop, as a promotion or as a package.
struct ShopProductData {
    static constexpr int MaxRewardCount = 5;

    int Index = 0;
    ShopCategory Category = ShopCategory::Coin;
    ShopComponentType ComponentType = ShopComponentType::ShopCell;
    int SortOrder = 0;
    std::string Comment{};
    std::string SKU{};  ///< The store's id, for a product that is not priced in game items.
    GameItemType PriceType = GameItemType::Gem;
    int PriceAmount = 0;
    GameItemType RewardType = GameItemType::Coin;  ///< With the next two: the first of `Rewards`.
    int RewardAmount = 0;
    int RewardIndex = 0;
    int PurchaseLimit = 0;  ///< 0 for none.
    qm::PurchaseLimitResetType PurchaseLimitResetType = PurchaseLimitResetType::None;
    std::string IconPath{};
    std::string PrefabPath{};
    bool HideOnSoldOut = false;
    int BonusRate = 0;
    int PromotionDurationHours = 0;
    std::string DiscountRateText{};
    ShopSaleScope SaleScope = ShopSaleScope::Always;
    std::vector<GameItem> Rewards{};

    GameItem PriceGameItem() const { return {PriceType, PriceAmount, GameItem::NoIndex}; }
    GameItem RewardGameItem() const { return {RewardType, RewardAmount, RewardIndex}; }
    PromotionGroupType PromotionGroup() const { return PromotionIndexRange::ResolveGroup(Index); }
    bool IsFree() const { return SKU.empty() && PriceAmount < 1; }

    /// The coins of a pack that grows with the player; only packs priced 50 or 300 have any.
    int CalculateDynamicGoldReward(int evolutionLevel, int foodProductionLevel) const;
};

}  // namespace qm
