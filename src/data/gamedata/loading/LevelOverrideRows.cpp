/*
 * Reads the level override table in two forms, as parsed rows keyed by level and as raw rows.
 * ParseLevelOverrideRow takes its level from GetLevelFromRawRow, so both forms agree on a row's
 * level.
 */
#include "data/gamedata/loading/LevelOverrideRows.h"

#include "data/gamedata/loading/TableFile.h"

namespace qm::GameDataLoader {
namespace {

constexpr std::string_view TableName = "data_level_override";

}  // namespace

KeyedTable<LevelOverrideData> LoadLevelOverrideTable(const TableSource& source) {
    return TableFile(source, TableName).Keyed("level overrides", &LevelOverrideData::Level, ParseLevelOverrideRow);
}

std::vector<TableRow> LoadLevelOverrideRawRows(const TableSource& source) {
    const TableFile file(source, TableName);
    // When the table is not there, the caller gets an empty list, the same as for a table with no
    // rows.
    return file.Require() ? file.Rows() : std::vector<TableRow>();
}

int GetLevelFromRawRow(const TableRow& row) {
    return row.Int("Level");
}

LevelOverrideData ParseLevelOverrideRow(const TableRow& row) {
    // Normal covers two cases: it stands in for a missing cell here, and value_or below supplies
    // it for a name that does not parse. The row is kept in both.
    const auto difficulty = Cells::ParseEnumOrWarn<DifficultyType>(row.Text("DifficultyType", "Normal"),
                                                                   "DifficultyType", "data_level_override.csv");
    return {
        .Level = GetLevelFromRawRow(row),
        .DifficultyType = difficulty.value_or(DifficultyType::Normal),
        .MaxLife = row.Int("MaxLife", 3),
        .MaskIndex = row.Int("MaskIndex", LevelOverrideData::NoMask),
        .ReserveCenter = row.Flag("ReserveCenter"),
        .Arrows = LevelOverrideData::ParseArrows(row.Text("Arrows")),
    };
}

}  // namespace qm::GameDataLoader
