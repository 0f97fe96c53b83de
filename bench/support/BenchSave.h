/*
 * Builds on the bench engine a save of adjustable size, written straight into the current save's
 * lists and then settled, so that benchmarks start from a state with no change pending from the
 * setup.
 */
#pragma once

#include <memory>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "support/BenchEngine.h"

namespace qm {

/// An engine with the shipped tables and a long-time player's save.
class BenchSave : public BenchEngine {
public:
    explicit BenchSave(int placementCount = 2000, int catCount = 60) {
        constexpr int FirstObjectId = 1000;
        constexpr int ObjectKindCount = 28;
        constexpr int TownWidth = 50;
        constexpr int CostumeId = 1001;

        GameDataContainer::Initialize();
        PlayerSaveData& save = CurrentSave();
        save.SetLevel(500);
        for (int i = 0; i < placementCount; ++i) {
            // Kinds repeat after 28 and rows after 50 cells: placement 120 is kind 1008 at (20,
            // 2).
            const int kind = FirstObjectId + i % ObjectKindCount;
            save.PlacedTiles().push_back(
                std::make_shared<TownTilePlacementSaveRecord>(kind, i % TownWidth, i / TownWidth, false));
            save.PlacedTiles().back()->Level = 1;
        }
        // As many costumes are owned as there are cats, since each cat wears one.
        save.CatsDomain().CatSkin()[CostumeId] = catCount;
        for (int i = 0; i < catCount; ++i) {
            save.Cats().push_back(std::make_shared<CatSaveRecord>(1000));
            save.Cats().back()->EquippedSkins = {{CatSkinSlotType::Head, CostumeId}};
        }
        save.MarkDirty();
        save.InitializeRuntimeState();
        // Runs the end of a frame, where a changed save is written.
        Tick();
    }
};

}  // namespace qm
