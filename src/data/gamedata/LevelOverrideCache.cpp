/*
 * Keeps level overrides as raw CSV lines sorted by level and parses a line only when `Find` first
 * asks for it. The constructor reads just the level number from each line. Lookups then use a
 * binary search, and a successful parse is stored beside its text.
 */
#include "data/gamedata/LevelOverrideCache.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/text/Parse.h"
#include "core/text/Strings.h"
#include "data/gamedata/loading/Cells.h"

namespace qm {
namespace {

// Gives 0 when there is no comma or no number before it, which makes the constructor drop a
// heading row.
int LevelOfLine(std::string_view line) {
    const std::size_t comma = line.find(',');
    return comma == std::string_view::npos ? 0 : ParseInt(line.substr(0, comma)).value_or(0);
}

std::optional<LevelOverrideData> ParseLine(std::string_view line) {
    enum Field { Level, Difficulty, MaxLife, MaskIndex, ReserveCenter, Arrows, FieldCount };
    const auto fields = Split(line, ',', {.Trim = true});
    // Too few columns make the line unreadable; columns past the sixth are ignored.
    if (fields.size() < FieldCount) return std::nullopt;

    // An empty cell is replaced first, so it counts as Normal without being parsed as an unknown
    // name.
    const auto difficulty = Cells::ParseEnumOrWarn<DifficultyType>(
        fields[Difficulty].empty() ? "Normal" : fields[Difficulty], "DifficultyType", "data_level_override.csv");
    return LevelOverrideData{
        .Level = ParseInt(fields[Level]).value_or(0),
        .DifficultyType = difficulty.value_or(DifficultyType::Normal),
        .MaxLife = ParseInt(fields[MaxLife]).value_or(3),
        .MaskIndex = ParseInt(fields[MaskIndex]).value_or(LevelOverrideData::NoMask),
        .ReserveCenter = ParseInt(fields[ReserveCenter]).value_or(0) > 0,
        .Arrows = LevelOverrideData::ParseArrows(fields[Arrows]),
    };
}

}  // namespace

LevelOverrideCache::LevelOverrideCache(std::vector<std::string> rawLines) {
    for (std::string& text : rawLines) {
        if (const int level = LevelOfLine(text); level > 0) _lines.push_back({level, std::move(text), std::nullopt});
    }
    // `FindLine` needs this order for its binary search and `MaxLevel` for its last element. Being
    // stable, it lets the earlier of two lines for one level win.
    std::ranges::stable_sort(_lines, {}, &Line::Level);
}

const LevelOverrideData* LevelOverrideCache::Find(int level) const {
    const Line* line = FindLine(level);
    if (!line) return nullptr;
    // Writes to a mutable member despite the const method. A failed parse stores nothing, so that
    // line is parsed again on the next call.
    if (!line->Parsed) line->Parsed = ParseLine(line->Text);
    return line->Parsed ? &*line->Parsed : nullptr;
}

const LevelOverrideCache::Line* LevelOverrideCache::FindLine(int level) const {
    const auto line = std::ranges::lower_bound(_lines, level, {}, &Line::Level);
    return line != _lines.end() && line->Level == level ? &*line : nullptr;
}

}  // namespace qm
