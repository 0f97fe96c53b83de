/*
 * Handles several objects as one group that moves by a common delta. The constructor records the
 * cells that the members cover at delta zero, and the later tests compare the shifted group with
 * that record. Cells the group already owns count as open to it, since its members move together.
 */
#include "town/layout/TileObjectGroupLayout.h"

namespace qm {

TileObjectGroupLayout::TileObjectGroupLayout(std::vector<TileObjectGroupMember> members)
    : _members(std::move(members)) {
    for (TileObjectGroupMember& member : _members) member.OriginCell.z = 0;
    for (const auto& [layer, cell] : GetOccupiedCells({})) {
        _ownedCells.emplace(cell.x, cell.y, ToInt(layer));
        _confirmedBounds = _confirmedBounds.Including(cell);
    }
}

bool TileObjectGroupLayout::OwnsCell(TileObjectLayer layer, Vec3Int cell) const {
    return _ownedCells.contains({cell.x, cell.y, ToInt(layer)});
}

Vec3Int TileObjectGroupLayout::GetMemberTargetOrigin(int memberIndex, Vec3Int delta) const {
    return _members.at(memberIndex).OriginCell + Vec3Int(delta.x, delta.y, 0);
}

bool TileObjectGroupLayout::ContainsCell(Vec3Int cell, Vec3Int delta) const {
    // Shifts the cell back instead of the whole group forward: for delta (2, 0), cell (7, 3) is
    // looked up as (5, 3).
    return OwnsCell(TileObjectLayer::Object, cell - delta) || OwnsCell(TileObjectLayer::Floor, cell - delta);
}

std::vector<LayerCell> TileObjectGroupLayout::GetOccupiedCells(Vec3Int delta) const {
    std::vector<LayerCell> cells;
    for (const TileObjectGroupMember& member : _members) {
        // ForEachFootprintCell would count a side below 1 as 1, so such members are left out here
        // and own no cell.
        if (member.Footprint.x < 1 || member.Footprint.y < 1) continue;
        ForEachFootprintCell(member.OriginCell + delta, member.Footprint,
                             [&](Vec3Int cell) { cells.push_back({member.Layer, cell}); });
    }
    return cells;
}

bool TileObjectGroupLayout::IsPlaceable(Vec3Int delta, const LayerCellPredicate& canOccupyNow) const {
    // The check for members is needed because all_of holds for an empty list.
    return !_members.empty() && std::ranges::all_of(GetOccupiedCells(delta), [&](const LayerCell& target) {
        return OwnsCell(target.Layer, target.Cell) || canOccupyNow(target.Layer, target.Cell);
    });
}

Vec3Int TileObjectGroupLayout::ClampDelta(Vec3Int delta, const CellBounds& bounds) const {
    if (_ownedCells.empty()) return delta;
    const Vec2Int lowest(bounds.Min - _confirmedBounds.Min);
    // With bounds from 0 to 10 and a group from 3 to 5, delta may run from -3 to 5. A group larger
    // than the bounds is held at their lowest corner.
    const Vec2Int highest = glm::max(Vec2Int(bounds.Max - _confirmedBounds.Max), lowest);
    return {glm::clamp(Vec2Int(delta), lowest, highest), 0};
}

}  // namespace qm
