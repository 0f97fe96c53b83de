#pragma once

#include "data/gamedata/rows/TileObjectData.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace qm {

class Grid;
class WorldYSorter;

/// Stands on the centre of a tile object's origin cell and holds its art, the visual root, over the footprint.
/// Footprints are given already swapped for a flipped object.
class TileObjectAnchorController final : public Component {
public:
    /// Floors go without a sorter.
    void Initialize(Handle<SceneObject> visualRoot, bool attachWorldYSorter = true);
    Handle<SceneObject> VisualRoot() const { return _visualRoot; }
    bool IsFlipped() const { return _isFlipped; }

    /// Everything that a move takes: position, offset, flip and depth.
    void Place(const TileObjectData& row, Vec3Int originCell, Vec3 cellCenterWorld, bool isFlipped);
    void SetWorldPosition(Vec3 position);
    /// Art that is aligned to the cell plane lies on the footprint; other art stands on it.
    void ApplyVisualOffsetAndFlip(Vec2 offset, bool isFlipped, Vec2Int footprint, Vec3Int originCell,
                                  bool alignToCellPlane = false);

    void ApplyFootprintSortDepth(Vec3Int originCell, Vec2Int footprint);
    void OverrideSortDepthHalfCells(int depthHalfCells);
    void RefreshSortingOrder();
    void SetSortingGrid(Handle<Grid> grid);

    void PlayTapPunch();
    void KillTapPunchTween() { _tapPunchTween.Kill(); }

    Vec2 CalculateFootprintBaseOffset(Vec2Int footprint) const;
    /// From the origin cell's centre to the footprint's.
    Vec2 CalculateCellPlaneOffset(Vec2Int footprint) const;
    float CalculateOddColumnYOffset(int originCellX) const;

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override { KillTapPunchTween(); }

    Handle<SceneObject> _visualRoot;
    Handle<WorldYSorter> _worldYSorter;
    float _tileWorldWidth = 1;
    float _tileWorldHeight = 0.5f;
    bool _useOddColumnYOffset = false;
    float _tapPunchScale = 0.12f;
    Seconds _tapPunchDuration = 0.22f;
    int _tapPunchVibrato = 6;
    float _tapPunchElasticity = 0.7f;

    Vec3 _initialVisualScale{1};
    Vec3 _initialAnchorScale{1};
    bool _isFlipped = false;
    Tween _tapPunchTween;
};

}  // namespace qm
