#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "data/gamedata/GameDataFwd.h"
#include "data/gamedata/loading/Cells.h"
#include "data/gamedata/loading/TableRow.h"

namespace qm {

/// The file of one table, and the three shapes that its rows can be read into. A `parse` function takes a
/// `TableRow` and gives the row, or an optional that is empty to leave it out.
class TableFile {
public:
    /// `name` is the file's path below the tables' folder, without its extension.
    TableFile(const TableSource& source, std::string_view name);

    /// "data_cat.csv"
    const std::string& FileName() const { return _fileName; }
    bool Exists() const { return _text.has_value(); }
    /// Whether the file exists; if not, says so as an error.
    bool Require() const;
    std::string_view Text() const;
    std::vector<TableRow> Rows() const;

    /// Rows by key. The first row with a key wins, and a key below `lowestKey` is refused.
    template <class Row, class Key, class Parse>
    OrderedMap<Key, Row> Keyed(std::string_view what, Key Row::* keyField, Parse parse, int lowestKey = 1) const {
        OrderedMap<Key, Row> table;
        if (!Exists()) {
            Log::Error("[DataLoader] {}.csv not found in Resources/", _resourcePath);
            return table;
        }
        for (const TableRow& cells : Rows()) {
            std::optional<Row> row = parse(cells);
            if (!row) continue;
            const Key key = *row.*keyField;
            if (static_cast<int>(key) < lowestKey) {
                Log::Warning("[DataLoader] {} ({}) has invalid key '{}'. Skipping entry.", what, _fileName, key);
            } else if (!table.TryAdd(key, std::move(*row))) {
                Log::Warning("[DataLoader] Duplicate key '{}' in {} ({}). Skipping entry.", key, what, _fileName);
            }
        }
        Log::Info("[DataLoader] Loaded {} {} ({})", table.size(), what, _fileName);
        return table;
    }

    /// Lists of the rows that share a key, in the order of the file.
    template <class Row, class Parse>
    GroupedTable<Row> Grouped(std::string_view what, int Row::* keyField, std::string_view groups, Parse parse) const {
        GroupedTable<Row> table;
        if (!Require()) return table;
        std::size_t count = 0;
        for (const TableRow& cells : Rows()) {
            std::optional<Row> row = parse(cells);
            if (!row) continue;
            table[*row.*keyField].push_back(std::move(*row));
            ++count;
        }
        Log::Info("[DataLoader] Loaded {} {} across {} {}", count, what, table.size(), groups);
        return table;
    }

    /// The row of a file that holds settings; none, with an error, if the file is missing or empty.
    std::optional<TableRow> FirstRow() const;

private:
    std::string _resourcePath;
    std::string _fileName;
    std::optional<std::string> _text;
};

/// The `lowestKey` of a table that takes every key.
inline constexpr int AnyKey = std::numeric_limits<int>::min();

template <class Row>
GroupedTable<Row> SortedBy(int Row::* field, GroupedTable<Row> table) {
    for (auto& [key, rows] : table) std::ranges::stable_sort(rows, {}, field);
    return table;
}

}  // namespace qm
