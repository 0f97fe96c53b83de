/*
 * Turns the text of a hand-made level into arrows, each a full list of cells. ParseArrows splits
 * the text into arrows and corners, and ExpandKeyPointsToPath fills in the cells between them.
 */
#include "data/gamedata/rows/LevelData.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

/// Far beyond any board. A slip of the keyboard must not become an arrow of two billion cells.
constexpr int MaxCoordinate = 1000;

std::optional<int> ParseCoordinate(std::string_view text) {
    const auto value = ParseInt(text);
    // Both limits are included: 1000 passes and 1001 gives nothing.
    return value && *value >= -MaxCoordinate && *value <= MaxCoordinate ? value : std::nullopt;
}

std::optional<Vec2Int> ParseKeyPoint(std::string_view token) {
    const auto parts = Split(token, ':');
    // Parts after the second are ignored, so "2:3:9" reads as 2, 3.
    if (parts.size() < 2) return std::nullopt;
    const auto x = ParseCoordinate(parts[0]);
    const auto y = ParseCoordinate(parts[1]);
    return x && y ? std::optional(Vec2Int{*x, *y}) : std::nullopt;
}

}  // namespace

std::vector<std::vector<Vec2Int>> LevelOverrideData::ParseArrows(std::string_view text) {
    std::vector<std::vector<Vec2Int>> arrows;
    for (const std::string& arrow : Split(text, '|')) {
        std::vector<Vec2Int> keyPoints;
        for (const std::string& token : Split(arrow, '>')) {
            if (const auto point = ParseKeyPoint(token)) keyPoints.push_back(*point);
        }
        // Counted after unreadable corners are skipped, since a single point has no direction.
        if (keyPoints.size() >= 2) arrows.push_back(ExpandKeyPointsToPath(keyPoints));
    }
    return arrows;
}

std::vector<Vec2Int> LevelOverrideData::ExpandKeyPointsToPath(std::span<const Vec2Int> keyPoints) {
    if (keyPoints.empty()) return {};
    std::vector<Vec2Int> path{keyPoints.front()};
    for (std::size_t i = 1; i < keyPoints.size(); ++i) {
        const Vec2Int from = keyPoints[i - 1];
        const Vec2Int delta = keyPoints[i] - from;
        const Vec2Int step{std::clamp(delta.x, -1, 1), std::clamp(delta.y, -1, 1)};
        const int count = std::max(std::abs(delta.x), std::abs(delta.y));
        // Starts at 1 because the previous leg already added the corner. "2:0>2:3>5:3" gives 1 + 3
        // + 3 = 7 cells, and a repeated corner, with a count of 0, adds none.
        for (int n = 1; n <= count; ++n) path.push_back(from + step * n);
    }
    return path;
}

}  // namespace qm
