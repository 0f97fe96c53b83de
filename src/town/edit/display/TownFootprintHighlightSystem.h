#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tilemap/Tilemap.h"

namespace qm {

/// Marks the ground under one object, to show which is meant. Found through `SceneServices`.
class ITownFootprintHighlight {
public:
    /// Replaces the earlier mark.
    virtual void Show(Vec3Int originCell, Vec2Int footprintSize) = 0;
    virtual void Clear() = 0;

protected:
    ~ITownFootprintHighlight() = default;
};

/// Borrows edit mode's highlight tilemap, and sinks it beneath the floors while it does.
class TownFootprintHighlightSystem final : public Component, public ITownFootprintHighlight {
public:
    static constexpr int BelowFloorSortingOrder = -1;
    /// So that the mark peeps out from under a floor.
    static constexpr float OversizedCellScale = 1.12f;

    void Show(Vec3Int originCell, Vec2Int footprintSize) override;
    void Clear() override;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Handle<Tilemap> _highlightTilemap;
    Tile _highlightTile;

    std::vector<Vec3Int> _paintedCells;
    std::optional<int> _originalSortingOrder;
};

}  // namespace qm
