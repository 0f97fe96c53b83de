#pragma once

#include <memory>
#include <vector>

#include "core/Handle.h"
#include "town/edit/display/TownPackagePreviewRenderer.h"
#include "town/layout/ThemePackagePlacementLogic.h"

namespace qm {

class TownPlacementSystem;
class TownTilemapSystem;
struct PendingRewardSaveRecord;

/// A theme on its way into the town: a preview that is moved about, and then installed in one piece.
class TownPackagePlacementSession {
public:
    using PendingReward = std::shared_ptr<PendingRewardSaveRecord>;

    /// The objects' colours as they were drawn.
    static constexpr int PackageChromaPaletteId = 1;

    enum class StartFailure { None, NoBlueprint, NoSpace };
    struct StartResult {
        std::unique_ptr<TownPackagePlacementSession> Session;
        StartFailure Failure = StartFailure::None;
    };

    /// Starts where the theme fits, as near the given cell as may be; failing that, where the player can make room.
    static StartResult TryCreate(int themeIndex, PendingReward pendingRecord,
                                 Handle<TownPlacementSystem> placementSystem, Handle<TownTilemapSystem> tilemapSystem,
                                 Vec3Int cameraCenterCell);

    const ThemePackageBlueprint& Blueprint() const { return _blueprint; }
    int ThemeIndex() const { return _blueprint.ThemeIndex; }
    const PendingReward& PendingRecord() const { return _pendingRecord; }

    /// It lasts as long as the session.
    void ShowPreview();
    Vec3Int AnchorCell() const { return _anchorCell; }
    /// Keeps the theme within the ground's bounds.
    void MoveTo(Vec3Int anchorCell);
    bool IsValid() const { return _isValid; }
    void RefreshValidity();

    const std::vector<LayerCell>& OccupiedCells() const { return _occupiedCells; }
    /// On either layer.
    bool ContainsCell(Vec3Int cell) const;
    Vec3 GetCenterWorld() const;
    /// The corner that is lowest on the screen.
    Vec3 GetWorldUiAnchor() const;

    /// Places and saves every member and uses up the pending reward, or does nothing.
    bool TryCommit();

private:
    TownPackagePlacementSession() = default;

    void SetAnchor(Vec3Int anchorCell);

    ThemePackageBlueprint _blueprint;
    PendingReward _pendingRecord;
    Handle<TownPlacementSystem> _placementSystem;
    Handle<TownTilemapSystem> _tilemapSystem;
    TownPackagePreviewRenderer _preview;

    Vec3Int _anchorCell{0};
    std::vector<LayerCell> _occupiedCells;
    bool _isValid = false;
};

}  // namespace qm
