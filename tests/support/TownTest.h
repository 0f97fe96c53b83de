#pragma once

#include <utility>

#include "framework/scenes/SceneName.h"
#include "support/SaveTest.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/visuals/TownObjectVisualSystem.h"

namespace qm {

/// A save, and the town's scene built from it: fill the save, then call `LoadTown`.
class TownTest : public SaveTest {
protected:
    explicit TownTest(TableTexts replacedTables = {}) : SaveTest(std::move(replacedTables)) {}

    /// Takes down the town that stands, if any.
    void LoadTown() {
        if (const auto town = Scenes::Find(SceneName::Town)) Scenes::Unload(town);
        Scenes::Load(SceneName::Town);
        Tick();
    }

    static TownPlacementSystem& Placement() { return *Scenes::FindComponent<TownPlacementSystem>(); }
    static TownObjectVisualSystem& Visuals() { return *Scenes::FindComponent<TownObjectVisualSystem>(); }
    static TownRuntimeSet& Registry() { return *Scenes::FindComponent<TownRuntimeSet>(); }
    static TownTilemapSystem& Land() { return *Scenes::FindComponent<TownTilemapSystem>(); }
    static Handle<TileObjectBehaviorController> ObjectAt(int x, int y) {
        return Registry().TryGetTileObjectControllerByOrigin({x, y, 0});
    }
};

}  // namespace qm
