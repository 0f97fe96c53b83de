/*
 * Fetches a table's text once, on construction, and parses it anew on each call for rows.
 */
#include "data/gamedata/loading/TableFile.h"

#include "data/gamedata/loading/GameDataLoader.h"
#include "framework/utils/CSVReader.h"

namespace qm {

// The members are initialized in the order of their declaration, and the file name and the text
// both need the path, so it must stay declared first.
TableFile::TableFile(const TableSource& source, std::string_view name)
    : _resourcePath(GameDataLoader::BuildPath(name)),
      _fileName(_resourcePath.substr(_resourcePath.rfind('/') + 1) + ".csv"),
      _text(source(_resourcePath)) {}

bool TableFile::Require() const {
    if (!Exists()) Log::Error("[DataLoader] {} not found in Resources/", _fileName);
    return Exists();
}

// The view points into this object's own text and must not outlive it. A missing file gives an
// empty view.
std::string_view TableFile::Text() const {
    // Spreadsheets write one, and it would hide the first column.
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (!_text) return {};
    return std::string_view(*_text).substr(_text->starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0);
}

std::vector<TableRow> TableFile::Rows() const {
    std::vector<TableRow> rows;
    for (CsvRow& cells : CSVReader::Read(Text())) rows.emplace_back(std::move(cells));
    return rows;
}

std::optional<TableRow> TableFile::FirstRow() const {
    if (!Require()) return std::nullopt;
    std::vector<TableRow> rows = Rows();
    if (!rows.empty()) return std::move(rows.front());
    Log::Error("[DataLoader] {} has no rows", _fileName);
    return std::nullopt;
}

}  // namespace qm
