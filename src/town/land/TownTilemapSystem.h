#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/OrderedMap.h"
#include "engine/scene/Component.h"
#include "engine/tilemap/Tilemap.h"

namespace qm {

/// Where the locked regions lie. An unlocked one gives no answer.
class ITownTilemapQuery {
public:
    virtual std::optional<Vec3> TryGetRegionBlockCenterWorld(int regionIndex) = 0;
    virtual std::optional<Vec2> TryGetRegionBlockWorldSize(int regionIndex) = 0;

protected:
    ~ITownTilemapQuery() = default;
};

/// The town's grid: its ground, the cells that objects take, and the blocks that cover the locked regions. A block is
/// a tilemap named "BlockRegion_<index>" directly under the block root.
class TownTilemapSystem final : public Component, public ITownTilemapQuery {
public:
    static constexpr Seconds RegionFadeOutDuration = 0.5f;

    Handle<qm::Grid> Grid() const { return _grid; }
    Handle<Tilemap> GroundTilemap() const { return _groundTilemap; }
    Handle<Tilemap> ObjectTilemap() const { return _objectTilemap; }
    Handle<Tilemap> BlockTilemap() const { return _blockTilemap; }

    Vec3Int WorldToCell(Vec2 worldPosition) const { return _grid->WorldToCell(worldPosition); }
    Vec3 GetCellCenterWorld(Vec3Int cell) const { return _grid->GetCellCenterWorld(cell); }
    Vec3 GetFootprintCenterWorld(Vec3Int originCell, Vec2Int footprintSize) const;
    /// From a cell to its neighbour along x, and along y.
    Vec3 XStep() const { return GetCellCenterWorld({1, 0, 0}) - GetCellCenterWorld({0, 0, 0}); }
    Vec3 YStep() const { return GetCellCenterWorld({0, 1, 0}) - GetCellCenterWorld({0, 0, 0}); }

    bool IsCellInsideBounds(Vec3Int cell) const { return _groundTilemap->CellBounds().Contains(cell); }
    bool HasGroundTile(Vec3Int cell) const { return _groundTilemap->HasTile(cell); }
    bool HasRegionBlockTile(Vec3Int cell) const { return GetRegionBlockIndexAtCell(cell).has_value(); }
    /// Ground where no new object is set down, such as the way in at the gate, which its posts stand over.
    bool IsKeptClear(Vec3Int cell) const { return _keptClearTilemap && _keptClearTilemap->HasTile(cell); }
    std::optional<int> GetRegionBlockIndexAtCell(Vec3Int cell) const;

    bool IsRegionRegistered(int regionIndex) const { return _regionBlocks.Contains(regionIndex); }
    std::optional<Vec3> TryGetRegionBlockCenterWorld(int regionIndex) override;
    /// The centre of the region block's cell that lies nearest the area, and of those in it or as near, nearest the
    /// point.
    std::optional<Vec3> TryGetRegionBlockCellNearestWorld(int regionIndex, Vec2 point,
                                                          std::optional<Rect> area = {}) const;
    /// The centre of each cell of the region's block; none without a block.
    std::vector<Vec3> RegionBlockCellCentersWorld(int regionIndex) const;
    std::optional<Vec2> TryGetRegionBlockWorldSize(int regionIndex) override;
    /// The region's cells are free at once; `onComplete` comes when its block is out of sight.
    void UnlockRegion(int regionIndex, bool withFadeAnimation, std::function<void()> onComplete = {});
    /// Shows the block of a region that has not been unlocked.
    void LockRegion(int regionIndex);

private:
    void Bind(Fields& fields) override;
    void Awake() override { ScanRegionBlockTilemaps(); }
    void OnEnable() override;
    void OnDisable() override;
    int ExecutionOrder() const override { return -100; }

    void ScanRegionBlockTilemaps();
    std::optional<Rect> MeasureRegionBlock(int regionIndex);

    Handle<qm::Grid> _grid;
    Handle<Tilemap> _groundTilemap;
    Handle<Tilemap> _objectTilemap;
    Handle<Tilemap> _keptClearTilemap;
    Handle<Tilemap> _blockTilemap;
    Handle<SceneObject> _blockRegionRoot;

    /// Of the regions that are still locked.
    OrderedMap<int, Handle<Tilemap>> _regionBlocks;
};

}  // namespace qm
