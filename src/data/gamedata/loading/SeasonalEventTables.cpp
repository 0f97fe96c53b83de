/*
 * Reads the CSV tables of two seasonal events into typed rows. Milestones, daily missions and shop
 * items go through one template, and two constant instances of it supply what differs: file names,
 * enum names, a column header and the token. Every loader opens its own file and keeps no state,
 * so the order of calls doesn't matter. The config, house, exchange and encounter tables are also
 * checked after parsing. A config that fails is withheld, while the other three tables are
 * returned as they are and their mistakes only logged.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "data/gamedata/events/SpookyCatTownData.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"

namespace qm::GameDataLoader {
namespace {

/// Loads the tables that the two token-shop events have in common.
template <class Mission, class Reward>
struct SeasonalEvent {
    using Milestone = SeasonalMilestoneData<Reward>;
    using DailyMission = SeasonalDailyMissionData<Mission, Reward>;
    using ShopItem = SeasonalShopItemData<Reward>;

    // For the table "milestone", Pinball opens
    // "LiveOpsData/data_liveops_summer_pinball_milestone". TableFile adds the ".csv" itself when
    // it builds the file name.
    TableFile Open(const TableSource& source, std::string_view table) const {
        return {source, fmt::format("LiveOpsData/data_liveops_{}_{}", FileStem, table)};
    }

    // Used in log messages only: "summer_pinball" and "outlets" give "summer pinball outlets".
    std::string Title(std::string_view rows) const {
        return fmt::format("{} {}", ReplaceAll(FileStem, "_", " "), rows);
    }

    // `ifBlank` covers just a missing or blank cell, by standing in for its text. The parser's own
    // fallback is Coin, whatever `ifBlank` is.
    Reward ReadRewardType(const TableRow& row, Reward ifBlank = Reward::Coin) const {
        return Cells::ParseEventEnumOr(row.Text("RewardType", EnumName(ifBlank)), fmt::format("{}RewardType", TypeStem),
                                       Reward::Coin);
    }

    // The threshold is the key, so of two milestones with the same threshold only the first in the
    // file is kept.
    KeyedTable<Milestone> LoadMilestones(const TableSource& source) const {
        return Open(source, "milestone").Keyed(Title("milestones"), &Milestone::Threshold, [&](const TableRow& row) {
            // Read before the row is built because the clamp on RewardAmount depends on the type.
            const Reward reward = ReadRewardType(row);
            return Milestone{
                .Threshold = row.IntAtLeast(1, "Threshold"),
                .RewardType = reward,
                .RewardIndex = row.Int("RewardIndex", GameItem::NoIndex),
                .RewardAmount = ClampRewardAmount(reward, row.Int("RewardAmount")),
            };
        });
    }

    KeyedTable<DailyMission> LoadDailyMissions(const TableSource& source) const {
        const auto parse = [&](const TableRow& row) {
            const int index = row.IntAtLeast(1, "MissionIndex");
            // Read without a lower bound, since any value below 1 is replaced further down:
            // mission 4 with SlotIndex 0 gets slot 4.
            const int slot = row.Int("SlotIndex");
            // Here a blank type means the event's own token, unlike in milestones and shop items,
            // where it means Coin.
            const Reward reward = ReadRewardType(row, Token);
            std::vector<int> steps = Cells::ParseIntList(row.Text("TargetAmountSteps"));
            // A step of 0 becomes 1, so 0, 5, 10 turns into 1, 5, 10. Other values stay as they
            // are, and the list is not sorted.
            std::ranges::replace(steps, 0, 1);
            return DailyMission{
                .MissionIndex = index,
                .SlotIndex = slot < 1 ? index : slot,
                .MissionType = Cells::ParseEventEnumOr(row.Text("MissionType", "Login"),
                                                       fmt::format("{}MissionType", TypeStem), Mission::Login),
                .TargetAmount = row.IntAtLeast(1, "TargetAmount", 1),
                .TargetAmountSteps = std::move(steps),
                .RewardType = reward,
                .RewardAmount = ClampRewardAmount(reward, row.Int("RewardAmount")),
                .DailyClaimLimit = row.IntAtLeast(0, "DailyClaimLimit"),
            };
        };
        return Open(source, "daily_mission").Keyed(Title("daily missions"), &DailyMission::MissionIndex, parse);
    }

    // The two events name the package column differently, so its header comes from PackageColumn.
    // The result lands in RequirePackage for both.
    KeyedTable<ShopItem> LoadShopItems(const TableSource& source) const {
        return Open(source, "shop").Keyed(Title("shop items"), &ShopItem::ShopItemIndex, [&](const TableRow& row) {
            const Reward reward = ReadRewardType(row);
            return ShopItem{
                .ShopItemIndex = row.IntAtLeast(1, "ShopItemIndex"),
                .RewardType = reward,
                .RewardIndex = row.Int("RewardIndex", GameItem::NoIndex),
                .RewardAmount = ClampRewardAmount(reward, row.Int("RewardAmount")),
                .CostSeasonToken = row.IntAtLeast(0, "CostSeasonToken"),
                .PurchaseLimit = row.IntAtLeast(0, "PurchaseLimit"),
                .RequirePackage = row.Bool(PackageColumn),
            };
        });
    }

    // Lower case with underscores, as it is pasted into the file names.
    std::string_view FileStem;
    // Prefix of the enum names given to the parser, such as "SummerPinballMissionType".
    std::string_view TypeStem;
    std::string_view PackageColumn;
    // The reward of a daily mission whose RewardType is blank.
    Reward Token;
};

// The values are matched to the fields by position. The first three are all string views, so
// swapping two of them would still compile. They view string literals, which live as long as the
// program.
constexpr SeasonalEvent<SummerPinballMissionType, SummerPinballRewardType> Pinball{
    "summer_pinball", "SummerPinball", "RequireBeachPackage", SummerPinballRewardType::BeachBall};
constexpr SeasonalEvent<SpookyCatTownMissionType, SpookyCatTownRewardType> Spooky{
    "spooky_cattown", "SpookyCatTown", "RequirePackage", SpookyCatTownRewardType::Basket};

// The required sum of the house spawn weights and of the exchange offer weights. Encounter weights
// are counted in permille and have a total of their own.
constexpr int WholePercent = 100;

// Returns the text of the first broken rule, or nothing if the config can be used. Later rules are
// not tried after a failure, so a config with two mistakes shows them one at a time.
std::optional<std::string> FindMistake(const SpookyCatTownConfigData& config) {
    constexpr int WholePermille = SpookyCatTownConfigData::EncounterWeightPermilleTotal;
    // The weights must add up exactly. The loader's defaults are 826 + 87 + 87 = 1000, so changing
    // one weight means adjusting another.
    if (config.EncounterWeightTotal() != WholePermille) {
        return fmt::format("만날 확률 가중치 합({})이 {}(퍼밀)이 아니다 — 집 {} / 나무 {} / 교환소 {}.",
                           config.EncounterWeightTotal(), WholePermille, config.EncounterWeightHouse,
                           config.EncounterWeightTree, config.EncounterWeightExchange);
    }
    // There must be at least one top slot and at least one that isn't. With 3 slots, 1 or 2 top
    // slots pass, while 0 and 3 fail.
    if (config.TopBoxSlotCount <= 0 || config.TopBoxSlotCount >= config.BoxSlotCount) {
        return fmt::format("0 < TopBoxSlotCount({}) < BoxSlotCount({}) 조건이 깨졌다.", config.TopBoxSlotCount,
                           config.BoxSlotCount);
    }
    // The loader reads this cost without a lower bound, so a 0 or a negative number in the file
    // arrives here unchanged and costs the event its config.
    if (config.ExchangeCostSeasonToken <= 0) {
        return fmt::format(
            "ExchangeCostSeasonToken({})은 양수여야 한다 — "
            "0이면 교환소가 공짜가 되어 게임 탭의 유일한 사탕 소모처가 사라진다.",
            config.ExchangeCostSeasonToken);
    }
    return std::nullopt;
}

std::optional<std::string> FindMistake(const SpookyCatTownExchangeOfferData& offer) {
    if (offer.OfferWeight < 1) {
        return fmt::format("OfferIndex({})의 OfferWeight({})는 양수여야 한다.", offer.OfferIndex, offer.OfferWeight);
    }
    // One weight is needed for each amount from AmountMin to AmountMax, both included: 2 to 5
    // takes four weights.
    if (std::ssize(offer.AmountWeights) != offer.AmountStepCount()) {
        return fmt::format("OfferIndex({})의 AmountWeights 길이({})가 AmountMax-AmountMin+1({})과 다르다.",
                           offer.OfferIndex, offer.AmountWeights.size(), offer.AmountStepCount());
    }
    // Has to come after the length check, because taking the maximum of an empty list is
    // undefined. One positive weight is enough: 0, 3, 0 passes and 0, 0, 0 fails.
    if (std::ranges::max(offer.AmountWeights) < 1) {
        return fmt::format("OfferIndex({})의 AmountWeights 합이 0이라 수량을 뽑을 수 없다.", offer.OfferIndex);
    }
    return std::nullopt;
}

// Logs what is wrong with the table as a whole and changes nothing in it. Unlike the config check,
// it goes on after a mistake, so one run shows them all.
void ReportMistakes(const KeyedTable<SpookyCatTownHouseData>& houses) {
    constexpr std::string_view Prefix = "[DataLoader] spooky cattown house";
    // Stops here so that an empty table gives one error instead of another for every tier and for
    // the sum.
    if (houses.empty()) {
        Log::Error("[DataLoader] data_liveops_spooky_cattown_house.csv에 집 단계 행이 없다.");
        return;
    }
    // The loop below doesn't look past the highest tier, so an extra row shows up only in this
    // count. The loop is needed too: tiers 1, 2, 3 and 5 have the right count, yet 4 is missing.
    if (houses.size() != HouseTierIds::Count) {
        Log::Error("{} 행이 {}개다(HouseTierIds.Count {}개와 같아야 한다).", Prefix, houses.size(),
                   HouseTierIds::Count);
    }
    // 64 bits wide, so that adding up large int weights from a faulty file cannot overflow.
    std::int64_t totalWeight = 0;
    for (int tier = HouseTierIds::Min; tier <= HouseTierIds::Max; ++tier) {
        const SpookyCatTownHouseData* house = houses.Find(tier);
        if (!house) {
            Log::Error("{} 단계 {} 행이 없다(1~4 연속이어야 한다).", Prefix, tier);
            continue;
        }
        // A missing tier adds nothing, so its absence will often cause a second error about the
        // sum.
        totalWeight += house->SpawnWeight;
        // Equal values are accepted; only a top box worth less than the base box is reported.
        if (house->TopBoxValue < house->BaseBoxValue) {
            Log::Error("{} 단계 {}의 대박 칸({})이 기본 칸({})보다 작다.", Prefix, tier, house->TopBoxValue,
                       house->BaseBoxValue);
        }
    }
    if (totalWeight != WholePercent) Log::Error("{}의 SpawnWeight 합이 {}이다(100이어야 한다).", Prefix, totalWeight);
}

void ReportMistakes(const KeyedTable<SpookyCatTownExchangeOfferData>& offers) {
    constexpr std::string_view File = "data_liveops_spooky_cattown_exchange.csv";
    if (offers.empty()) {
        Log::Error("[DataLoader] {}에 상품 행이 없다.", File);
        return;
    }
    std::int64_t totalWeight = 0;
    // An offer reports its first mistake only, but its weight counts towards the sum either way.
    for (const auto& [index, offer] : offers) {
        if (const auto mistake = FindMistake(offer)) Log::Error("[DataLoader] {} 검증 실패 — {}", File, *mistake);
        totalWeight += offer.OfferWeight;
    }
    if (totalWeight != WholePercent) {
        Log::Error("[DataLoader] spooky cattown exchange의 OfferWeight 합이 {}이다(100이어야 한다).", totalWeight);
    }
}

}  // namespace

KeyedTable<SummerPinballMilestoneData> LoadSummerPinballMilestones(const TableSource& source) {
    return Pinball.LoadMilestones(source);
}

KeyedTable<SummerPinballDailyMissionData> LoadSummerPinballDailyMissions(const TableSource& source) {
    return Pinball.LoadDailyMissions(source);
}

KeyedTable<SummerPinballShopItemData> LoadSummerPinballShopItems(const TableSource& source) {
    return Pinball.LoadShopItems(source);
}

KeyedTable<SummerPinballOutletData> LoadSummerPinballOutlets(const TableSource& source) {
    const auto parse = [](const TableRow& row) {
        return SummerPinballOutletData{
            .OutletIndex = row.IntAtLeast(0, "OutletIndex", -1),
            .SeasonTokenAmount = row.IntAtLeast(0, "SeasonTokenAmount"),
        };
    };
    // The last argument lowers the smallest accepted key to 0. With the default of 1, outlet 0
    // would be skipped with a warning.
    return Pinball.Open(source, "outlet")
        .Keyed(Pinball.Title("outlets"), &SummerPinballOutletData::OutletIndex, parse, 0);
}

KeyedTable<SpookyCatTownMilestoneData> LoadSpookyCatTownMilestones(const TableSource& source) {
    return Spooky.LoadMilestones(source);
}

KeyedTable<SpookyCatTownDailyMissionData> LoadSpookyCatTownDailyMissions(const TableSource& source) {
    return Spooky.LoadDailyMissions(source);
}

KeyedTable<SpookyCatTownShopItemData> LoadSpookyCatTownShopItems(const TableSource& source) {
    return Spooky.LoadShopItems(source);
}

// Gives nothing if the file is missing, has no rows or breaks a rule, each with an error in the
// log. Rows after the first are ignored.
std::optional<SpookyCatTownConfigData> LoadSpookyCatTownConfig(const TableSource& source) {
    const TableFile file = Spooky.Open(source, "config");
    const auto row = file.FirstRow();
    if (!row) return std::nullopt;
    // A blank cell takes the number given here. The slot and cost defaults satisfy the rules in
    // FindMistake, and new defaults should be checked against them too.
    const SpookyCatTownConfigData config{
        .MaxPassStreak = row->IntAtLeast(1, "MaxPassStreak", 3),
        .BoxSlotCount = row->Int("BoxSlotCount", 3),
        .TopBoxSlotCount = row->Int("TopBoxSlotCount", 1),
        .EncounterWeightHouse = row->IntAtLeast(0, "EncounterWeightHouse", 826),
        .EncounterWeightTree = row->IntAtLeast(0, "EncounterWeightTree", 87),
        .EncounterWeightExchange = row->IntAtLeast(0, "EncounterWeightExchange", 87),
        .AdSkipTreePityKnockCount = row->IntAtLeast(0, "AdSkipTreePityKnockCount", 40),
        .AdSkipTreeRewardAmount = row->IntAtLeast(0, "AdSkipTreeRewardAmount", 1),
        .ExchangeCostSeasonToken = row->Int("ExchangeCostSeasonToken", 200),
        .ProtagonistCatId = row->Int("ProtagonistCatId", 1000),
    };
    const auto mistake = FindMistake(config);
    if (!mistake) return config;
    Log::Error("[DataLoader] {} 검증 실패 — {}", file.FileName(), *mistake);
    return std::nullopt;
}

KeyedTable<SpookyCatTownHouseData> LoadSpookyCatTownHouses(const TableSource& source) {
    const TableFile file = Spooky.Open(source, "house");
    auto houses = file.Keyed(Spooky.Title("houses"), &SpookyCatTownHouseData::Tier, [](const TableRow& row) {
        return SpookyCatTownHouseData{
            .Tier = row.Int("Tier"),
            .SpawnWeight = row.IntAtLeast(0, "SpawnWeight"),
            .BaseBoxValue = row.IntAtLeast(0, "BaseBoxValue"),
            .TopBoxValue = row.IntAtLeast(0, "TopBoxValue"),
            .HouseArtIndex = row.IntAtLeast(0, "HouseArtIndex"),
            .Comment = row.Text("Comment"),
        };
    });
    // Runs on the finished table, when Keyed has already dropped duplicates and tiers below 1.
    // Such rows therefore appear here as missing tiers or a low count.
    ReportMistakes(houses);
    return houses;
}

OrderedMap<EncounterType, SpookyCatTownEncounterData> LoadSpookyCatTownEncounters(const TableSource& source) {
    // A blank EncounterType is read as House. If another row already has that key, Keyed skips the
    // later one as a duplicate.
    const auto parse = [](const TableRow& row) {
        return SpookyCatTownEncounterData{
            .EncounterType =
                Cells::ParseEventEnumOr(row.Text("EncounterType", "House"), "EncounterType", EncounterType::House),
            .RewardType = Spooky.ReadRewardType(row),
            .RewardAmount = row.IntAtLeast(0, "RewardAmount"),
            .CountsHouseIndex = row.Bool("CountsHouseIndex"),
            .CountsKnock = row.Bool("CountsKnock"),
        };
    };
    const TableFile file = Spooky.Open(source, "encounter");
    // Keyed compares the enum's numeric value with the lowest key, so 0 is passed to let in a
    // member whose value is 0.
    auto encounters = file.Keyed(Spooky.Title("encounters"), &SpookyCatTownEncounterData::EncounterType, parse, 0);
    // Keys are unique in the table, so a member that is left out or listed twice makes the count
    // fall short.
    if (const std::size_t expected = EnumValues<EncounterType>().size(); encounters.size() != expected) {
        Log::Error("[DataLoader] {}의 행이 {}개다(EncounterType 멤버 수 {}개와 같아야 한다).", file.FileName(),
                   encounters.size(), expected);
    }
    return encounters;
}

KeyedTable<SpookyCatTownExchangeOfferData> LoadSpookyCatTownExchangeOffers(const TableSource& source) {
    const auto parse = [](const TableRow& row) {
        // Read first because it is the lower bound for AmountMax: with a minimum of 3, AmountMax
        // is read with a floor of 3. This keeps the range from running backwards.
        const int least = row.IntAtLeast(0, "AmountMin");
        return SpookyCatTownExchangeOfferData{
            .OfferIndex = row.Int("OfferIndex"),
            .RewardType = Spooky.ReadRewardType(row),
            .RewardIndex = row.Int("RewardIndex", GameItem::NoIndex),
            .AmountMin = least,
            .AmountMax = row.IntAtLeast(least, "AmountMax"),
            .AmountWeights = Cells::ParseIntList(row.Text("AmountWeights")),
            .OfferWeight = row.IntAtLeast(0, "OfferWeight"),
            .Comment = row.Text("Comment"),
        };
    };
    const TableFile file = Spooky.Open(source, "exchange");
    auto offers = file.Keyed(Spooky.Title("exchange offers"), &SpookyCatTownExchangeOfferData::OfferIndex, parse);
    // Offers with mistakes stay in the table, so code that draws from it can't take the rules
    // above for granted.
    ReportMistakes(offers);
    return offers;
}

}  // namespace qm::GameDataLoader
