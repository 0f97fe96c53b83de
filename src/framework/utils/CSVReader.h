#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

/// A cell: a number wherever its text reads as one.
using CsvValue = std::variant<int, float, std::string>;

/// One line of a table, addressed by the cells of the header.
class CsvRow {
public:
    using Header = std::shared_ptr<const std::vector<std::string>>;

    /// There are no more cells than the header has columns.
    CsvRow(Header header, std::vector<CsvValue> cells) : _header(std::move(header)), _cells(std::move(cells)) {}

    /// Null when the header has no such column or this line ends before it. Of two equal columns, the later counts.
    const CsvValue* Find(std::string_view column) const;
    std::size_t CellCount() const { return _cells.size(); }

private:
    Header _header;
    std::vector<CsvValue> _cells;
};

namespace CSVReader {

/// Reads a table whose first line names its columns, in time linear in its length.
///
/// Quotes keep a cell's commas but not its line breaks; those at its ends are dropped, and so is every backslash.
/// A line whose first cell is empty is skipped. A comma inside a number groups its digits: "1,2" is twelve.
std::vector<CsvRow> Read(std::string_view text);

}  // namespace CSVReader
}  // namespace qm
