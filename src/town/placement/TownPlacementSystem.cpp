/*
 * Keeps the town's objects on its grid: it answers whether a footprint fits, places and removes
 * objects, and can pick a free cell by itself. Placements go through TryPlace and removals through
 * TryRemoveAtCell, which keep the occupancy table, the obstacle tiles on the object tilemap and
 * the spawned visuals in step. For the object layer both can request a navigation mesh update,
 * which waits for the end of the frame so that many changes share one. Of the placing methods
 * here, only AutoPlace writes a save record; the others leave that to their callers.
 */
#include "town/placement/TownPlacementSystem.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/TileObjectFootprintUtils.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/navigation/NavSurface.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "town/land/TownRegionController.h"
#include "town/land/TownTilemapSystem.h"
#include "town/layout/ThemePackagePlacementLogic.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/IsometricBlockShape.h"
#include "town/placement/TownPlacementSaveWriter.h"
#include "town/registry/ICatCommandDispatcher.h"
#include "town/registry/ICatRegistry.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {
namespace {

/// A forced placement needs no ground, and its cell may come from another player. Far beyond this, depths overflow.
constexpr CellBounds ForcedPlacementBounds{{-10000, -10000, 0}, {10000, 10000, 1}};

const TileObjectData* FindRow(int tileObjectId) {
    return GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
}

// An empty id, a missing save and an unknown id all give grayscale, so an object without a record
// can still be drawn.
PaintColorRef SavedColorOf(const std::string& tileInstanceId) {
    const PlayerSaveData* save = tileInstanceId.empty() ? nullptr : FindCurrentSave();
    const auto record = save ? save->Town().FindPlacement(tileInstanceId) : nullptr;
    return record ? record->ColorRef() : PaintColorRef::Grayscale();
}

int SavedLevelOf(const std::string& tileInstanceId) {
    const PlayerSaveData* save = tileInstanceId.empty() ? nullptr : FindCurrentSave();
    const auto record = save ? save->Town().FindPlacement(tileInstanceId) : nullptr;
    return record ? record->Level : 1;
}

// A preview of a locked region stands on the map without a save record, so having a record is what
// marks a preset as owned.
bool IsOwnedRegionPresetTile(int tileObjectId) {
    const PlayerSaveData* save = FindCurrentSave();
    return save && std::ranges::count(save->PlacedTiles(), tileObjectId, &TownTilePlacementSaveRecord::TileObjectId);
}

PlacedTileInfo InfoOf(const TilePlacementEntry& entry, TileObjectLayer layer) {
    return {entry.TileObjectId, entry.Origin, entry.Size, entry.IsFlipped, layer};
}

// Null stands both for a missing registry and for a lookup that finds nothing, so callers need one
// test.
Handle<TileObjectBehaviorController> FindController(Vec3Int originCell) {
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    return registry ? registry->TryGetTileObjectControllerByOrigin(originCell) : nullptr;
}

}  // namespace

QM_COMPONENT(TownPlacementSystem);

void TownPlacementSystem::Bind(Fields& fields) {
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Required("_visualSystem", _visualSystem);
    fields.Optional("_surface2D", _surface2D);
    fields.Optional("_regionController", _regionController);
    fields.Value("_catEvacuateMoveSpeed", _catEvacuateMoveSpeed);
    fields.Value("_navBlockMarginWorld", _navBlockMarginWorld);
}

void TownPlacementSystem::Awake() {
    if (!GameDataContainer::IsInitialized()) {
        Log::Warning("[TownPlacementSystem] GameDataContainer is not initialized. Tile size data may be missing.");
    }
}

void TownPlacementSystem::OnEnable() {
    // The service is on offer only while the component is enabled, so this call and the one in
    // OnDisable must stay paired.
    SceneServices::Register<ITownPlacement>(this);
}

void TownPlacementSystem::OnDisable() {
    SceneServices::Unregister<ITownPlacement>(this);
}

// Questions.

bool TownPlacementSystem::IsOpenGround(Vec3Int cell) const {
    return _tilemapSystem->IsCellInsideBounds(cell) && _tilemapSystem->HasGroundTile(cell) &&
           !_tilemapSystem->HasRegionBlockTile(cell);
}

bool TownPlacementSystem::CanOccupyCell(TileObjectLayer layer, Vec3Int cell, const IgnoredEntry& ignored) const {
    if (!IsOpenGround(cell)) return false;
    // With nothing to ignore, any occupant means no. Cells of the ignored entry are accepted here,
    // before the tilemap is asked, because the obstacle tiles it painted itself would fail that
    // test.
    if (const auto occupant = _occupancy.TryGetOccupant(layer, cell)) return occupant == ignored;
    // The scenery marks its cells on the object tilemap too, with no placement behind them.
    return layer == TileObjectLayer::Floor || !_tilemapSystem->ObjectTilemap()->HasTile(cell);
}

bool TownPlacementSystem::CanPlace(TileObjectLayer layer, Vec3Int originCell, Vec2Int size,
                                   const IgnoredEntry& ignored) const {
    // A single bad cell refuses the whole footprint. A size of (2,1) at (5,3) needs both (5,3) and
    // (6,3).
    return AllFootprintCells(originCell, size, [&](Vec3Int cell) { return CanOccupyCell(layer, cell, ignored); });
}

// TryPlace does not apply this rule. AutoPlace adds it to its own choice of cells, while a cell
// that is given explicitly or comes from the save may be one that is kept clear.
bool TownPlacementSystem::IsClearOfTheWayIn(Vec3Int originCell, Vec2Int size) const {
    return AllFootprintCells(originCell, size, [&](Vec3Int cell) { return !_tilemapSystem->IsKeptClear(cell); });
}

// Lets an object be tested at a place that overlaps the one it has now. For a 2 by 2 object at
// (4,4) that is tried at (5,4), the cells (5,4) and (5,5) are its own and pass, and only (6,4) and
// (6,5) must be free.
bool TownPlacementSystem::CanPlaceIgnoringOrigin(TileObjectLayer layer, Vec3Int originCell, Vec2Int size,
                                                 Vec3Int ignoreOrigin) const {
    return CanPlace(layer, originCell, size, _occupancy.TryGetEntryByOrigin(layer, ignoreOrigin));
}

bool TownPlacementSystem::CanOccupyCellIgnoringOrigin(TileObjectLayer layer, Vec3Int cell, Vec3Int ignoreOrigin) const {
    return CanOccupyCell(layer, cell, _occupancy.TryGetEntryByOrigin(layer, ignoreOrigin));
}

bool TownPlacementSystem::CanOccupyCellIfClearable(TileObjectLayer layer, Vec3Int cell) const {
    const auto occupant = _occupancy.TryGetOccupant(layer, cell);
    // A clearable occupant is passed on as the entry to ignore, so the ground is still checked
    // beneath it. An empty cell gets the ordinary check with nothing ignored.
    return (!occupant || IsClearablePlacement(occupant->TileObjectId)) && CanOccupyCell(layer, cell, occupant);
}

bool TownPlacementSystem::IsClearablePlacement(int tileObjectId) {
    const TileObjectData* row = FindRow(tileObjectId);
    if (!row || row->Type == TileObjectType::Nature) return false;
    // The preview of a region that is not yet owned must stay until the unlock replaces it or
    // turns it into the real object.
    if (row->Type == TileObjectType::RegionPreset && !IsOwnedRegionPresetTile(tileObjectId)) return false;
    return !TileObjectPlacementRules::IsFixedPlacement(tileObjectId);
}

// The cell may be any that the object covers; its origin, by which other methods find it, is in
// the result.
std::optional<PlacedTileInfo> TownPlacementSystem::TryGetPlacedTileInfo(Vec3Int cell, TileObjectLayer layer) const {
    const auto entry = _occupancy.TryGetOccupant(layer, cell);
    return entry ? std::optional(InfoOf(*entry, layer)) : std::nullopt;
}

std::vector<PlacedTileInfo> TownPlacementSystem::GetPlacedTileInfos() const {
    std::vector<PlacedTileInfo> infos;
    for (const TileObjectLayer layer : EnumValues<TileObjectLayer>()) {
        for (const TilePlacementEntry& entry : _occupancy.GetEntries(layer)) infos.push_back(InfoOf(entry, layer));
    }
    return infos;
}

CellBounds TownPlacementSystem::GroundCellBounds() const {
    return _tilemapSystem->GroundTilemap()->CellBounds();
}

Vec3 TownPlacementSystem::CellToWorld(Vec3Int cell) const {
    return _tilemapSystem->Grid()->CellToWorld(cell);
}

std::optional<Vec2Int> TownPlacementSystem::TryGetFootprintSize(int tileObjectId, bool isFlipped) {
    const TileObjectData* row = FindRow(tileObjectId);
    return row ? std::optional(TileObjectFootprintUtils::GetFootprintSize(row, isFlipped)) : std::nullopt;
}

std::optional<Vec3> TownPlacementSystem::TryGetFootprintCenterWorld(int tileObjectId, bool isFlipped,
                                                                    Vec3Int originCell) const {
    const auto size = TryGetFootprintSize(tileObjectId, isFlipped);
    return size ? std::optional(_tilemapSystem->GetFootprintCenterWorld(originCell, *size)) : std::nullopt;
}

// Changes.

bool TownPlacementSystem::MayForce(TileObjectLayer layer, const TilePlacementEntry& entry) const {
    if (!ForcedPlacementBounds.Contains(entry.Origin)) return false;
    // Force waives the ground but not the occupancy, so objects of one layer still never share a
    // cell.
    if (_occupancy.IsFootprintFree(layer, entry.Origin, entry.Size)) return true;
    Log::Error(
        "[TownPlacementSystem] RegionPreset force placement blocked: footprint overlaps an occupied cell. Id={}, "
        "Origin=({},{}), Size=({},{})",
        entry.TileObjectId, entry.Origin.x, entry.Origin.y, entry.Size.x, entry.Size.y);
    return false;
}

// Every refusal comes before the first change, so a false result leaves the town as it was.
bool TownPlacementSystem::TryPlace(const TilePlacementRequest& request, PlacementOptions options) {
    const TileObjectData* row = FindRow(request.TileObjectId);
    if (!row) {
        Log::Warning("[TownPlacementSystem] Tile data not found. Index={}", request.TileObjectId);
        return false;
    }
    const TilePlacementEntry entry{request.TileObjectId, request.OriginCell,
                                   TileObjectFootprintUtils::GetFootprintSize(row, request.IsFlipped),
                                   request.IsFlipped};
    // A region preset is forced even when the option is off, so it can be loaded or unlocked
    // without passing the ground checks.
    const bool isForced = options.Force || row->Type == TileObjectType::RegionPreset;
    if (!(isForced ? MayForce(row->Layer, entry) : CanPlace(row->Layer, entry.Origin, entry.Size))) return false;

    const bool isObstacle = row->Layer == TileObjectLayer::Object;
    // The cells are occupied before the cats are sent away. EvacuateCats looks for refuges with
    // CanOccupyCell, which could otherwise offer a cell under the new object.
    _occupancy.Occupy(row->Layer, entry);
    if (isObstacle) PaintObstacle(entry);
    // A colour or level in the request wins. Otherwise the save is asked by instance id, which for
    // an empty id gives grayscale and level 1.
    _visualSystem->Spawn(entry.TileObjectId, entry.Origin, entry.IsFlipped, request.TileInstanceId,
                         request.ColorRef ? *request.ColorRef : SavedColorOf(request.TileInstanceId),
                         request.Level ? *request.Level : SavedLevelOf(request.TileInstanceId), options.Animate);
    if (isObstacle) EvacuateCats(entry);
    if (isObstacle && options.RebuildNavMesh) RequestNavMeshUpdate();
    return true;
}

bool TownPlacementSystem::TryPlaceByIndex(int tileIndex, Vec3Int originCell, bool isFlipped, bool rebuildNavMesh,
                                          std::string tileInstanceId) {
    return TryPlace({tileIndex, originCell, isFlipped, std::move(tileInstanceId), std::nullopt},
                    {.RebuildNavMesh = rebuildNavMesh});
}

bool TownPlacementSystem::TryPlaceByIndexAtWorld(int tileIndex, Vec2 worldPosition) {
    return TryPlaceByIndex(tileIndex, _tilemapSystem->WorldToCell(worldPosition));
}

// Places all requests or none. They are tried in order, so each one also has to fit beside those
// placed before it.
bool TownPlacementSystem::TryPlaceBatch(std::span<const TilePlacementRequest> requests, bool animate) {
    std::vector<LayerCell> committed;
    for (const TilePlacementRequest& request : requests) {
        const TileObjectData* row = FindRow(request.TileObjectId);
        if (row && TryPlace(request, {.Animate = animate})) {
            committed.push_back({row->Layer, request.OriginCell});
            continue;
        }
        if (row) {
            Log::Error("[TownPlacementSystem] 일괄 배치 실패 — 배치가 거부되었습니다. Id={}, Origin=({},{})",
                       request.TileObjectId, request.OriginCell.x, request.OriginCell.y);
        } else {
            Log::Error("[TownPlacementSystem] 일괄 배치 실패 — 타일 데이터를 찾지 못했습니다. Id={}",
                       request.TileObjectId);
        }
        // If the third of four requests is refused, the second and then the first are taken away
        // again, and the fourth is never tried.
        for (auto placed = committed.rbegin(); placed != committed.rend(); ++placed) {
            TryRemoveAtCell(placed->Cell, placed->Layer);
        }
        return false;
    }
    // An empty batch reports false, although nothing was refused.
    return !requests.empty();
}

// Tests single cells only, as possible origins. Whether a larger footprint fits from there is left
// to the caller.
std::vector<Vec3Int> TownPlacementSystem::CollectAutoPlaceCandidates(TileObjectLayer layer,
                                                                     std::optional<Vec3Int> nearCell) const {
    std::vector<Vec3Int> cells = _tilemapSystem->GroundTilemap()->Cells();
    std::erase_if(cells,
                  [&](Vec3Int cell) { return !CanOccupyCell(layer, cell) || _tilemapSystem->IsKeptClear(cell); });
    Random::Shared().Shuffle(cells);
    if (nearCell) {
        // The sort is stable, so cells at equal distance keep their shuffled order. Near (5,5),
        // the cells (6,6) and (5,4) are both at distance 1 and chance decides between them, while
        // (7,5) at distance 2 comes later.
        std::ranges::stable_sort(
            cells, {}, [&](Vec3Int cell) { return ThemePackagePlacementLogic::ChebyshevDistance(cell, *nearCell); });
    }
    return cells;
}

std::optional<Vec3Int> TownPlacementSystem::TryAutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell,
                                                         int paletteId) {
    return AutoPlace(tileObjectId, nearCell, paletteId, false);
}

std::optional<Vec3Int> TownPlacementSystem::TryAutoPlaceInSight(int tileObjectId, int paletteId) {
    return AutoPlace(tileObjectId, {}, paletteId, true);
}

// Takes the first candidate where the whole footprint fits. With `inSight` it may then move the
// object once, to a later candidate where its picture is not hidden; if there is none, the object
// stays where it is.
std::optional<Vec3Int> TownPlacementSystem::AutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell, int paletteId,
                                                      bool inSight) {
    const TileObjectData* row = FindRow(tileObjectId);
    if (!row) return std::nullopt;
    const Vec2Int size = TileObjectFootprintUtils::GetFootprintSize(row, false);
    const std::vector<Vec3Int> candidates = CollectAutoPlaceCandidates(row->Layer, nearCell);
    const auto fits = [&](Vec3Int cell) { return CanPlace(row->Layer, cell, size) && IsClearOfTheWayIn(cell, size); };
    for (auto next = candidates.begin(); next != candidates.end(); ++next) {
        Vec3Int cell = *next;
        if (!fits(cell)) continue;
        // The instance id is empty because the save record that supplies it is only written once
        // the final cell is known.
        if (!TryPlace({tileObjectId, cell, false, {}, PaintColorRef(paletteId)}, {.Animate = true})) continue;
        // Only once it is drawn is it known what would hide it; it moves on to the first free place where nothing does.
        const LayerCell drawn{row->Layer, cell};
        if (inSight && _visualSystem->IsPictureHiddenAt(drawn, cell)) {
            // Earlier candidates have already been refused, so the search goes on from the next
            // one. The object still occupies its first cells meanwhile, which rules out places
            // that overlap them.
            const auto seen = std::find_if(next + 1, candidates.end(), [&](Vec3Int other) {
                return fits(other) && !_visualSystem->IsPictureHiddenAt(drawn, other);
            });
            // No mesh update is requested here, since the placement that follows makes the request
            // for an obstacle.
            if (seen != candidates.end() && TryRemoveAtCell(cell, row->Layer, false)) {
                if (!TryPlace({tileObjectId, *seen, false, {}, PaintColorRef(paletteId)}, {.Animate = true})) {
                    // If the new place refuses it after all, the object goes back to its first
                    // cell, which `cell` still names.
                    TryPlace({tileObjectId, cell, false, {}, PaintColorRef(paletteId)}, {.Animate = true});
                } else {
                    cell = *seen;
                }
            }
        }
        // Written last, so that the record holds the cell where the object ended up. Without a
        // save the object still stands and its cell is returned, but no record exists.
        if (PlayerSaveData* save = FindCurrentSave()) {
            const auto record =
                TownPlacementSaveWriter::AppendOrRestorePlacement(*save, tileObjectId, cell, row->Layer, paletteId);
            AssignTileInstanceId(row->Layer, cell, record->InstanceId);
            save->MarkDirty();
        }
        return cell;
    }
    return std::nullopt;
}

// Any covered cell will do, as the released entry supplies the origin and size for the rest. Only
// the object layer has obstacle tiles to clear, so removing a floor leaves the tilemap and the
// mesh alone.
bool TownPlacementSystem::TryRemoveAtCell(Vec3Int cell, TileObjectLayer layer, bool rebuildNavMesh) {
    const auto entry = _occupancy.Release(layer, cell);
    if (!entry) return false;
    _visualSystem->Despawn(layer, entry->Origin);
    if (layer == TileObjectLayer::Object) {
        Tilemap& obstacles = *_tilemapSystem->ObjectTilemap();
        ForEachFootprintCell(entry->Origin, entry->Size, [&](Vec3Int covered) { obstacles.RemoveTile(covered); });
        if (rebuildNavMesh) RequestNavMeshUpdate();
    }
    return true;
}

// Floors are passed over. The controller is looked up by origin, so another cell of the footprint
// will not serve here.
void TownPlacementSystem::AssignTileInstanceId(TileObjectLayer layer, Vec3Int originCell, std::string tileInstanceId) {
    if (layer != TileObjectLayer::Object) return;
    if (const auto controller = FindController(originCell)) controller->SetTileInstanceId(std::move(tileInstanceId));
}

// The cats.

bool TownPlacementSystem::TryAssignPlacedTileObjectToAvailableCat(Vec3Int originCell) {
    const auto controller = FindController(originCell);
    const auto cats = SceneServices::TryGet<ICatCommandDispatcher>();
    return controller && cats && cats->TryAssignTileObjectToAvailableCat(*controller);
}

// Marks each covered cell on the object tilemap, with a shape drawn in by the margin at the
// footprint's outer edges. The matrix needs the cell's place within the footprint: for an origin
// of (5,3), cell (6,3) is (1,0).
void TownPlacementSystem::PaintObstacle(const TilePlacementEntry& entry) {
    Tilemap& obstacles = *_tilemapSystem->ObjectTilemap();
    const Vec2 cellSize = _tilemapSystem->Grid()->CellSize();
    ForEachFootprintCell(entry.Origin, entry.Size, [&](Vec3Int cell) {
        Tile tile;
        tile.Matrix =
            IsometricBlockShape::BuildCellMatrix(cell - entry.Origin, entry.Size, cellSize, _navBlockMarginWorld);
        obstacles.SetTile(cell, std::move(tile));
    });
}

void TownPlacementSystem::EvacuateCats(const TilePlacementEntry& entry) {
    const auto registry = SceneServices::TryGet<ICatRegistry>();
    if (!registry) return;
    // Each cat steps out to a cell of its own, so that no two draw as one shape.
    std::vector<Vec3Int> taken;
    // The list starts with the cells of all active cats, including those that need not move, and
    // gains each refuge as it is given out.
    for (const Handle<TownCat>& cat : registry->ActiveCats())
        taken.push_back(_tilemapSystem->WorldToCell(cat->Object().Position()));
    for (const Handle<TownCat>& cat : registry->ActiveCats()) {
        const Vec3Int cell = _tilemapSystem->WorldToCell(cat->Object().Position());
        // A cat that cannot take commands at the moment is left where it is, and so is one that
        // finds no free cell within the search radius.
        if (!entry.ContainsCell(cell) || !cat->CanReceiveExternalCommand()) continue;
        if (const auto refuge = FindFreeCellAround(cell, taken)) {
            cat->TryMoveByExternalCommand(_tilemapSystem->GetCellCenterWorld(*refuge), _catEvacuateMoveSpeed);
            taken.push_back(*refuge);
        }
    }
}

// Searches square rings outward from the centre, so the first hit is on the nearest ring that has
// a free cell. The centre itself is not tried.
std::optional<Vec3Int> TownPlacementSystem::FindFreeCellAround(Vec3Int center, std::span<const Vec3Int> taken) const {
    for (int radius = 1; radius <= CatEvacuateSearchRadius; ++radius) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // The two outer columns are walked in full, and the columns between them only at their
            // ends. At radius 2 that is 5 cells for dx of -2 and 2, and 2 cells for each of -1, 0
            // and 1, which makes the 16 cells of the ring.
            const int step = std::abs(dx) == radius ? 1 : 2 * radius;
            for (int dy = -radius; dy <= radius; dy += step) {
                const Vec3Int cell = center + Vec3Int(dx, dy, 0);
                if (CanOccupyCell(TileObjectLayer::Object, cell) && std::ranges::find(taken, cell) == taken.end())
                    return cell;
            }
        }
    }
    return std::nullopt;
}

void TownPlacementSystem::RequestNavMeshUpdate() {
    if (!_surface2D) return;
    // The flag is set even while an update is running, because that run checks it again before it
    // ends. A second run is therefore not started.
    _hasPendingNavMeshUpdate = true;
    if (!_isNavMeshUpdateRunning) RunNavMeshUpdates().Forget();
}

Task<> TownPlacementSystem::RunNavMeshUpdates() {
    _isNavMeshUpdateRunning = true;
    // The guard clears the flag however the coroutine ends. Were it left set, no later request
    // could start a run.
    const ScopeGuard ended([this] { _isNavMeshUpdateRunning = false; });
    // Waiting here gathers the requests of one frame, so a batch of ten objects leads to one
    // update.
    co_await EndOfFrame(DestroyToken());
    // The pending flag is taken down before the work starts, so a request that arrives during
    // UpdateAsync raises it again and gets another pass. The surface is tested each time because
    // it may have gone during the wait.
    while (std::exchange(_hasPendingNavMeshUpdate, false) && _surface2D) {
        // Only a surface that already has data is updated in the background; one without data is
        // built in full first.
        if (_surface2D->HasData()) {
            co_await _surface2D->UpdateAsync();
        } else {
            _surface2D->Build();
        }
    }
}

}  // namespace qm
