#pragma once

#include <vector>

#include "data/gamedata/GameDataFwd.h"
#include "data/gamedata/loading/TableRow.h"
#include "data/gamedata/rows/LevelData.h"

/// The hand-made levels read like any other table: all at once, and by the names of the columns. The game itself
/// reads them one at a time, through `LevelOverrideCache`.
namespace qm::GameDataLoader {

KeyedTable<LevelOverrideData> LoadLevelOverrideTable(const TableSource& source);
std::vector<TableRow> LoadLevelOverrideRawRows(const TableSource& source);

int GetLevelFromRawRow(const TableRow& row);
LevelOverrideData ParseLevelOverrideRow(const TableRow& row);

}  // namespace qm::GameDataLoader
