#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/Handle.h"
#include "town/layout/TileObjectGroupLayout.h"
#include "town/layout/TilePlacement.h"

namespace qm {

class TownPlacementSystem;
struct TownTilePlacementSaveRecord;

/// Several placed objects that are collected and then moved together. Nothing changes in the town before `TryCommit`.
class TownMultiSelectionSession {
public:
    struct Pick : TileObjectGroupMember {
        std::shared_ptr<TownTilePlacementSaveRecord> SaveData;
    };

    explicit TownMultiSelectionSession(Handle<TownPlacementSystem> placementSystem)
        : _placementSystem(std::move(placementSystem)) {}

    int Count() const { return static_cast<int>(_picks.size()); }
    std::span<const Pick> Picks() const { return _picks; }
    /// Only while collecting, and each object once.
    bool TryAdd(const PlacedTileInfo& info, std::shared_ptr<TownTilePlacementSaveRecord> saveData);
    bool ContainsPickAt(TileObjectLayer layer, Vec3Int cell) const;

    /// Ends the collecting, unless there is no pick.
    bool BeginMove();
    /// Goes back to collecting.
    void CancelMove();
    bool IsMoving() const { return _layout.has_value(); }
    /// Keeps the group within the ground's bounds.
    void MoveTo(Vec3Int delta);
    Vec3Int Delta() const { return _delta; }
    bool HasPendingMove() const { return _delta != Vec3Int(0); }
    /// Whether the group fits at `Delta`.
    bool IsValid() const { return _isValid; }
    void RefreshValidity();

    /// The picks' cells, moved by `Delta`.
    std::vector<LayerCell> GetShownCells() const;
    /// Whether the moving group is shown over the cell, on either layer.
    bool ContainsCell(Vec3Int cell) const { return _layout && _layout->ContainsCell(cell, _delta); }
    /// Whether a pick really stands there.
    bool OwnsConfirmedCell(TileObjectLayer layer, Vec3Int cell) const;

    /// Moves every member in the town and in the save, or none. The group stays together either way.
    bool TryCommit();

private:
    static TilePlacementRequest RequestFor(const Pick& pick, Vec3Int delta);
    void Restore(size_t liftedCount);
    void ApplyCommit();

    Handle<TownPlacementSystem> _placementSystem;
    std::vector<Pick> _picks;
    std::optional<TileObjectGroupLayout> _layout;
    Vec3Int _delta{0};
    bool _isValid = false;
};

}  // namespace qm
