/*
 * Reads the shop, piggybank and peddler tables into maps keyed by index or stage. Each loader
 * opens one file and passes a row parser to TableFile::Keyed, which drops duplicate and too low
 * keys. Most cells have a fallback, but an unknown sale scope or peddler pool type makes the
 * parser return nothing, and the row is left out. Links between tables, such as ShopIndex, are
 * stored without being looked up.
 */
#include <utility>

#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/PeddlerData.h"
#include "data/gamedata/rows/PiggybankData.h"
#include "data/gamedata/rows/ShopProductData.h"

namespace qm::GameDataLoader {
namespace {

// Returns nothing if the sale scope can't be read, which leaves the product out of the shop table.
std::optional<ShopProductData> ReadProduct(const TableRow& row) {
    // Blank and unknown names are treated differently: a blank cell is read as Item, while Coin is
    // the parser's fallback.
    const auto category = Cells::ParseEnumOr(row.Text("Category", "Item"), "ShopCategory", ShopCategory::Coin);
    const auto priceType = Cells::ParseShopPriceType(row.Text("PriceType", "Gem"));
    const auto component =
        Cells::ParseEnumOr(row.Text("ShopComponentType", "ShopCell"), "ShopComponentType", ShopComponentType::ShopCell);
    // Read ahead of the sale scope so that its error can name the row, as in "data_shop.csv
    // (Index=12)".
    const int index = row.Int("Index");
    // A blank scope means Always, but there is no fallback for a misspelt one. It drops the
    // product rather than turning it into one with the scope Always.
    const auto saleScope = Cells::ParseEnumOrError<ShopSaleScope>(row.Text("SaleScope", "Always"), "ShopSaleScope",
                                                                  fmt::format("data_shop.csv (Index={})", index));
    if (!saleScope) return std::nullopt;

    std::vector<GameItem> rewards = row.RewardSlots(ShopProductData::MaxRewardCount);
    // The single reward fields repeat the first entry of the list. RewardSlots passes over blank
    // and ungrantable slots, so that entry may come from slot 2 or later. Without any reward they
    // hold Coin with amount 0. This is a copy, so it stays valid when the list is moved into the
    // product.
    const GameItem first = rewards.empty() ? GameItem{GameItemType::Coin, 0, 0} : rewards.front();
    return ShopProductData{
        .Index = index,
        .Category = category,
        .ComponentType = component,
        .SortOrder = row.Int("SortOrder"),
        .Comment = row.Text("Comment"),
        .SKU = row.Text("SKU"),
        .PriceType = priceType,
        .PriceAmount = row.Int("PriceAmount"),
        .RewardType = first.Type,
        .RewardAmount = first.Amount,
        .RewardIndex = first.Index,
        .PurchaseLimit = row.IntAtLeast(0, "PurchaseLimit"),
        .PurchaseLimitResetType = Cells::ParseEnumOr(row.Text("PurchaseLimitResetType", "None"),
                                                     "PurchaseLimitResetType", PurchaseLimitResetType::None),
        .IconPath = row.Text("IconPath"),
        .PrefabPath = row.Text("PrefabPath"),
        .HideOnSoldOut = row.Bool("HideOnSoldOut"),
        .BonusRate = row.IntAtLeast(0, "BonusRate"),
        .PromotionDurationHours = row.IntAtLeast(0, "PromotionDurationHours"),
        .DiscountRateText = row.Text("DiscountRateText"),
        .SaleScope = *saleScope,
        .Rewards = std::move(rewards),
    };
}

}  // namespace

KeyedTable<ShopProductData> LoadShopProducts(const TableSource& source) {
    return TableFile(source, "data_shop").Keyed("shop products", &ShopProductData::Index, ReadProduct);
}

// Stages are keyed from 1. A blank Multiplier counts as 1, which leaves a multiplied value
// unchanged, and a blank ThresholdRatio as 0.5.
KeyedTable<PiggybankStageData> LoadPiggybankStages(const TableSource& source) {
    const TableFile file(source, "data_piggybank");
    return file.Keyed("piggybank stages", &PiggybankStageData::Stage, [](const TableRow& row) {
        return PiggybankStageData{
            .Stage = row.Int("Stage"),
            .Target = row.Int("Target"),
            .Multiplier = row.Int("Multiplier", 1),
            .ThresholdRatio = row.FloatAtLeast(0, "ThresholdRatio", 0.5f),
            .ShopIndex = row.Int("ShopIndex"),
        };
    });
}

KeyedTable<PeddlerConfigData> LoadPeddlerConfigs(const TableSource& source) {
    const auto parse = [](const TableRow& row) {
        return PeddlerConfigData{
            .Index = row.Int("Index", -1),
            .Comment = row.Text("Comment"),
            .RefreshIntervalMinutes = row.Int("RefreshIntervalMinutes"),
            .RefreshGemCost = row.Int("RefreshGemCost"),
        };
    };
    // Config 0 is allowed here. That is why a blank Index is read as -1: it falls below the lowest
    // key and the row is refused, where a fallback of 0 would claim the key of config 0.
    return TableFile(source, "data_peddler_config").Keyed("peddler configs", &PeddlerConfigData::Index, parse, 0);
}

KeyedTable<PeddlerPoolData> LoadPeddlerPool(const TableSource& source) {
    const TableFile file(source, "data_peddler_pool");
    // The return type is spelled out because the body returns both an empty optional and a row,
    // from which it can't be deduced. The captured file only lends its name to the error.
    const auto parse = [&](const TableRow& row) -> std::optional<PeddlerPoolData> {
        const auto pool =
            Cells::ParseEnumOrError<PeddlerPoolType>(row.Text("PoolType"), "PeddlerPoolType", file.FileName());
        if (!pool) return std::nullopt;
        return PeddlerPoolData{
            .Index = row.Int("Index"),
            .PoolType = *pool,
            .Comment = row.Text("Comment"),
            .RewardType = Cells::ParseRewardType(row.Text("RewardType", "TileObject")),
            .RewardIndex = row.Int("RewardIndex", GameItem::NoIndex),
            .RewardAmount = row.Int("RewardAmount"),
            .Weight = row.Int("Weight"),
            .PriceType = Cells::ParseShopPriceType(row.Text("PriceType", "Coin")),
            .PriceAmount = row.Int("PriceAmount"),
            .PurchaseLimit = row.Int("PurchaseLimit"),
        };
    };
    return file.Keyed("peddler pool rows", &PeddlerPoolData::Index, parse);
}

// Keyed by Index and not by ShopIndex, so several rows may point to the same shop product.
KeyedTable<PeddlerIapPoolData> LoadPeddlerIapPool(const TableSource& source) {
    const TableFile file(source, "data_peddler_iap_pool");
    return file.Keyed("peddler iap pool rows", &PeddlerIapPoolData::Index, [](const TableRow& row) {
        return PeddlerIapPoolData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .ThemeIndex = row.Int("ThemeIndex"),
            .ShopIndex = row.Int("ShopIndex"),
            .Weight = row.Int("Weight"),
        };
    });
}

}  // namespace qm::GameDataLoader
