/*
 * Surrounds a tile object's footprint with fence pieces and stands an animated mole at one front
 * cell. Build clears the previous site, walks the ring of cells around the footprint and spawns a
 * piece per side cell, collecting the front cells from which the mole's spot is drawn at random.
 * Spawned pieces are kept so that Clear can destroy them, while the mole is one reused object that
 * is only switched on and off.
 */
#include "town/workshop/TileObjectUpgradeConstructionVisual.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/land/TownTilemapSystem.h"

namespace qm {

QM_COMPONENT(TileObjectUpgradeConstructionVisual);

void TileObjectUpgradeConstructionVisual::Bind(Fields& fields) {
    fields.Value("_perimeterPiecePrefab", _perimeterPiecePrefab);
    fields.Value("_frontBackSortingOffset", _frontBackSortingOffset);
    fields.Value("_flipLeftSide", _flipLeftSide);
    fields.Value("_fencePivotOffset", _fencePivotOffset);
    fields.Optional("_moleBuilderSpine", _moleBuilderSpine);
    fields.Value("_moleBuilderPivotOffset", _moleBuilderPivotOffset);
}

void TileObjectUpgradeConstructionVisual::Build(Vec3Int originCell, Vec2Int footprint) {
    if (!_tilemapSystem) _tilemapSystem = Scenes::FindComponent<TownTilemapSystem>();
    // Clearing comes before the tilemap check, so a failed build leaves no old fence standing.
    Clear();
    if (!_tilemapSystem) {
        Log::Error("[TileObjectUpgradeConstructionVisual] TownTilemapSystem을 찾지 못했습니다.");
        return;
    }
    // A zero or negative size counts as one cell, which also keeps the clamp bounds below in
    // order.
    const int fx = std::max(footprint.x, 1), fy = std::max(footprint.y, 1);
    const int ox = originCell.x, oy = originCell.y;
    const Vec3 origin = _tilemapSystem->GetCellCenterWorld(originCell);
    // The x + y of the footprint's centre, in halves: a 2 x 2 object's centre lies between its cells.
    const float centreSum = (ox + (fx - 1) / 2.0f) + (oy + (fy - 1) / 2.0f);

    std::vector<Vec3Int> frontCells;
    for (int dx = -1; dx <= fx; ++dx) {
        for (int dy = -1; dy <= fy; ++dy) {
            const bool alongX = dx >= 0 && dx < fx, alongY = dy >= 0 && dy < fy;
            // Equal flags mean a cell inside the footprint or a corner of the ring; neither gets a
            // piece.
            if (alongX == alongY) continue;
            const Vec3Int cell{ox + dx, oy + dy, 0};
            const Vec3 outside = _tilemapSystem->GetCellCenterWorld(cell);
            // Clamping gives the footprint cell next to this one, and the midpoint of the two is
            // their shared edge: for 2 x 2 at (0, 0), cell (2, 1) pairs with (1, 1).
            const Vec3 inside = _tilemapSystem->GetCellCenterWorld(
                {std::clamp(cell.x, ox, ox + fx - 1), std::clamp(cell.y, oy, oy + fy - 1), 0});
            const bool isFront = static_cast<float>(cell.x + cell.y) < centreSum;
            SpawnPiece((outside + inside) * 0.5f - origin + _fencePivotOffset, isFront, outside.x < origin.x);
            if (isFront) frontCells.push_back(cell);
        }
    }
    PlaceBuilder(frontCells, origin);
}

void TileObjectUpgradeConstructionVisual::SpawnPiece(Vec3 localPosition, bool isFront, bool isLeft) {
    if (!_perimeterPiecePrefab) return;
    const auto piece = _perimeterPiecePrefab->Instantiate(Object());
    piece->SetLocalPosition(localPosition);
    Vec3 scale = piece->LocalScale();
    // With _flipLeftSide on, front right and back left pieces are mirrored; off, the other two
    // are.
    const bool isMirrored = isFront ? isLeft != _flipLeftSide : isLeft == _flipLeftSide;
    scale.x = isMirrored ? -std::abs(scale.x) : std::abs(scale.x);
    piece->SetLocalScale(scale);
    const int offset = isFront ? _frontBackSortingOffset : -_frontBackSortingOffset;
    // Shifting each order, rather than setting it, keeps the layering within a piece.
    for (const auto& renderer : piece->GetComponentsInChildren<Renderer>(Inactive::Include))
        renderer->SetSortingOrder(renderer->SortingOrder() + offset);
    _spawnedPieces.push_back(piece);
}

void TileObjectUpgradeConstructionVisual::PlaceBuilder(const std::vector<Vec3Int>& frontCells, Vec3 origin) {
    // Without a front cell the mole stays hidden, as Clear left it.
    if (!_moleBuilderSpine || frontCells.empty()) return;
    const Vec3 cell = _tilemapSystem->GetCellCenterWorld(Random::Shared().Pick(frontCells));
    SceneObject& builder = _moleBuilderSpine->Object();
    builder.SetLocalPosition(cell - origin + _moleBuilderPivotOffset);
    builder.SetActive(true);
    Vec3 scale = builder.LocalScale();
    scale.x = cell.x < origin.x ? -std::abs(scale.x) : std::abs(scale.x);
    builder.SetLocalScale(scale);
    const std::string_view animation = Random::Shared().Pick(RepairAnimationNames);
    AnimationState* state = _moleBuilderSpine->State();
    if (state && _moleBuilderSpine->HasAnimation(animation)) state->SetAnimation(0, animation, true);
}

void TileObjectUpgradeConstructionVisual::Clear() {
    for (const auto& piece : _spawnedPieces) {
        // A piece may already be gone, so its handle is tested first.
        if (piece) piece->Destroy();
    }
    _spawnedPieces.clear();
    if (_moleBuilderSpine) _moleBuilderSpine->Object().SetActive(false);
}

}  // namespace qm
