/*
 * Keeps a map from region index to the block tilemap that covers the region, and answers questions
 * of position, size and cells from it. The map is filled once, in Awake, by a scan of the block
 * root's direct children. UnlockRegion takes a region out of the map first and deals with the
 * visible block afterwards, so the answers change at once while a fade may still be running. Other
 * code can find the component as ITownTilemapQuery only while it is enabled.
 */
#include "town/land/TownTilemapSystem.h"

#include <string_view>
#include <utility>

#include "core/Log.h"
#include "core/text/Parse.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tween.h"
#include "framework/core/SceneServices.h"

namespace qm {
namespace {

constexpr std::string_view BlockRegionPrefix = "BlockRegion_";

}  // namespace

QM_COMPONENT(TownTilemapSystem);

void TownTilemapSystem::Bind(Fields& fields) {
    fields.Required("_grid", _grid);
    fields.Required("_groundTilemap", _groundTilemap);
    fields.Required("_objectTilemap", _objectTilemap);
    fields.Optional("_keptClearTilemap", _keptClearTilemap);
    fields.Optional("_blockTilemap", _blockTilemap);
    fields.Optional("_blockRegionRoot", _blockRegionRoot);
}

void TownTilemapSystem::OnEnable() {
    SceneServices::Register<ITownTilemapQuery>(this);
}

void TownTilemapSystem::OnDisable() {
    SceneServices::Unregister<ITownTilemapQuery>(this);
}

void TownTilemapSystem::ScanRegionBlockTilemaps() {
    // The root is optional; without it the map stays empty and no cell counts as locked.
    if (!_blockRegionRoot) return;
    for (const auto& block : _blockRegionRoot->ChildList()) {
        const std::string_view name = block->Name();
        if (!name.starts_with(BlockRegionPrefix)) continue;
        // "BlockRegion_3" gives 3. A suffix that does not parse becomes -1, so it ends in the same
        // warning as a negative index, and the child is skipped.
        const int regionIndex = ParseInt(name.substr(BlockRegionPrefix.size())).value_or(-1);
        if (regionIndex < 0) {
            Log::Warning("[TownTilemapSystem] Cannot parse region index from '{}'.", name);
        } else if (const auto tilemap = block->GetComponent<Tilemap>()) {
            _regionBlocks.Set(regionIndex, tilemap);
        } else {
            Log::Warning("[TownTilemapSystem] No Tilemap component found on '{}'.", name);
        }
    }
    Log::Info("[TownTilemapSystem] Scanned {} region block tilemaps.", _regionBlocks.size());
}

Vec3 TownTilemapSystem::GetFootprintCenterWorld(Vec3Int originCell, Vec2Int footprintSize) const {
    // The far cell is the last one inside the footprint, hence the minus one: a 3 by 2 footprint
    // at (4, 5) ends at (6, 6). Halfway between the two cell centres lies the centre of the whole
    // footprint. A side below 1 counts as 1.
    const Vec3Int farCell = originCell + Vec3Int(glm::max(footprintSize, 1) - 1, 0);
    return {Vec2(GetCellCenterWorld(originCell) + GetCellCenterWorld(farCell)) * 0.5f, 0};
}

std::optional<int> TownTilemapSystem::GetRegionBlockIndexAtCell(Vec3Int cell) const {
    for (const auto& [regionIndex, block] : _regionBlocks) {
        // A block that is switched off covers nothing, even though its region is still in the map.
        if (block && block->Object().IsActiveSelf() && block->HasTile(cell)) return regionIndex;
    }
    return std::nullopt;
}

// Compresses the bounds before reading them, so that centre and size come from the same box. A
// block without tiles counts as no block.
std::optional<Rect> TownTilemapSystem::MeasureRegionBlock(int regionIndex) {
    const Handle<Tilemap> block = _regionBlocks.GetOr(regionIndex, nullptr);
    if (!block) return std::nullopt;
    block->CompressBounds();
    return block->CellBounds().IsEmpty() ? std::nullopt : std::optional(block->Bounds());
}

std::optional<Vec3> TownTilemapSystem::TryGetRegionBlockCenterWorld(int regionIndex) {
    const auto box = MeasureRegionBlock(regionIndex);
    return box ? std::optional(Vec3(box->Center(), 0)) : std::nullopt;
}

std::optional<Vec3> TownTilemapSystem::TryGetRegionBlockCellNearestWorld(int regionIndex, Vec2 point,
                                                                         std::optional<Rect> area) const {
    // Pairs compare by their first part, so the distance outside the area decides and the distance
    // to the point only breaks ties. With an area from x = 0 to 4 and the point at x = 9, a centre
    // at 3 scores (0, 6) and beats one at 5, which scores (1, 4). Without an area the first part
    // is 0 for every cell.
    const auto remoteness = [&](Vec2 center) {
        const float outside = area ? glm::distance(center, glm::clamp(center, area->Min, area->Max)) : 0.f;
        return std::pair(outside, glm::distance(center, point));
    };
    std::optional<Vec3> nearest;
    for (const Vec3& center : RegionBlockCellCentersWorld(regionIndex)) {
        // The strict comparison keeps the earlier cell when two are equally remote, which is the
        // one with the lower x, then the lower y.
        if (!nearest || remoteness(Vec2(center)) < remoteness(Vec2(*nearest))) nearest = center;
    }
    return nearest;
}

std::vector<Vec3> TownTilemapSystem::RegionBlockCellCentersWorld(int regionIndex) const {
    std::vector<Vec3> centers;
    const Handle<Tilemap> block = _regionBlocks.GetOr(regionIndex, nullptr);
    if (!block) return centers;
    const CellBounds& cells = block->CellBounds();
    // Max is exclusive. Only tiles at z = 0 are found.
    for (int x = cells.Min.x; x < cells.Max.x; ++x) {
        for (int y = cells.Min.y; y < cells.Max.y; ++y) {
            if (block->HasTile({x, y, 0})) centers.push_back(GetCellCenterWorld({x, y, 0}));
        }
    }
    return centers;
}

std::optional<Vec2> TownTilemapSystem::TryGetRegionBlockWorldSize(int regionIndex) {
    const auto box = MeasureRegionBlock(regionIndex);
    return box ? std::optional(box->Size()) : std::nullopt;
}

void TownTilemapSystem::UnlockRegion(int regionIndex, bool withFadeAnimation, std::function<void()> onComplete) {
    const Handle<Tilemap> block = _regionBlocks.GetOr(regionIndex, nullptr);
    // `onComplete` is not called on this path, which a second unlock of the same region also
    // takes.
    if (!block) {
        Log::Warning("[TownTilemapSystem] Region block tilemap not found for region {}.", regionIndex);
        return;
    }
    // Has to come before the fade: from here on the cells read as free, though the block can still
    // be seen.
    _regionBlocks.Remove(regionIndex);

    // Holds the block by its own handle, since the map no longer knows it.
    const auto finish = [block, onComplete = std::move(onComplete)] {
        block->Object().SetActive(false);
        if (onComplete) onComplete();
    };
    // A block that is not active has nothing to fade. On this path `onComplete` runs before
    // UnlockRegion returns.
    if (!withFadeAnimation || !block->Object().IsActive()) {
        finish();
        return;
    }
    const Tween fade = Tween::Sequence(block).OnComplete(finish);
    // All fades start at time 0 and run side by side, so the sequence lasts one fade duration
    // however many tilemaps there are.
    for (const auto& tilemap : block->Object().GetComponentsInChildren<Tilemap>()) {
        fade.Insert(0, Tween::Fade(tilemap, 0, RegionFadeOutDuration));
    }
}

// Looks in the map that UnlockRegion removes from, so an unlocked region's block cannot be brought
// back here.
void TownTilemapSystem::LockRegion(int regionIndex) {
    SetActive(_regionBlocks.GetOr(regionIndex, nullptr), true);
}

}  // namespace qm
