/*
 * Turns the tables about looking after cats into typed records. Tables with many rows go through
 * Keyed, which gets the key field and a lambda that builds one record from one row. Settings
 * tables go through FirstRow instead, and without a row their loaders return nullopt rather than a
 * record of defaults. The fallback for a column is written beside its name in the loader. The
 * loaders do not call one another and share no state here, so their order does not matter.
 */
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/CatCareData.h"

namespace qm::GameDataLoader {
namespace {

// Both ends count as valid: 0 for never and 100 for certain.
bool IsPercent(int value) {
    return value >= 0 && value <= 100;
}

// Only logs. The settings are taken by const reference and are neither clamped nor rejected, so a
// caller of LoadCatBusConfig gets the values as they stood in the table, even after an error.
void ReportMistakes(const CatBusConfigData& bus) {
    constexpr std::string_view Prefix = "[DataLoader] data_cat_bus_config.csv";
    if (bus.SeatCount < 1) Log::Error("{} SeatCount must be >= 1 (got {})", Prefix, bus.SeatCount);
    // The three chances share one message, which therefore does not tell which column is out of
    // range.
    if (!IsPercent(bus.MissingChancePercent) || !IsPercent(bus.PreferredFlowerChancePercent) ||
        !IsPercent(bus.MissingFlowerChancePercent)) {
        Log::Error("{} percent columns must be within 0~100", Prefix);
    }
    // Equal ends pass, as a range of a single amount. A minimum of 3 with a maximum of 2 is
    // reported.
    if (bus.ReturnFlowerMax < bus.ReturnFlowerMin) {
        Log::Error("{} ReturnFlowerMin({}) > ReturnFlowerMax({})", Prefix, bus.ReturnFlowerMin, bus.ReturnFlowerMax);
    }
    if (bus.MissingQueueCapacity < 1) {
        Log::Error("{} MissingQueueCapacity must be >= 1 (got {})", Prefix, bus.MissingQueueCapacity);
    }
    if (bus.PackageExtraSlotCount < 0) {
        Log::Error("{} PackageExtraSlotCount must be >= 0 (got {})", Prefix, bus.PackageExtraSlotCount);
    }
}

}  // namespace

KeyedTable<HappinessStateData> LoadHappinessStates(const TableSource& source) {
    const auto parse = [](const TableRow& row) {
        // Designated initialisers must follow the order in which the struct declares its fields,
        // so a new column has to go in at the matching place. The multipliers fall back to 1, the
        // factor that changes nothing.
        return HappinessStateData{
            .Index = row.Int("Index", -1),
            .Comment = row.Text("Comment"),
            .MaxValue = row.Int("MaxValue", -1),
            .IconPath = row.Text("IconPath"),
            .EntrySfxKey = row.Text("EntrySfxKey"),
            .IsUnhappy = row.Flag("IsUnhappy"),
            .ShowHungerMessage = row.Flag("ShowHungerMessage"),
            .BubbleIconPath = row.Text("BubbleIconPath"),
            .MoveWeightMul = row.Float("MoveWeightMul", 1),
            .RestWeightMul = row.Float("RestWeightMul", 1),
            .FeederBoostMul = row.Float("FeederBoostMul", 1),
            .InteractionStartMul = row.Float("InteractionStartMul", 1),
            .TargetingCadenceMul = row.Float("TargetingCadenceMul", 1),
            .MoveSpeedMul = row.Float("MoveSpeedMul", 1),
        };
    };
    // Gives Keyed an explicit last argument of 0, which the feeds and play actions leave at its
    // default.
    return TableFile(source, "data_happiness_state").Keyed("happiness states", &HappinessStateData::Index, parse, 0);
}

// The two enum columns have a fallback at two levels. The second argument of Text supplies a name
// where the row has none, which parses without a message. A name that is present but unknown makes
// ParseEnumOr log a warning and return the same member. FormulaDivisor falls back to 1, so that a
// column left out does not produce a divisor of zero.
KeyedTable<FeedData> LoadFeeds(const TableSource& source) {
    return TableFile(source, "data_feed").Keyed("feeds", &FeedData::Index, [](const TableRow& row) {
        return FeedData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .SourceType =
                Cells::ParseEnumOr(row.Text("SourceType", "Farming"), "FeedSourceType", FeedSourceType::Farming),
            .GainFormulaType = Cells::ParseEnumOr(row.Text("GainFormulaType", "TargetDiv"), "FeedGainFormulaType",
                                                  FeedGainFormulaType::TargetDiv),
            .FormulaTarget = row.Int("FormulaTarget"),
            .FormulaDivisor = row.Int("FormulaDivisor", 1),
            .FormulaMin = row.Int("FormulaMin"),
            .FlatAmount = row.Int("FlatAmount"),
            .AmountPerHarvest = row.Int("AmountPerHarvest"),
            .IconPath = row.Text("IconPath"),
            .WorldSpritePath = row.Text("WorldSpritePath"),
            .SortOrder = row.Int("SortOrder"),
            .ShopIndex = row.Int("ShopIndex"),
        };
    });
}

// Nullopt means that the table gave no row. A row that lacks some columns still yields a record,
// with the fallbacks below filling the gaps, so a caller can tell the two cases apart. The
// intervals are in seconds: 21600 is six hours and 3600 is one.
std::optional<FeedConfigData> LoadFeedConfig(const TableSource& source) {
    const auto row = TableFile(source, "data_feed_config").FirstRow();
    if (!row) return std::nullopt;
    return FeedConfigData{
        .SpawnIntervalSec = row->Int("SpawnIntervalSec", 21600),
        .SlotMaxRegisterCount = row->Int("SlotMaxRegisterCount", 100),
        .CatEatCooldownSec = row->Int("CatEatCooldownSec", 3600),
        .Slot2UnlockGemPrice = row->Int("Slot2UnlockGemPrice", 30),
        .Slot3UnlockGemPrice = row->Int("Slot3UnlockGemPrice", 60),
        .StrayFeedArrivalIntervalSec = row->Int("StrayFeedArrivalIntervalSec", 21600),
        .StrayFeedPoolSize = row->Int("StrayFeedPoolSize", 20),
    };
}

// Works like LoadFeedConfig, but mixes whole counts with fractional cells and seconds. The poll
// fallback of 0.25 seconds means four polls a second.
std::optional<CatPoopConfigData> LoadCatPoopConfig(const TableSource& source) {
    const auto row = TableFile(source, "data_cat_poop_config").FirstRow();
    if (!row) return std::nullopt;
    return CatPoopConfigData{
        .MaxPoopCount = row->Int("MaxPoopCount", 10),
        .CleanupHappinessGain = row->Int("CleanupHappinessGain", 5),
        .EffectRadiusCells = row->Float("EffectRadiusCells", 1.5f),
        .ExitMarginCells = row->Float("ExitMarginCells", 0.5f),
        .EmojiIntervalSec = row->Float("EmojiIntervalSec", 3),
        .ReactionPollIntervalSec = row->Float("ReactionPollIntervalSec", 0.25f),
    };
}

// The one settings loader here that checks what it read. The fallbacks pass all the checks
// themselves, so a message points to a value in the table.
std::optional<CatBusConfigData> LoadCatBusConfig(const TableSource& source) {
    const auto row = TableFile(source, "data_cat_bus_config").FirstRow();
    if (!row) return std::nullopt;
    const CatBusConfigData bus{
        .SeatCount = row->Int("SeatCount", 5),
        .TripDurationSec = row->Int("TripDurationSec", 9000),
        .MissingChancePercent = row->Int("MissingChancePercent", 50),
        .PreferredFlowerChancePercent = row->Int("PreferredFlowerChancePercent", 50),
        .ReturnFlowerMin = row->Int("ReturnFlowerMin", 1),
        .ReturnFlowerMax = row->Int("ReturnFlowerMax", 2),
        .MissingFlowerChancePercent = row->Int("MissingFlowerChancePercent", 50),
        .MissingFlowerAmount = row->Int("MissingFlowerAmount", 1),
        .MissingQueueCapacity = row->Int("MissingQueueCapacity", 20),
        .PackageExtraSlotCount = row->Int("PackageExtraSlotCount", 1),
    };
    // Runs on the finished record, since the flower check compares two columns and needs both
    // after their fallbacks are applied.
    ReportMistakes(bus);
    return bus;
}

// A row without a name is logged and yields nullopt instead of a record. The lambda spells out its
// return type because its two returns, nullopt and a record, would not deduce to one type.
// IntAtLeast and FloatAtLeast keep amounts, levels and parameters from being negative and GridSize
// from falling below 1.
KeyedTable<CatPlayActionData> LoadCatPlayActions(const TableSource& source) {
    const auto parse = [](const TableRow& row) -> std::optional<CatPlayActionData> {
        if (row.Text("Name").empty()) {
            Log::Warning("[DataLoader] CatPlayAction name is missing in data_cat_play_action.csv");
            return std::nullopt;
        }
        return CatPlayActionData{
            .Index = row.Int("Index"),
            .Name = row.Text("Name"),
            .IconPath = row.Text("IconPath"),
            .SuccessRewardAmount = row.IntAtLeast(0, "SuccessRewardAmount"),
            .LevelTypeIndex = row.Int("LevelTypeIndex"),
            .GridSize = row.IntAtLeast(1, "GridSize", 9),
            .IsGridHintActive = row.Flag("IsGridHintActive"),
            .RequiredLevel = row.IntAtLeast(0, "RequiredLevel"),
            .Param0 = row.FloatAtLeast(0, "Param0"),
            .Param1 = row.FloatAtLeast(0, "Param1"),
            .Param2 = row.FloatAtLeast(0, "Param2"),
        };
    };
    return TableFile(source, "data_cat_play_action").Keyed("cat play actions", &CatPlayActionData::Index, parse);
}

}  // namespace qm::GameDataLoader
