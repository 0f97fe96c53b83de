#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/Files.h"

#include "data/savedata/SaveDataController.h"
#include "support/EngineTest.h"
#include "support/TestTables.h"

namespace qm {

/// A running engine with the shipped tables and a new player's save.
class SaveTest : public EngineTest {
protected:
    /// With some of the tables replaced: see LoadTables.
    explicit SaveTest(TableTexts replacedTables = {}) {
        LoadTables(std::move(replacedTables));
        SaveDataController::Instance();
    }

    static PlayerSaveData& Save() { return CurrentSave(); }

    /// The save fuzzer's seeds. The build links the project's assets folder beside the executable.
    static std::filesystem::path SampleSaves() {
        return std::filesystem::canonical("/proc/self/exe").parent_path() / "content/../tests/fuzz/SaveFuzz";
    }
    /// One of the seeds, such as "every-field".
    static std::string SampleSave(std::string_view name) {
        return ReadFile(SampleSaves() / fmt::format("{}.json", name));
    }

    /// Replaces the live save, as a cloud restore does.
    static PlayerSaveData& LoadSave(std::string json) {
        SaveDataController::OverwriteRawJsonOnDisk(std::move(json));
        SaveDataController::Instance()->ResetForRestart();
        return Save();
    }

    static std::shared_ptr<CatSaveRecord> GiveCat(int catId = 1000) {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(catId));
        cat->EnsureDefaults();
        Save().MarkDirty();
        return cat;
    }

    static std::shared_ptr<TownTilePlacementSaveRecord> PlaceTile(int tileObjectId, int cellX = 0, int cellY = 0) {
        const auto placement = std::make_shared<TownTilePlacementSaveRecord>(tileObjectId, cellX, cellY, false);
        Save().PlacedTiles().push_back(placement);
        Save().MarkDirty();
        return placement;
    }
};

}  // namespace qm
