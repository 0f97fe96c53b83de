/*
 * Reads the tile object CSV tables into typed tables: the objects, their levels, and how stats and
 * layers are shown. The readers in the unnamed namespace turn one row into one record, or into
 * nothing when the row has to be left out. The load functions choose the file and the key and make
 * the checks that need more than one row. Levels are checked against GameDataContainer, so the
 * objects must be in it before the levels load, or each group is reported as pointing to a missing
 * object. Bad data is logged, and loading goes on with the rest.
 */
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm::GameDataLoader {
namespace {

// The three enum columns decide whether the object is kept. A blank cell takes the default, so a
// blank Type becomes Purchase, but a word that does not parse drops the whole row.
std::optional<TileObjectData> ReadTileObject(const TableRow& row) {
    constexpr std::string_view File = "data_tile_object.csv";
    const auto type = Cells::ParseEnumOrWarn<TileObjectType>(row.Text("Type", "Purchase"), "TileObjectType", File);
    if (!type) return std::nullopt;
    const auto animation = Cells::ParseEnumOrWarn<TileObjectAnimationType>(row.Text("AnimationType", "Sprite"),
                                                                           "TileObjectAnimationType", File);
    if (!animation) return std::nullopt;
    // Read ahead of the layer because the layer's error message names the object by its index.
    const int index = row.Int("Index");
    const auto layer = Cells::ParseEnumOrError<TileObjectLayer>(row.Text("LayerType", "Object"), "TileObjectLayer",
                                                                fmt::format("{} (Index={})", File, index));
    if (!layer) return std::nullopt;

    // Defaults stand in for blank cells, while the AtLeast minimums also raise values that were
    // filled in: a blank InteractionDurationSec gives 3, and a 0 gives 0.1. IsMovable is true when
    // blank, so an object is fixed only by an explicit 0 or less.
    return TileObjectData{
        .Index = index,
        .Type = *type,
        .AnimationType = *animation,
        .Comment = row.Text("Comment"),
        .FootprintX = row.Int("FootprintX", 1),
        .FootprintY = row.Int("FootprintY", 1),
        .InteractionDurationSec = row.FloatAtLeast(0.1f, "InteractionDurationSec", 3),
        .PrefabPath = row.Text("PrefabPath"),
        .Offset = {row.Float("OffsetX"), row.Float("OffsetY")},
        .SpriteAnimationList = Cells::SplitListTokens(row.Text("SpriteAnimationList")),
        .IconPath = row.Text("IconPath"),
        .PreviewCameraOrthoSize = row.FloatAtLeast(1, "PreviewCameraOrthoSize", 5),
        .HappinessOnMount = row.Int("HappinessOnMount", 3),
        .Layer = *layer,
        .IsPaintable = row.Flag("IsPaintable"),
        .AcquisitionPaths = Cells::ParseAcquisitionPaths(row.Text("AcquisitionPath"), File, index),
        .IsMovable = row.Flag("IsMovable", true),
    };
}

std::optional<TileObjectLevelData> ReadLevel(const TableRow& row) {
    const int object = row.Int("TileObjectId");
    // Object ids start at 1. A blank id reads as 0, so the row is left out here without a message.
    if (object < 1) return std::nullopt;
    return TileObjectLevelData{
        .TileObjectId = object,
        .Level = row.Int("Level"),
        .HappinessGain = row.Int("HappinessGain"),
        .Score = row.Int("Score"),
        .UpgradeTimeSec = row.Int("UpgradeTimeSec"),
        .UpgradeCost = {Cells::ParseRewardType(row.Text("UpgradeCostType", "Coin")), row.Int("UpgradeCostAmount"),
                        row.Int("UpgradeCostIndex", GameItem::NoIndex)},
        .ResellPrice = row.Int("ResellPrice"),
    };
}

// Only logs; the levels stay in the table whatever is found. They must come in ascending order of
// Level.
void ReportMistakes(int object, const std::vector<TileObjectLevelData>& levels) {
    constexpr std::string_view Prefix = "[DataLoader] data_tile_object_level.csv: TileObjectId";
    if (!GameDataContainer::TileObjectsByIndex().Contains(object)) {
        Log::Error("{} {}가 data_tile_object.csv에 존재하지 않습니다(FK 위반).", Prefix, object);
    }
    int expected = 1;
    for (const TileObjectLevelData& level : levels) {
        if (level.Level != expected) {
            Log::Error("{} {}의 Level이 1부터 연속이 아닙니다(기대 {}, 실제 {}).", Prefix, object, expected,
                       level.Level);
            // One gap puts all later levels out of step, so only the first is reported. Levels 1,
            // 2, 4 log "expected 3, actual 4" and stop; a repeated level, as in 1, 2, 2, stops the
            // same way.
            return;
        }
        ++expected;
    }
}

}  // namespace

KeyedTable<TileObjectData> LoadTileObjects(const TableSource& source) {
    return TableFile(source, "data_tile_object").Keyed("tile objects", &TileObjectData::Index, ReadTileObject);
}

GroupedTable<TileObjectLevelData> LoadTileObjectLevels(const TableSource& source) {
    const TableFile file(source, "data_tile_object_level");
    // The sort has to come before the check below, which counts up from 1 and would report rows
    // that are merely out of order in the file.
    auto table =
        SortedBy(&TileObjectLevelData::Level,
                 file.Grouped("tile object levels", &TileObjectLevelData::TileObjectId, "tile objects", ReadLevel));
    for (const auto& [object, levels] : table) ReportMistakes(object, levels);
    return table;
}

OrderedMap<TileObjectStatType, TileObjectStatData> LoadTileObjectStats(const TableSource& source) {
    const TableFile file(source, "data_tile_object_stat");
    OrderedMap<TileObjectStatType, TileObjectStatData> stats;
    // Without the file the result is an empty table, and the summary line is not logged.
    if (!file.Require()) return stats;

    for (const TableRow& row : file.Rows()) {
        if (const auto type = Cells::ParseEnum<TileObjectStatType>(row.Text("StatType"))) {
            stats.Set(*type, {.StatType = *type, .IconPath = row.Text("IconPath"), .LabelKey = row.Text("LabelKey")});
        } else {
            Log::Warning("[DataLoader] {}: 알 수 없는 StatType '{}'", file.FileName(), row.Text("StatType"));
        }
    }
    Log::Info("[DataLoader] Loaded {} tile object stats", stats.size());
    return stats;
}

OrderedMap<TileObjectLayer, TileObjectLayerData> LoadTileObjectLayers(const TableSource& source) {
    const TableFile file(source, "data_tile_object_layer");
    OrderedMap<TileObjectLayer, TileObjectLayerData> layers;
    if (!file.Require()) return layers;

    for (const TableRow& row : file.Rows()) {
        if (const auto layer = Cells::ParseEnum<TileObjectLayer>(row.Text("LayerType"))) {
            layers.Set(*layer, {.LayerType = *layer, .IconPath = row.Text("IconPath")});
        } else {
            Log::Error("[DataLoader] {}: 알 수 없는 LayerType '{}'", file.FileName(), row.Text("LayerType"));
        }
    }
    // Each layer of the enum needs a row, which can only be judged once all rows are read. A
    // misspelt LayerType can therefore log twice: once for its row, and once for the layer left
    // without one. The table is still returned with that layer absent.
    for (const TileObjectLayer layer : EnumValues<TileObjectLayer>()) {
        if (!layers.Contains(layer))
            Log::Error("[DataLoader] {}: TileObjectLayer.{} 행이 없습니다.", file.FileName(), layer);
    }
    Log::Info("[DataLoader] Loaded {} tile object layers", layers.size());
    return layers;
}

}  // namespace qm::GameDataLoader
