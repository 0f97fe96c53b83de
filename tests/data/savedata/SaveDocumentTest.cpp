/*
 * Checks the path of a save document from stored JSON to typed domains and back. Text goes through
 * PlayerSaveData::Deserialize, older layouts through MigrateSave, and InitializeRuntimeState
 * settles the result before it is serialized. The later tests work on the fixture's shared Save()
 * and check which domains a change flags, how those flags are consumed and when repair runs again.
 */
#include <gmock/gmock.h>
#include <filesystem>

#include "core/json/Json.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveMigrations.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using SaveDocumentTest = SaveTest;

TEST_F(SaveDocumentTest, EveryFieldIsWrittenBackAsItWasStored) {
    // Parsing and dumping the sample first puts it in the writer's own formatting, so the
    // comparison below fails on content and not on whitespace.
    const std::string stored = Json::Parse(SampleSave("every-field")).Dump();
    const auto save = PlayerSaveData::Deserialize(stored);
    save->InitializeRuntimeState();
    EXPECT_EQ(save->Serialize(), stored);
    EXPECT_EQ(save->SerializeDomain(SaveDomain::Piggybank), R"({"CurrentStage":2,"AccumulatedCoin":11})");
    EXPECT_EQ(ToDocumentKey(SaveDomain::PendingRewards), "pendingRewards");
    // SaveDomainCount is one past the last domain, the nearest value that must be refused.
    EXPECT_THROW(save->GetDomain(static_cast<SaveDomain>(SaveDomainCount)), OutOfRangeError);
}

TEST_F(SaveDocumentTest, TheOldestSaveMovesIntoTheDomains) {
    const PlayerSaveData& save = LoadSave(SampleSave("flat"));
    EXPECT_EQ(save.Coin(), 100);
    EXPECT_EQ(save.Currency().FreeGem(), 40);
    EXPECT_EQ(save.Nickname(), "Old");
    EXPECT_THAT(save.Progress().CompletedTutorialIndices(), ElementsAre(1, 2, 3, 4, 6));
    EXPECT_EQ(save.PlacedTiles().at(0)->PaletteId, PaintPaletteIds::Original);
    EXPECT_EQ(save.PlacedTiles().at(0)->State, TileObjectState::Active);
    EXPECT_EQ(save.PlacedTiles().at(0)->InstanceId.size(), 32u);
    EXPECT_TRUE(save.Season().FindPassSaveData(1));

    const Json written = Json::Parse(save.Serialize());
    // One root member per domain also shows that no flat key of the old layout is left beside
    // them.
    EXPECT_EQ(written.Members().size(), static_cast<std::size_t>(SaveDomainCount));
    EXPECT_EQ(written["_liveOps"]["_liveOpsEvents"].Items().at(0)["Progress"]["$type"].StringOr(),
              "Quiltmoor.SaveData.Models.FishMergeSaveRecord, Quiltmoor.Data");
}

// The third tile stores no palette: it gets 1 when migration starts at 23 or 24, but stays 0 from
// 33. The fifth stores 3, which only the start at 23 overwrites with 1. The fourth differs from
// the third only by its random seed, which keeps it at 0 from 24.
TEST_F(SaveDocumentTest, OnlyTheMigrationsAfterTheStoredSchemaRun) {
    const auto palettesFrom = [](int schema) {
        const auto save = PlayerSaveData::Deserialize(R"({"_town":{"_placedTiles":[
            {"TileObjectId":1042}, {"TileObjectId":1005}, {"TileObjectId":3017},
            {"TileObjectId":3017,"ColorRandomSeed":77}, {"TileObjectId":3017,"PaletteId":3}]}})");
        MigrateSave(*save, schema, PlayerSaveData::SaveSchemaVersion);
        std::vector<int> palettes;
        for (const auto& placement : save->PlacedTiles()) palettes.push_back(placement->PaletteId);
        return palettes;
    };
    EXPECT_THAT(palettesFrom(23), ElementsAre(1, 0, 1, 1, 1));
    EXPECT_THAT(palettesFrom(24), ElementsAre(0, 0, 1, 0, 3));
    EXPECT_THAT(palettesFrom(33), ElementsAre(0, 0, 0, 0, 3));
}

TEST_F(SaveDocumentTest, ATypeTagNamesOnlyAnEventsProgress) {
    for (const std::string tag : {"Quiltmoor.SaveData.Models.CatSaveRecord, Quiltmoor.Data", "Other.CardShowProgress",
                                  "Quiltmoor.SaveData.Models.", ""}) {
        const std::string json = R"({"_liveOps":{"_liveOpsEvents":[{"Progress":{"$type":")" + tag + R"("}}]}})";
        EXPECT_THROW(PlayerSaveData::Deserialize(json), FormatError) << tag;
    }
}

TEST_F(SaveDocumentTest, OnlyRealChangesAreAnnouncedAndFlagged) {
    int changes = 0;
    const Subscription watch = Save().OnChanged.Watch([&] { ++changes; });
    Save().InitializeRuntimeState();
    // A new save already holds 0 coins, so this sets an equal value and must stay silent.
    Save().SetCoin(0);
    EXPECT_EQ(changes, 0);

    Save().SetCoin(5);
    // Creating the pass and setting its Exp count as one change in total; the same lookup on the
    // next line finds the record again and adds none.
    Save().Season().GetOrCreatePassSaveData(2, 4)->Exp = 300;
    EXPECT_EQ(Save().Season().GetOrCreatePassSaveData(2, 4)->Exp, 300);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Save().ConsumeDirtyDomains(), ToFlag(SaveDomain::Currency) | ToFlag(SaveDomain::Pass));
    // A different second argument does not hand back the progress stored for 4.
    EXPECT_EQ(Save().Season().GetOrCreatePassSaveData(2, 5)->Exp, 0);

    Save().MarkDirty();
    // MarkDirty without a domain sets all 21 low bits, and consuming them clears them, as the next
    // check shows.
    EXPECT_EQ(ToInt(Save().ConsumeDirtyDomains()), 0x1FFFFF);
    EXPECT_EQ(Save().ConsumeDirtyDomains(), SaveDomainFlags::None);
}

/// No build writes a domain as nothing, so that one stored as nothing was lost: not a new game, nor one that any of the
/// fuzzer's seeds becomes once read, migrated and written again.
TEST_F(SaveDocumentTest, NoDomainIsWrittenAsNothing) {
    const auto domainsOfNothing = [] {
        // Saving first matters, because the check reads the text on disk and not the object in
        // memory.
        SaveDataController::Find()->SaveNow();
        const Json written = Json::Parse(SaveDataController::LoadRawJsonFromDisk());
        std::string found;
        for (const SaveDomain domain : EnumValues<SaveDomain>()) {
            const Json& stored = written[SaveDomainRootKeys::ForDomain(domain)];
            if (!stored.IsObject() || stored.Members().empty()) found += " " + EnumName(domain);
        }
        return found;
    };
    EXPECT_EQ(domainsOfNothing(), "") << "a new game";
    // A seed that fails to parse may log this error, so it is allowed before the loop starts.
    TestLog::AllowErrors("파싱 실패");
    for (const auto& seed : std::filesystem::directory_iterator(SampleSaves())) {
        LoadSave(ReadFile(seed.path()));
        EXPECT_EQ(domainsOfNothing(), "") << seed.path().filename();
    }
}

TEST_F(SaveDocumentTest, RepairRunsAgainOnlyAfterAChangeOrNewTables) {
    const auto repairedStage = [] {
        // This plain write flags nothing, so the 0 survives unless something else makes repair
        // run.
        Save().Piggybank().CurrentStage = 0;
        Save().InitializeRuntimeState();
        return Save().Piggybank().CurrentStage;
    };
    EXPECT_EQ(repairedStage(), 0);
    // The coin change flags its own domain, which is not enough to have the piggy bank repaired.
    Save().SetCoin(1);
    EXPECT_EQ(repairedStage(), 0);
    Save().MarkDirty();
    EXPECT_EQ(repairedStage(), 1);
    // The previous call used up the flags, so here the reloaded tables alone bring the repair
    // back.
    LoadTables();
    EXPECT_EQ(repairedStage(), 1);
}

}  // namespace
}  // namespace qm
