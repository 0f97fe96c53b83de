#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/tilemap/Grid.h"
#include "town/layout/Footprint.h"

namespace qm {

class PlayerSaveData;
struct TileObjectThemeMemberData;

struct ThemePackageMember {
    int TileObjectId = 0;
    /// From the anchor; never negative.
    Vec2Int LocalOrigin;
    Vec2Int Footprint;
    bool IsFlipped = false;
    TileObjectLayer Layer = TileObjectLayer::Object;
};

/// A theme's objects as one arrangement, which is placed by its lowest corner, the anchor.
struct ThemePackageBlueprint {
    Vec3Int GetMemberOrigin(int memberIndex, Vec3Int anchorCell) const;
    std::vector<LayerCell> GetOccupiedCells(Vec3Int anchorCell) const;

    int ThemeIndex = 0;
    Vec2Int Size;
    std::vector<ThemePackageMember> Members;
};

struct ThemePackageAnchorSearchResult {
    /// Where placing begins. It is valid at once when there is a live anchor.
    std::optional<Vec3Int> TryGetStartAnchor() const { return LiveAnchor ? LiveAnchor : ClearedAnchor; }

    /// The first anchor at which the arrangement fits now.
    std::optional<Vec3Int> LiveAnchor;
    /// The first at which it would fit once the movable objects had made way.
    std::optional<Vec3Int> ClearedAnchor;
};

/// The geometry of installing a theme. It learns about the town only through the tests that it is given.
namespace ThemePackagePlacementLogic {

struct TileObjectShape {
    TileObjectLayer Layer = TileObjectLayer::Object;
    Vec2Int RawFootprint;
};
using TileObjectShapeResolver = std::function<std::optional<TileObjectShape>(int tileObjectId)>;
using MemberRows = std::span<const TileObjectThemeMemberData>;

std::optional<TileObjectShape> ResolveShapeFromGameData(int tileObjectId);
/// None, with a logged error, unless there are rows and every one resolves.
std::optional<ThemePackageBlueprint> TryBuildBlueprint(int themeIndex);
std::optional<ThemePackageBlueprint> TryBuildBlueprint(int themeIndex, MemberRows rows,
                                                       const TileObjectShapeResolver& shapeResolver);

bool IsAnchorPlaceable(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell, const LayerCellPredicate& predicate);
int ChebyshevDistance(Vec3Int a, Vec3Int b);
/// Every cell of the bounds, nearest to the centre first.
std::vector<Vec3Int> BuildAnchorCandidates(const CellBounds& bounds, Vec3Int centerCell);
/// Without a cleared predicate every candidate counts as cleared; without a live one none is live.
ThemePackageAnchorSearchResult SearchAnchors(const ThemePackageBlueprint& blueprint,
                                             std::span<const Vec3Int> orderedCandidates,
                                             const LayerCellPredicate& livePredicate,
                                             const LayerCellPredicate& clearedPredicate);
Vec3Int ClampAnchorToBounds(const ThemePackageBlueprint& blueprint, Vec3Int anchorCell, const CellBounds& bounds);

/// For a player who gives up on the arrangement: queues each member as a reward of its own. Removing the theme's own
/// pending reward is the caller's business.
bool TryExpandPendingToMemberRewards(PlayerSaveData& playerData, int themeIndex);
bool TryExpandPendingToMemberRewards(PlayerSaveData& playerData, int themeIndex, MemberRows rows);

}  // namespace ThemePackagePlacementLogic
}  // namespace qm
