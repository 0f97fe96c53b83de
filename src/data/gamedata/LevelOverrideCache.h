#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/rows/LevelData.h"

namespace qm {

/// The hand-made levels, kept as lines of text until each is first played.
class LevelOverrideCache {
public:
    LevelOverrideCache() = default;
    explicit LevelOverrideCache(std::vector<std::string> rawLines);

    /// Whether the level has a line, readable or not.
    bool ContainsKey(int level) const { return FindLine(level) != nullptr; }
    /// Null for a level with no line or an unreadable one.
    const LevelOverrideData* Find(int level) const;

    std::size_t RawCount() const { return _lines.size(); }
    int MaxLevel() const { return _lines.empty() ? 0 : _lines.back().Level; }

private:
    struct Line {
        int Level = 0;
        std::string Text;
        mutable std::optional<LevelOverrideData> Parsed;
    };

    const Line* FindLine(int level) const;

    std::vector<Line> _lines;  ///< By rising level.
};

}  // namespace qm
