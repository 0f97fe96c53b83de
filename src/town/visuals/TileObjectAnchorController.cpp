/*
 * Turns a footprint, a flip and an origin cell into the offset and mirroring of an object's art,
 * and hands the matching depth to a sorter. Initialize has to come first, because it records the
 * rest scales that placing and the tap punch build on. Place then sets offset and depth before it
 * moves the anchor, and the move ends by refreshing the sorting order. An object without a sorter
 * goes through the same calls, and their sorting steps do nothing.
 */
#include "town/visuals/TileObjectAnchorController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/gamedata/TileObjectFootprintUtils.h"
#include "engine/scene/Fields.h"
#include "town/layout/TileObjectDepthSorter.h"
#include "town/visuals/WorldYSorter.h"

namespace qm {

QM_COMPONENT(TileObjectAnchorController);

void TileObjectAnchorController::Bind(Fields& fields) {
    fields.Value("_tileWorldWidth", _tileWorldWidth);
    fields.Value("_tileWorldHeight", _tileWorldHeight);
    fields.Value("_useOddColumnYOffset", _useOddColumnYOffset);
    fields.Value("_tapPunchScale", _tapPunchScale);
    fields.Value("_tapPunchDuration", _tapPunchDuration);
    fields.Value("_tapPunchVibrato", _tapPunchVibrato);
    fields.Value("_tapPunchElasticity", _tapPunchElasticity);
}

void TileObjectAnchorController::Initialize(Handle<SceneObject> visualRoot, bool attachWorldYSorter) {
    _visualRoot = std::move(visualRoot);
    if (_visualRoot) _initialVisualScale = _visualRoot->LocalScale();
    _initialAnchorScale = Object().LocalScale();
    if (!attachWorldYSorter) return;
    _worldYSorter = Object().GetOrAddComponent<WorldYSorter>();
    _worldYSorter->SetSortAnchor(_visualRoot);
    _worldYSorter->MarkRendererCacheDirty();
    RefreshSortingOrder();
}

void TileObjectAnchorController::Place(const TileObjectData& row, Vec3Int originCell, Vec3 cellCenterWorld,
                                       bool isFlipped) {
    // Sets the depth before SetWorldPosition refreshes the order, so that one refresh covers both
    // the new depth and the new position.
    ApplyVisualOffsetAndFlip(row.Offset, isFlipped, TileObjectFootprintUtils::GetFootprintSize(&row, isFlipped),
                             originCell, row.Layer == TileObjectLayer::Floor);
    SetWorldPosition(cellCenterWorld);
}

void TileObjectAnchorController::SetWorldPosition(Vec3 position) {
    Object().SetPosition(position);
    RefreshSortingOrder();
}

void TileObjectAnchorController::ApplyVisualOffsetAndFlip(Vec2 offset, bool isFlipped, Vec2Int footprint,
                                                          Vec3Int originCell, bool alignToCellPlane) {
    _isFlipped = isFlipped;
    ApplyFootprintSortDepth(originCell, footprint);
    if (!_visualRoot) return;

    // The anchor's scale mirrors the row's offset with the art. The footprint was swapped already, and must not be.
    const float mirror = isFlipped ? -1 : 1;
    const Vec2 base = alignToCellPlane ? CalculateCellPlaneOffset(footprint) : CalculateFootprintBaseOffset(footprint);
    // With offset.x 0.1 and base.x 0.25, a flipped object gets a local x of -0.15. An anchor scale
    // of -1 turns that into 0.15: the mirrored -0.1 plus the unmirrored 0.25.
    _visualRoot->SetLocalPosition(
        Vec3(offset.x + mirror * base.x, offset.y + base.y + CalculateOddColumnYOffset(originCell.x), 0));
    _visualRoot->SetLocalScale(_initialVisualScale);
    // Built from the recorded scale, so repeated flips do not add up; `abs` leaves the sign to
    // `mirror` alone.
    Object().SetLocalScale({mirror * std::abs(_initialAnchorScale.x), _initialAnchorScale.y, _initialAnchorScale.z});
}

// With cells of 1 by 0.5, a 2x1 footprint gives (0.25, 0.125) and 1x1 gives zero. Sides below 1
// count as 1.
Vec2 TileObjectAnchorController::CalculateCellPlaneOffset(Vec2Int footprint) const {
    const Vec2Int size = glm::max(footprint, 1);
    return Vec2(_tileWorldWidth, _tileWorldHeight) / 4.f * Vec2(size.x - size.y, size.x + size.y - 2);
}

// Height follows the longer side only, so 2x1 and 1x2 stand equally high: 0.25 * 3 = 0.75 with
// cells 0.5 high.
Vec2 TileObjectAnchorController::CalculateFootprintBaseOffset(Vec2Int footprint) const {
    const int longerSide = std::max({footprint.x, footprint.y, 1});
    return {CalculateCellPlaneOffset(footprint).x, _tileWorldHeight / 2 * static_cast<float>(longerSide + 1)};
}

float TileObjectAnchorController::CalculateOddColumnYOffset(int originCellX) const {
    // Compared with 0 and not with 1, because the remainder of a negative odd column is -1.
    return _useOddColumnYOffset && originCellX % 2 != 0 ? _tileWorldHeight / 4 : 0;
}

void TileObjectAnchorController::ApplyFootprintSortDepth(Vec3Int originCell, Vec2Int footprint) {
    if (!_worldYSorter) return;
    _worldYSorter->SetDepthHalfCells(TileObjectDepthSorter::GetBaseDepthHalfCells(originCell, footprint));
}

// Holds until the next Place or ApplyVisualOffsetAndFlip, which sets the footprint's own depth
// again.
void TileObjectAnchorController::OverrideSortDepthHalfCells(int depthHalfCells) {
    if (_worldYSorter) _worldYSorter->SetDepthHalfCells(depthHalfCells);
    RefreshSortingOrder();
}

void TileObjectAnchorController::RefreshSortingOrder() {
    if (_worldYSorter) _worldYSorter->RefreshSortingOrder();
}

void TileObjectAnchorController::SetSortingGrid(Handle<Grid> grid) {
    if (_worldYSorter) _worldYSorter->SetGrid(std::move(grid));
}

void TileObjectAnchorController::PlayTapPunch() {
    if (!_visualRoot) return;
    KillTapPunchTween();
    const Vec3 punch(glm::abs(Vec2(_initialVisualScale)) * _tapPunchScale, 0);
    // The callback holds its own copies of root and scale, so it does not reach back into this
    // component.
    _tapPunchTween = Tween::PunchScale(_visualRoot, punch, _tapPunchDuration, _tapPunchVibrato, _tapPunchElasticity)
                         .OnKill([root = _visualRoot, scale = _initialVisualScale] {
                             if (root) root->SetLocalScale(scale);
                         });
}

}  // namespace qm
