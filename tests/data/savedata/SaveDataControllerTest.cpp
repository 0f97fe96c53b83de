#include <gmock/gmock.h>

#include "core/json/Json.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "platform/Database.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class SaveDataControllerTest : public SaveTest {
protected:
    static SaveDataController& Controller() { return *SaveDataController::Find(); }

    /// What would be there if the process were killed now.
    static std::string OnDisk(std::string_view key) {
        Database file(Environment::Current().DataDir / "preferences.db");
        const auto rows = file.Run("SELECT value FROM preferences WHERE key = ?", {std::string(key)});
        return rows.empty() ? "" : std::get<std::string>(rows[0][0]);
    }
    static int CoinsIn(std::string_view json) {
        return Json::TryParse(json).value_or(Json())["_currency"]["_coin"].IntOr(-1);
    }
    static int WrittenCoins() { return CoinsIn(SaveDataController::LoadRawJsonFromDisk()); }
    static int DurableCoins() { return CoinsIn(OnDisk(SaveDataController::SaveKey)); }
};

TEST_F(SaveDataControllerTest, AFramesChangesAreWrittenOnceAndFlushedOnRequest) {
    Save().SetCoin(1);
    Save().SetCoin(2);
    EXPECT_EQ(WrittenCoins(), -1);
    Tick();
    EXPECT_EQ(WrittenCoins(), 2);
    EXPECT_EQ(DurableCoins(), -1);

    const std::string savedAt = Save().SavedAt();
    Tick(3);
    EXPECT_EQ(Save().SavedAt(), savedAt);
    Controller().RequestDurableSave();
    EXPECT_EQ(DurableCoins(), 2);

    Save().SetCoin(3);
    Controller().RequestDurableSave();
    Save().SetCoin(4);
    Tick();
    EXPECT_EQ(DurableCoins(), 4);
}

TEST_F(SaveDataControllerTest, LeavingTheGameWritesAPendingChangeFirst) {
    Save().SetCoin(1);
    Application::SetFocused(false);
    EXPECT_EQ(DurableCoins(), 1);
    Save().SetCoin(2);
    Application::SetPaused(true);
    EXPECT_EQ(DurableCoins(), 2);
    Save().SetCoin(3);
    RestartEngine();
    EXPECT_EQ(FindCurrentSave(), nullptr);
    EXPECT_EQ(Save().Coin(), 3);
}

TEST_F(SaveDataControllerTest, AnUnreadableSaveIsKeptAndReportedAndTheGameStartsFresh) {
    int reports = 0;
    SaveDataController::SetReportNonFatalExceptionCallback([&](const std::exception&) { ++reports; });
    const std::string unreadable[] = {
        R"({"_currency":{"_coin":7)",
        "[1]",
        R"({"_currency":{"_coin":"many"}})",
        R"({"_currency":{"_coin":1e300}})",
        R"({"_currency":{"_coin":99999999999}})",
        R"({"_town":{"_placedTiles":7}})",
        R"({"_level":{}})",
        std::string(100'000, '['),
    };
    for (const std::string& text : unreadable) {
        EXPECT_EQ(LoadSave(text).Level(), 1);
        EXPECT_TRUE(TestLog::TakeError("세이브 파싱 실패")) << text;
    }
    EXPECT_EQ(reports, std::ssize(unreadable));

    Controller().SaveNow();
    EXPECT_EQ(DurableCoins(), 0);
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable"), unreadable[0]);
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable_2"), unreadable[1]);
}

TEST_F(SaveDataControllerTest, ASaveThatCannotReachTheDiskIsAnnouncedAndTriedAgainUntilItDoes) {
    std::vector<bool> announced;
    Controller().OnCanSaveChanged.Subscribe(&Controller(), [&](bool canSave) { announced.push_back(canSave); });
    Save().SetCoin(5);
    {
        const FileSizeLimit full(1'000);
        Controller().RequestDurableSave();
        Tick();
        EXPECT_FALSE(Controller().CanSave());
        EXPECT_EQ(TestLog::Count(LogLevel::Error, "Nothing was saved"), 1);
        RunFor(SaveDataController::RetrySeconds - 1);
        EXPECT_EQ(TestLog::Count(LogLevel::Error, "Nothing was saved"), 1);
        RunFor(2);
        EXPECT_EQ(TestLog::Count(LogLevel::Error, "Nothing was saved"), 2);
        EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
    }
    EXPECT_EQ(DurableCoins(), -1);
    RunFor(SaveDataController::RetrySeconds);
    EXPECT_TRUE(Controller().CanSave());
    EXPECT_EQ(DurableCoins(), 5);
    EXPECT_THAT(announced, ElementsAre(false, true));
}

TEST_F(SaveDataControllerTest, NullAndNewerSavesLoad) {
    EXPECT_EQ(LoadSave("null").SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    EXPECT_EQ(LoadSave(R"({"_meta":{"_schemaVersion":99},"_currency":{"_coin":8},"_future":[]})").Coin(), 8);
    EXPECT_EQ(Save().SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "다운그레이드"), 1);
}

TEST_F(SaveDataControllerTest, ARestoreIsNotOverwrittenByTheSaveThatItReplaced) {
    PlayerSaveData& replaced = Save();
    replaced.SetCoin(1);
    RemoteSaveBookkeeping::SetLastSeenServerSavedAt("seen");
    LoadSave(R"({"_currency":{"_coin":50}})");
    replaced.SetCoin(2);
    Tick();
    EXPECT_EQ(WrittenCoins(), 50);
    EXPECT_EQ(RemoteSaveBookkeeping::LastSeenServerSavedAt(), "seen");

    Controller().ResetData();
    EXPECT_EQ(WrittenCoins(), 0);
    EXPECT_EQ(DurableCoins(), -1);
    EXPECT_EQ(RemoteSaveBookkeeping::LastSeenServerSavedAt(), "");
}

TEST_F(SaveDataControllerTest, AWatcherThatEndsItselfDoesNotHideTheChangeFromTheNext) {
    SaveDataNotifier& notifier = *SaveDataController::Notifier();
    std::vector<std::string> calls;
    const Subscription listener = notifier.OnChanged.Watch([&] { calls.push_back("any"); });
    Subscription once;
    once = notifier.Watch(&PlayerSaveData::Coin, [&] {
        once.Run();
        calls.push_back("once");
    });
    const Subscription coins = notifier.Watch(
        &PlayerSaveData::Coin, [&](int before, int now) { calls.push_back(fmt::format("{}>{}", before, now)); });

    Save().SetCoin(10);
    Save().SetLevel(2);
    Save().SetCoin(12);
    EXPECT_THAT(calls, ElementsAre("once", "0>10", "any", "any", "10>12", "any"));
}

TEST_F(SaveDataControllerTest, PendingMailClaimsAreDurableAndUnique) {
    for (const auto id : {"A", "B", "A", ""}) RemoteSaveBookkeeping::AddPendingMailClaimId(id);
    EXPECT_EQ(OnDisk("Quiltmoor_PendingMailClaimIds"), "A\nB");
    RemoteSaveBookkeeping::RemovePendingMailClaimId("A");
    EXPECT_THAT(RemoteSaveBookkeeping::GetPendingMailClaimIds(), ElementsAre("B"));
    RemoteSaveBookkeeping::RemovePendingMailClaimId("B");
    EXPECT_FALSE(Preferences::HasKey("Quiltmoor_PendingMailClaimIds"));
}

}  // namespace
}  // namespace qm
