#pragma once

#include <unordered_set>
#include <vector>

#include "engine/tilemap/Grid.h"
#include "town/layout/Footprint.h"

namespace qm {

struct TileObjectGroupMember {
    int TileObjectId = 0;
    Vec3Int OriginCell;
    /// Already swapped for a flipped object.
    Vec2Int Footprint;
    bool IsFlipped = false;
    TileObjectLayer Layer = TileObjectLayer::Object;
};

/// The geometry of several placed objects that move together by one delta.
class TileObjectGroupLayout {
public:
    explicit TileObjectGroupLayout(std::vector<TileObjectGroupMember> members);

    const std::vector<TileObjectGroupMember>& Members() const { return _members; }
    /// The box round where the members stand now.
    const CellBounds& ConfirmedBounds() const { return _confirmedBounds; }
    Vec2Int Size() const { return _confirmedBounds.Size(); }
    bool OwnsCell(TileObjectLayer layer, Vec3Int cell) const;

    Vec3Int GetMemberTargetOrigin(int memberIndex, Vec3Int delta) const;
    bool ContainsCell(Vec3Int cell, Vec3Int delta) const;
    std::vector<LayerCell> GetOccupiedCells(Vec3Int delta) const;
    /// A member may move onto cells that the group itself leaves.
    bool IsPlaceable(Vec3Int delta, const LayerCellPredicate& canOccupyNow) const;
    /// Keeps the group inside `bounds`, or against their low edges when it is larger.
    Vec3Int ClampDelta(Vec3Int delta, const CellBounds& bounds) const;

private:
    std::vector<TileObjectGroupMember> _members;
    /// With the layer in place of z.
    std::unordered_set<Vec3Int> _ownedCells;
    CellBounds _confirmedBounds;
};

}  // namespace qm
