/*
 * Loads the tables that describe levels: types, difficulties, masks and hand-made overrides. Most
 * loaders parse rows by column name, but the overrides are handed to LevelOverrideCache as
 * unparsed lines, and the difficulty groups are built from data already held by GameDataContainer.
 */
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/LevelOverrideCache.h"
#include "data/gamedata/loading/GameDataLoader.h"
#include "data/gamedata/loading/TableFile.h"
#include "data/gamedata/rows/LevelData.h"

namespace qm::GameDataLoader {

KeyedTable<LevelTypeData> LoadLevelTypes(const TableSource& source) {
    return TableFile(source, "data_level_type").Keyed("level types", &LevelTypeData::Index, [](const TableRow& row) {
        return LevelTypeData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .PrefabPath = row.Text("PrefabPath"),
        };
    });
}

KeyedTable<LevelDifficultyData> LoadLevelDifficulties(const TableSource& source) {
    const TableFile file(source, "data_level_difficulty");
    // Rows are keyed by the Difficulty column, not by Index. The lambda captures `file` only to
    // name it in the warning about a bad DifficultyType; such a row is kept as Normal.
    return file.Keyed("level difficulties", &LevelDifficultyData::Difficulty, [&](const TableRow& row) {
        const auto type = Cells::ParseEnumOrWarn<DifficultyType>(row.Text("DifficultyType", "Normal"), "DifficultyType",
                                                                 file.FileName());
        return LevelDifficultyData{
            .Index = row.Int("Index"),
            .Difficulty = row.Int("Difficulty"),
            .DifficultyType = type.value_or(DifficultyType::Normal),
            .MinArrowLength = row.Int("MinArrowLength", 2),
            .MaxArrowLength = row.Int("MaxArrowLength", 10),
            .AllowTurn = row.Flag("AllowTurn"),
            .TurnChance = row.Float("TurnChance", 0.25f),
            .MaxTurns = row.Int("MaxTurns", 2),
            .MinTurnSpacing = row.Int("MinTurnSpacing", 1),
            .PreferLowEdgeCandidate = row.Flag("PreferLowEdgeCandidate", true),
            .ReserveCenter = row.Flag("ReserveCenter"),
            .PreferMinArrowLength = row.Int("PreferMinArrowLength"),
            .MaxLife = row.Int("MaxLife", 3),
            .FewestArrows = row.Int("FewestArrows"),
            .MostArrows = row.Int("MostArrows"),
        };
    });
}

// The source goes unused: the rows come from GameDataContainer, so its level difficulties have to
// be obtainable when this runs. The rows are copied into the groups.
GroupedTable<LevelDifficultyData> GroupLevelDifficulties(const TableSource&) {
    GroupedTable<LevelDifficultyData> groups;
    for (const auto& [difficulty, row] : GameDataContainer::LevelDifficultiesByIndex())
        groups[difficulty].push_back(row);
    return groups;
}

KeyedTable<LevelMaskData> LoadLevelMasks(const TableSource& source) {
    return TableFile(source, "data_level_mask").Keyed("level masks", &LevelMaskData::Index, [](const TableRow& row) {
        return LevelMaskData{
            .Index = row.Int("Index"),
            .Comment = row.Text("Comment"),
            .Difficulty = row.Int("Difficulty"),
            .IconPath = row.Text("IconPath"),
            .CycleOrder = row.Int("CycleOrder"),
        };
    });
}

LevelOverrideCache LoadLevelOverrides(const TableSource& source) {
    const TableFile file(source, "data_level_override");
    // Without the table the cache is default-constructed, and the code below can count on having
    // text to split.
    if (!file.Require()) return {};
    std::vector<std::string> lines = Split(file.Text(), '\n');
    // The first line holds the column names and is not a level. With it gone, lines[0] is the
    // first data line.
    lines.erase(lines.begin());
    // The lines are moved, since the whole table is in them and they are not needed here
    // afterwards.
    return LevelOverrideCache(std::move(lines));
}

}  // namespace qm::GameDataLoader
