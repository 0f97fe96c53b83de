#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "engine/scene/Component.h"
#include "town/layout/TileLayerOccupancy.h"
#include "town/layout/TilePlacement.h"
#include "town/placement/ITownPlacement.h"

namespace qm {

class ITownRenderSource;
class NavSurface;
class PlayerSaveData;
class TownObjectVisualSystem;
class TownRegionController;
class TownTilemapSystem;
struct TownTilePlacementSaveRecord;

struct PlacementOptions {
    bool RebuildNavMesh = true;
    bool Animate = false;
    /// Asks only that no other placement is in the way, as facilities always do: for previews in locked regions.
    bool Force = false;
};

/// Decides what stands where, and keeps the visuals, the cats' obstacles and the cats themselves in step with it. On
/// its first frame it builds the town, repairing the save where that cannot be done as it says. A refusal changes
/// nothing, and only `TryAutoPlace` writes new records.
class TownPlacementSystem final : public Component, public ITownPlacement {
public:
    static constexpr int CatEvacuateSearchRadius = 4;

    /// The town has been built.
    bool IsLoaded() const { return _isLoaded; }

    bool TryPlace(const TilePlacementRequest& request, PlacementOptions options = {});
    bool TryPlaceByIndex(int tileIndex, Vec3Int originCell, bool isFlipped = false, bool rebuildNavMesh = true,
                         std::string tileInstanceId = {});
    bool TryPlaceByIndexAtWorld(int tileIndex, Vec2 worldPosition);
    /// All of them or none.
    bool TryPlaceBatch(std::span<const TilePlacementRequest> requests, bool animate);
    std::optional<Vec3Int> TryAutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell = {},
                                        int paletteId = PaintPaletteIds::Grayscale) override;
    /// As `TryAutoPlace`, for a piece that the player is to see at once: where nothing drawn in front of it hides part
    /// of it, as a building's arch would, while such a place is free.
    std::optional<Vec3Int> TryAutoPlaceInSight(int tileObjectId, int paletteId);
    bool TryRemoveAtCell(Vec3Int cell, TileObjectLayer layer = TileObjectLayer::Object,
                         bool rebuildNavMesh = true) override;
    /// Tells a placed object its save record. A floor has no controller, and leaves the object above it alone.
    void AssignTileInstanceId(TileObjectLayer layer, Vec3Int originCell, std::string tileInstanceId);
    bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int originCell) override;
    /// Brings the grey previews of a region's objects to life.
    void HandleRegionUnlocked(int regionIndex);
    /// All the requests of a frame cost one update, off the main thread.
    void RequestNavMeshUpdate();

    /// The placement whose origin is `ignoreOrigin` is in nobody's way.
    bool CanPlaceIgnoringOrigin(TileObjectLayer layer, Vec3Int originCell, Vec2Int size, Vec3Int ignoreOrigin) const;
    bool CanOccupyCellIgnoringOrigin(TileObjectLayer layer, Vec3Int cell, Vec3Int ignoreOrigin) const;
    bool CanOccupyCellNow(TileObjectLayer layer, Vec3Int cell) const { return CanOccupyCell(layer, cell); }
    /// Whether it could be used once the objects that may be moved had made way.
    bool CanOccupyCellIfClearable(TileObjectLayer layer, Vec3Int cell) const;
    static bool IsClearablePlacement(int tileObjectId);

    std::optional<PlacedTileInfo> TryGetPlacedTileInfo(Vec3Int cell,
                                                       TileObjectLayer layer = TileObjectLayer::Object) const;
    /// The objects, then the floors.
    std::vector<PlacedTileInfo> GetPlacedTileInfos() const;
    CellBounds GroundCellBounds() const;
    Vec3 CellToWorld(Vec3Int cell) const override;
    static std::optional<Vec2Int> TryGetFootprintSize(int tileObjectId, bool isFlipped);
    std::optional<Vec3> TryGetFootprintCenterWorld(int tileObjectId, bool isFlipped, Vec3Int originCell) const override;

private:
    using IgnoredEntry = std::optional<TilePlacementEntry>;

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    /// The town stands before any other system starts.
    int ExecutionOrder() const override { return -50; }

    bool IsOpenGround(Vec3Int cell) const;
    bool CanOccupyCell(TileObjectLayer layer, Vec3Int cell, const IgnoredEntry& ignored = {}) const;
    bool CanPlace(TileObjectLayer layer, Vec3Int originCell, Vec2Int size, const IgnoredEntry& ignored = {}) const;
    bool MayForce(TileObjectLayer layer, const TilePlacementEntry& entry) const;
    /// New objects keep off the ground kept clear; the player may still put one there by hand.
    bool IsClearOfTheWayIn(Vec3Int originCell, Vec2Int size) const;
    std::vector<Vec3Int> CollectAutoPlaceCandidates(TileObjectLayer layer, std::optional<Vec3Int> nearCell) const;
    std::optional<Vec3Int> AutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell, int paletteId, bool inSight);
    void PaintObstacle(const TilePlacementEntry& entry);
    void EvacuateCats(const TilePlacementEntry& entry);
    /// The nearest cell that no object covers and that is not among the cells taken.
    std::optional<Vec3Int> FindFreeCellAround(Vec3Int center, std::span<const Vec3Int> taken) const;
    Task<> RunNavMeshUpdates();

    void LoadPlacementsFromSource(const ITownRenderSource& source);
    void LoadLocalPlacements(PlayerSaveData& save);
    bool TryPlaceRecord(const TownTilePlacementSaveRecord& record, Vec3Int originCell);
    bool TryRelocateOverlappingSavedPlacement(PlayerSaveData& save, TownTilePlacementSaveRecord& record);
    void SpawnRegionPresetPreviews(const PlayerSaveData& save);

    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<TownObjectVisualSystem> _visualSystem;
    Handle<NavSurface> _surface2D;
    Handle<TownRegionController> _regionController;
    float _catEvacuateMoveSpeed = 2;
    /// How far the edges of an object's obstacle are pulled in.
    float _navBlockMarginWorld = 0;

    TileLayerOccupancy _occupancy;
    bool _isLoaded = false;
    bool _isNavMeshUpdateRunning = false;
    bool _hasPendingNavMeshUpdate = false;
};

}  // namespace qm
