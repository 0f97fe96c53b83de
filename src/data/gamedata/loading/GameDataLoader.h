#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/gamedata/GameDataFwd.h"

/// One function a table, each turning its file into rows. Bad rows are reported and left out; bad cells take
/// their column's default.
namespace qm::GameDataLoader {

inline constexpr std::string_view ResourceRoot = "Gameplay/GameData";

inline std::string BuildPath(std::string_view fileName) {
    return std::string(ResourceRoot) + '/' + std::string(fileName);
}

#define QM_TABLE(Name, Loader, ...) __VA_ARGS__ Loader(const TableSource& source);
#define QM_SINGLE_ROW(Name, Loader, Row) std::optional<Row> Loader(const TableSource& source);
#include "data/gamedata/GameTables.inc"

/// Reports each period that starts while the shop of its event's previous period is open, since entering the new
/// one would throw away the tokens left for that shop.
bool ValidateLiveOpsEventPeriodSchedule(const KeyedTable<LiveOpsEventPeriodData>& periods);

}  // namespace qm::GameDataLoader
