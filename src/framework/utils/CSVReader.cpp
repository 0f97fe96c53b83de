#include "framework/utils/CSVReader.h"

#include <algorithm>
#include <optional>

#include "core/text/Parse.h"

namespace qm {
namespace {

/// Takes the first line off the text. The two halves of a CR LF or LF CR pair only make an empty line, which is
/// skipped.
std::string_view TakeLine(std::string_view& text) {
    const auto end = std::ranges::find_if(text, [](char c) { return c == '\n' || c == '\r'; });
    const std::string_view line(text.begin(), end);
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    return line;
}

/// Splits at each comma that has an even number of quotes after it.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    auto quotesAhead = std::ranges::count(line, '"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') --quotesAhead;
        if (line[i] != ',' || quotesAhead % 2 != 0) continue;
        cells.push_back(line.substr(start, i - start));
        start = i + 1;
    }
    cells.push_back(line.substr(start));
}

/// Commas may stand anywhere after the first digit of the whole part.
std::optional<float> ParseGroupedFloat(std::string_view text) {
    const std::size_t firstComma = text.find(',');
    if (firstComma == std::string_view::npos) return ParseFloat(text);
    if (firstComma < text.find_first_of("0123456789") || text.rfind(',') > text.find_first_of(".eE")) return {};

    std::string digits(text);
    std::erase(digits, ',');
    return ParseFloat(digits);
}

CsvValue ReadCell(std::string_view cell) {
    while (cell.starts_with('"')) cell.remove_prefix(1);
    while (cell.ends_with('"')) cell.remove_suffix(1);
    std::string text(cell);
    std::erase(text, '\\');

    if (const auto integer = ParseInt(text)) return *integer;
    if (const auto real = ParseGroupedFloat(text)) return *real;
    return text;
}

}  // namespace

const CsvValue* CsvRow::Find(std::string_view column) const {
    for (std::size_t i = _cells.size(); i-- > 0;) {
        if ((*_header)[i] == column) return &_cells[i];
    }
    return nullptr;
}

std::vector<CsvRow> CSVReader::Read(std::string_view text) {
    std::vector<std::string_view> cells;
    SplitCells(TakeLine(text), cells);
    const auto header = std::make_shared<const std::vector<std::string>>(cells.begin(), cells.end());

    std::vector<CsvRow> rows;
    while (!text.empty()) {
        SplitCells(TakeLine(text), cells);
        if (cells.front().empty()) continue;

        std::vector<CsvValue> values(std::min(cells.size(), header->size()));
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = ReadCell(cells[i]);
        rows.emplace_back(header, std::move(values));
    }
    return rows;
}

}  // namespace qm
