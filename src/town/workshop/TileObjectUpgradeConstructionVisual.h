#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

class SkeletonAnimation;
class TownTilemapSystem;

/// The construction site on an object that is being upgraded: a fence along every side of its footprint and a mole
/// at work on one spot in front.
class TileObjectUpgradeConstructionVisual final : public Component {
public:
    static constexpr std::array<std::string_view, 2> RepairAnimationNames{"behavior@fix_0_loop", "behavior@fix_1_loop"};

    /// Fences the footprint that starts at `originCell`, afresh.
    void Build(Vec3Int originCell, Vec2Int footprint);
    /// Takes the fence down and sends the mole away.
    void Clear();

    const std::vector<Handle<SceneObject>>& SpawnedPieces() const { return _spawnedPieces; }
    const Handle<SkeletonAnimation>& MoleBuilder() const { return _moleBuilderSpine; }

private:
    void Bind(Fields& fields) override;

    void SpawnPiece(Vec3 localPosition, bool isFront, bool isLeft);
    void PlaceBuilder(const std::vector<Vec3Int>& frontCells, Vec3 origin);

    TemplateRef _perimeterPiecePrefab;
    /// Front pieces draw this much above the object, back pieces as much below it.
    int _frontBackSortingOffset = 100;
    /// The fence art faces right: the pieces on the left are mirrored to meet at the corners.
    bool _flipLeftSide = true;
    Vec3 _fencePivotOffset{0};
    Handle<SkeletonAnimation> _moleBuilderSpine;
    Vec3 _moleBuilderPivotOffset{0};

    std::vector<Handle<SceneObject>> _spawnedPieces;
    Handle<TownTilemapSystem> _tilemapSystem;
};

}  // namespace qm
