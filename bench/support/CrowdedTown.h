#pragma once

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "framework/scenes/SceneName.h"
#include "support/BenchEngine.h"
#include "town/land/TownTilemapSystem.h"
#include "town/layout/Footprint.h"

namespace qm {

/// A bench, a cushion and two posts, which share a plot of 4 by 3 cells.
struct PlotMember {
    int TileObjectId, X, Y;
};
inline constexpr PlotMember Plot[] = {{1005, 0, 0}, {1000, 0, 1}, {1002, 2, 1}, {1002, 2, 2}};
inline constexpr Vec2Int PlotSize(4, 3);
inline constexpr int PlotsPerRow = 10;

/// The real town with a suburb of its own beyond the land's edge, since so many objects would not fit on the land.
class CrowdedTown {
public:
    static constexpr Vec3Int SuburbOrigin{20, 0, 0};

    explicit CrowdedTown(int objectCount) : _rows(objectCount / std::ssize(Plot) / PlotsPerRow) {
        GameDataContainer::Initialize();
        PlayerSaveData& save = SaveDataController::Instance()->PlayerData();
        for (int plot = 0; plot < _rows * PlotsPerRow; ++plot) {
            const Vec2Int corner = Vec2Int(SuburbOrigin) + Vec2Int(plot % PlotsPerRow, plot / PlotsPerRow) * PlotSize;
            for (const auto& [id, x, y] : Plot) {
                save.PlacedTiles().push_back(
                    std::make_shared<TownTilePlacementSaveRecord>(id, corner.x + x, corner.y + y, false));
            }
        }
        save.MarkDirty();
        Engine.Tick();
    }

    /// The town is built on the next frame.
    Handle<Scene> Open() const {
        const auto scene = Scenes::Load(SceneName::Town);
        Tilemap& ground = *Scenes::FindComponent<TownTilemapSystem>()->GroundTilemap();
        ForEachFootprintCell(SuburbOrigin, PlotSize * Vec2Int(PlotsPerRow, _rows),
                             [&](Vec3Int cell) { ground.SetTile(cell, {}); });
        return scene;
    }

    BenchEngine Engine;

private:
    int _rows;
};

}  // namespace qm
