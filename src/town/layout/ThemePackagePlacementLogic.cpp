/*
 * Turns a theme's member rows into a blueprint measured from its lowest corner, and finds cells
 * where that blueprint can stand. BuildAnchorCandidates puts cells in the order in which
 * SearchAnchors should try them, and SearchAnchors asks the caller's predicates about each cell
 * that the members would cover. The other way out is to queue the members as single rewards, which
 * needs the rows but no blueprint. Nothing is kept between calls, and the overloads without rows
 * fetch them from the game data.
 */
#include "town/layout/ThemePackagePlacementLogic.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/types/PaintColorRef.h"

namespace qm {

Vec3Int ThemePackageBlueprint::GetMemberOrigin(int memberIndex, Vec3Int anchorCell) const {
    // The anchor's z is dropped. An index outside the members throws.
    return {Vec2Int(anchorCell) + Members.at(memberIndex).LocalOrigin, 0};
}

// Cells come member by member and are not deduplicated, so members that overlap would list a cell
// twice.
std::vector<LayerCell> ThemePackageBlueprint::GetOccupiedCells(Vec3Int anchorCell) const {
    std::vector<LayerCell> cells;
    for (const ThemePackageMember& member : Members) {
        ForEachFootprintCell(anchorCell + Vec3Int(member.LocalOrigin, 0), member.Footprint,
                             [&](Vec3Int cell) { cells.push_back({member.Layer, cell}); });
    }
    return cells;
}

namespace ThemePackagePlacementLogic {

std::optional<TileObjectShape> ResolveShapeFromGameData(int tileObjectId) {
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    if (!data) return std::nullopt;
    // The footprint is as the data gives it; TryBuildBlueprint applies the flip, which belongs to
    // the row and not to the object.
    return TileObjectShape{data->Layer, {data->FootprintX, data->FootprintY}};
}

std::optional<ThemePackageBlueprint> TryBuildBlueprint(int themeIndex) {
    return TryBuildBlueprint(themeIndex, GameDataContainer::GetThemeMembers(themeIndex), ResolveShapeFromGameData);
}

std::optional<ThemePackageBlueprint> TryBuildBlueprint(int themeIndex, MemberRows rows,
                                                       const TileObjectShapeResolver& shapeResolver) {
    // Without rows the corner below would stay at the largest int.
    if (rows.empty()) {
        Log::Error("[ThemePackagePlacementLogic] 테마 {0}에 구성 행이 없습니다 (data_tile_object_theme_member.csv).",
                   themeIndex);
        return std::nullopt;
    }
    Vec2Int corner(std::numeric_limits<int>::max());
    // The minimum is taken for each axis alone, so the corner need not be any member's cell. Rows
    // at (3, 5) and (6, 4) give the corner (3, 4) and the origins (0, 1) and (3, 0).
    for (const auto& row : rows) corner = glm::min(corner, Vec2Int(row.GridX, row.GridY));

    ThemePackageBlueprint blueprint{themeIndex};
    for (const auto& row : rows) {
        const auto shape = shapeResolver(row.TileObjectId);
        if (!shape) {
            Log::Error("[ThemePackagePlacementLogic] 구성 시설 데이터를 찾지 못했습니다. Theme={0}, TileObjectId={1}",
                       themeIndex, row.TileObjectId);
            // One unresolved member drops the whole blueprint, so an arrangement is never built
            // with gaps.
            return std::nullopt;
        }
        const Vec2Int origin = Vec2Int(row.GridX, row.GridY) - corner;
        const Vec2Int footprint =
            TileObjectFootprintUtils::GetFootprintSize(shape->RawFootprint.x, shape->RawFootprint.y, row.IsFlipped);
        blueprint.Members.push_back({row.TileObjectId, origin, footprint, row.IsFlipped, shape->Layer});
        // Origin plus footprint is the first cell past the member: an origin of (3, 0) with a 2 by
        // 1 footprint needs a width of 5.
        blueprint.Size = glm::max(blueprint.Size, origin + footprint);
    }
    return blueprint;
}

bool IsAnchorPlaceable(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell,
                       const LayerCellPredicate& predicate) {
    // An empty predicate refuses every anchor. Otherwise the test stops at the first cell refused,
    // and each cell is asked about on its member's own layer.
    return predicate && std::ranges::all_of(blueprint.Members, [&](const ThemePackageMember& member) {
               return AllFootprintCells(anchorCell + Vec3Int(member.LocalOrigin, 0), member.Footprint,
                                        [&](Vec3Int cell) { return predicate(member.Layer, cell); });
           });
}

int ChebyshevDistance(Vec3Int a, Vec3Int b) {
    // The larger of the two axis differences, so cells at equal distance form a square ring: (0,
    // 0) and (3, -5) are 5 apart.
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

std::vector<Vec3Int> BuildAnchorCandidates(const CellBounds& bounds, Vec3Int centerCell) {
    std::vector<Vec3Int> cells;
    for (int x = bounds.Min.x; x < bounds.Max.x; ++x) {
        for (int y = bounds.Min.y; y < bounds.Max.y; ++y) cells.emplace_back(x, y, 0);
    }
    // The stable sort keeps the x, then y order within a ring, which makes the search repeatable.
    // Around (0, 0) the first cells are (0, 0), (-1, -1), (-1, 0).
    std::ranges::stable_sort(cells, {}, [&](const Vec3Int& cell) { return ChebyshevDistance(cell, centerCell); });
    return cells;
}

ThemePackageAnchorSearchResult SearchAnchors(const ThemePackageBlueprint& blueprint,
                                             std::span<const Vec3Int> orderedCandidates,
                                             const LayerCellPredicate& livePredicate,
                                             const LayerCellPredicate& clearedPredicate) {
    std::optional<Vec3Int> cleared;
    for (const Vec3Int anchor : orderedCandidates) {
        // An anchor that fails even with the movable objects gone is not tested live, so a live
        // anchor has always passed the cleared test too.
        if (clearedPredicate && !IsAnchorPlaceable(blueprint, anchor, clearedPredicate)) continue;
        // Only the first cleared anchor is kept while the search goes on for a live one. If A
        // passes only the cleared test and a later B passes both, the result is B as live and A as
        // cleared.
        if (!cleared) cleared = anchor;
        if (IsAnchorPlaceable(blueprint, anchor, livePredicate)) return {anchor, cleared};
    }
    return {std::nullopt, cleared};
}

Vec3Int ClampAnchorToBounds(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell, const CellBounds& bounds) {
    const Vec2Int lowest(bounds.Min);
    // Max is exclusive: with bounds from 0 to 10 and a size of 4, the highest anchor is 6. If the
    // blueprint is larger than the bounds, the upper limit is raised to the lowest cell, so the
    // range stays valid and the overhang falls on the far side.
    return {glm::clamp(Vec2Int(anchorCell), lowest, glm::max(Vec2Int(bounds.Max) - blueprint.Size, lowest)), 0};
}

bool TryExpandPendingToMemberRewards(PlayerSaveData& playerData, int themeIndex) {
    return TryExpandPendingToMemberRewards(playerData, themeIndex, GameDataContainer::GetThemeMembers(themeIndex));
}

bool TryExpandPendingToMemberRewards(PlayerSaveData& playerData, int themeIndex, MemberRows rows) {
    if (themeIndex <= 0) return false;
    if (rows.empty()) {
        Log::Error(
            "[ThemePackagePlacementLogic] 테마 {0}에 구성 행이 없어 개별 펜딩으로 전개할 수 없습니다 "
            "(data_tile_object_theme_member.csv).",
            themeIndex);
        return false;
    }
    bool hasAdded = false;
    // Each row queues one object, so an object listed twice is queued twice. Rows without a
    // positive id are passed over, and if no row is left the result is false and the save is not
    // marked dirty.
    for (const auto& row : rows) {
        if (row.TileObjectId <= 0) continue;
        playerData.PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, row.TileObjectId,
                                                           PaintPaletteIds::Original);
        hasAdded = true;
    }
    if (hasAdded) playerData.MarkDirty();
    return hasAdded;
}

}  // namespace ThemePackagePlacementLogic
}  // namespace qm
