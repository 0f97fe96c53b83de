#include <gmock/gmock.h>
#include <filesystem>

#include <fmt/format.h>

#include "core/json/Json.h"
#include "data/savedata/HeldSave.h"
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
    /// A new game's document, every domain whole, with so many coins and the meta of no schema.
    static Json SaveWithCoins(int coins) {
        PlayerSaveData save;
        save.SetCoin(coins);
        return Json::Parse(save.Serialize());
    }
    /// An empty data folder, as on a new device.
    void StartAnew() {
        RestartEngine();
        std::filesystem::remove_all(TestFolder() / "data");
        RestartEngine();
        SaveDataController::Instance();
    }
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

TEST_F(SaveDataControllerTest, EachWriteIsStampedLaterThanTheLastThoughTheClockWentBack) {
    const auto stamp = [] { return DateTime::TryParseUtc(Save().SavedAt()).value(); };
    Save().SetCoin(1);
    Tick();
    const DateTime first = stamp();
    // An hour back, the next write still comes after the last, so that the two are never taken for one version.
    Clock::SetUtcNow(first - TimeSpan::FromHours(1));
    Save().SetCoin(2);
    Tick();
    EXPECT_TRUE(stamp() > first && stamp() < first + TimeSpan::FromSeconds(1)) << Save().SavedAt();
    // Once the clock has passed it again, the stamp is the clock's.
    Clock::SetUtcNow(first + TimeSpan::FromHours(1));
    Save().SetCoin(3);
    Tick();
    EXPECT_TRUE(stamp() >= first + TimeSpan::FromHours(1)) << Save().SavedAt();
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

// A hold answers for the save that it was taken on, however that save changes, and for no save that takes its place:
// neither a reset's fresh one nor the same stored text read back by a start-over.
TEST_F(SaveDataControllerTest, AHeldSaveAnswersUntilAnotherTakesItsPlace) {
    EXPECT_FALSE(HeldSave().IsCurrent());
    for (const bool isReset : {true, false}) {
        SCOPED_TRACE(isReset ? "reset" : "start-over");
        const HeldSave held = HeldSave::Current();
        EXPECT_EQ(held.Find(), &Save());
        Save().SetCoin(5);
        EXPECT_EQ(held.Find(), &Save()) << "a change keeps it the same save";
        SaveDataController::Find()->SaveNow();
        if (isReset) {
            SaveDataController::Find()->ResetData();
        } else {
            SaveDataController::Find()->ResetForRestart();
        }
        EXPECT_EQ(held.Find(), nullptr);
        EXPECT_EQ(HeldSave::Current().Find(), &Save());
    }
}

TEST_F(SaveDataControllerTest, ATextThatIsNoSaveIsKeptAndReportedAndTheGameStartsFresh) {
    int reports = 0;
    SaveDataController::SetReportNonFatalExceptionCallback([&](const std::exception&) { ++reports; });
    const std::string unreadable[] = {
        R"({"_currency":{"_coin":7)",
        "[1]",
        R"({"_level":{}})",
        std::string(100'000, '['),
    };
    for (const std::string& text : unreadable) {
        EXPECT_EQ(LoadSave(text).Level(), 1);
        EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::Everything) << text;
        EXPECT_TRUE(TestLog::TakeError("세이브 파싱 실패")) << text;
    }
    EXPECT_EQ(reports, std::ssize(unreadable));
    EXPECT_TRUE(RemoteSaveBookkeeping::OptInResolvePending());

    Controller().SaveNow();
    EXPECT_EQ(DurableCoins(), 0);
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable"), unreadable[0]);
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable_2"), unreadable[1]);
    // No more than three are kept, the latest last.
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable_3"), unreadable[3]);
    EXPECT_EQ(OnDisk("Quiltmoor_SaveData_Unreadable_4"), "");
}

/// The save with every field set, damaged in one place as a flipped bit or a bad edit would. What could not be read
/// starts fresh and the rest is kept; whatever loading changed, the text read is kept until the next such load.
TEST_F(SaveDataControllerTest, ADamagedSaveKeepsEveryDomainThatStillReads) {
    const std::string whole = SampleSave("every-field");
    const struct {
        std::string_view Name, From;
        std::string To;
        int Level, Coins;
        size_t Cats;
        SaveLoadLoss Loss;
        /// The coins that the clear kept unpaid still owes; none where it went with the progress, or alone.
        std::optional<int> Owed = 5;
    } damages[] = {
        {"as it was", "", "", 42, 1, 1, SaveLoadLoss::None},
        {"a level that is no number", R"("_level": 42)", R"("_level": "abc")", 1, 1, 1, SaveLoadLoss::SomeDomains,
         std::nullopt},
        {"a level past the largest", R"("_level": 42)", R"("_level": 2147483648)", 1, 1, 1, SaveLoadLoss::SomeDomains,
         std::nullopt},
        {"coins past the largest", R"("_coin": 1)", R"("_coin": 4294967297)", 42, 0, 1, SaveLoadLoss::SomeDomains},
        {"coins as a real number", R"("_coin": 1)", R"("_coin": 1e300)", 42, 0, 1, SaveLoadLoss::SomeDomains},
        // A number that no double holds costs what a value of the wrong kind there would.
        {"coins beyond a double", R"("_coin": 1)", R"("_coin": 1e400)", 42, 0, 1, SaveLoadLoss::SomeDomains},
        {"the level beyond a double", R"("_level": 42)", R"("_level": -1e999)", 1, 1, 1, SaveLoadLoss::SomeDomains,
         std::nullopt},
        {"a cat's kind beyond a double", R"("CatId": 1000, "CatName": "나비")",
         R"("CatId": 3518437E088831, "CatName": "나비")", 42, 1, 0, SaveLoadLoss::SomeDomains},
        {"owed coins beyond a double", R"("Coins": 5)", R"("Coins": 3518437E088831)", 42, 1, 1, SaveLoadLoss::None,
         std::nullopt},
        {"an unknown key beyond a double", R"("_level": 42)", R"("_level": 42, "_far": 1e400)", 42, 1, 1,
         SaveLoadLoss::None},
        {"an event's type misspelt", "DungDigSaveRecord", "DungDigSaveRecorD", 42, 1, 1, SaveLoadLoss::SomeDomains},
        {"a cat's kind as a word", R"("CatId": 1000, "CatName": "나비")", R"("CatId": "one", "CatName": "나비")", 42, 1,
         0, SaveLoadLoss::SomeDomains},
        {"the tiles as a number", R"("_placedTiles": [)", R"("_placedTiles": 7, "_": [)", 42, 1, 1,
         SaveLoadLoss::SomeDomains},
        {"the level's name misspelt", R"("_level": 42)", R"("_levem": 42)", 1, 1, 1, SaveLoadLoss::None},
        // A payment still owed that does not read costs only itself, never the level beside it.
        {"owed coins as a word", R"("Coins": 5)", R"("Coins": "x")", 42, 1, 1, SaveLoadLoss::None, std::nullopt},
        {"owed coins as a fraction", R"("Coins": 5)", R"("Coins": 5.5)", 42, 1, 1, SaveLoadLoss::None, std::nullopt},
        {"owed coins past the largest", R"("Coins": 5)", R"("Coins": 1e300)", 42, 1, 1, SaveLoadLoss::None,
         std::nullopt},
        {"owed tokens as a list", R"("Tokens": {"5": 1})", R"("Tokens": [2])", 42, 1, 1, SaveLoadLoss::None,
         std::nullopt},
        {"owed tokens of no event", R"("Tokens": {"5": 1})", R"("Tokens": {"x": 2})", 42, 1, 1, SaveLoadLoss::None,
         std::nullopt},
        {"the payment owed as a list", R"("_unpaidLevelClear": {)", R"("_unpaidLevelClear": [], "_": {)", 42, 1, 1,
         SaveLoadLoss::None, std::nullopt},
        {"the payment owed as a number", R"("_unpaidLevelClear": {)", R"("_unpaidLevelClear": 7, "_": {)", 42, 1, 1,
         SaveLoadLoss::None, std::nullopt},
        {"owed coins below none", R"("Coins": 5)", R"("Coins": -5)", 42, 1, 1, SaveLoadLoss::None, 0},
        // Every build of this schema writes every domain: one missing is one lost.
        {"no progress", R"("_progress": {"_level": 42,)", R"("_": {"_level": 42,)", 1, 1, 1, SaveLoadLoss::SomeDomains,
         std::nullopt},
        {"no currency", R"("_currency": {)", R"("_": {)", 42, 0, 1, SaveLoadLoss::SomeDomains},
        // Damage that no field reads loses nothing.
        {"text after the document", R"(1782000000}
})",
         R"(1782000000}
}
}"_x)",
         42, 1, 1, SaveLoadLoss::None},
        {"an unknown key nested 70 deep", R"("_level": 42)",
         R"("_level": 42, "_deep": )" + std::string(70, '[') + std::string(70, ']'), 42, 1, 1, SaveLoadLoss::None},
    };
    int dropped = 0;
    for (const auto& damage : damages) {
        StartAnew();
        std::string text = whole;
        if (!damage.From.empty()) {
            ASSERT_NE(text.find(damage.From), std::string::npos) << damage.Name;
            text.replace(text.find(damage.From), damage.From.size(), damage.To);
        }
        int reports = 0;
        SaveDataController::SetReportNonFatalExceptionCallback([&](const std::exception&) { ++reports; });
        const PlayerSaveData& save = LoadSave(text);

        EXPECT_EQ(save.Level(), damage.Level) << damage.Name;
        EXPECT_EQ(save.Coin(), damage.Coins) << damage.Name;
        EXPECT_EQ(save.Cats().size(), damage.Cats) << damage.Name;
        EXPECT_EQ(save.Nickname(), "Mossy \"Paw\"") << damage.Name;
        EXPECT_EQ(save.Profile().RepresentativeCatInstanceId(), damage.Cats ? "c1" : "") << damage.Name;
        EXPECT_EQ(Controller().LoadLoss(), damage.Loss) << damage.Name;
        const auto& owed = save.Progress().UnpaidLevelClear();
        EXPECT_EQ(owed ? std::optional(owed->Coins) : std::nullopt, damage.Owed) << damage.Name;
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, "A member that does not read is dropped: _unpaidLevelClear: "),
                  dropped += !damage.Owed && damage.Loss == SaveLoadLoss::None)
            << damage.Name;

        const bool isLost = damage.Loss != SaveLoadLoss::None;
        EXPECT_EQ(TestLog::TakeError("세이브 일부 파싱 실패"), isLost) << damage.Name;
        EXPECT_EQ(reports, isLost ? 1 : 0) << damage.Name;
        EXPECT_EQ(RemoteSaveBookkeeping::OptInResolvePending(), isLost) << damage.Name;
        Controller().SaveNow();
        EXPECT_EQ(OnDisk(SaveDataController::UnreadableSaveKey), isLost ? text : "") << damage.Name;
        EXPECT_EQ(OnDisk(SaveDataController::PreviousSaveKey), damage.From.empty() ? "" : text) << damage.Name;

        // What was written reads whole, and changes nothing more.
        const std::string written = SaveDataController::LoadRawJsonFromDisk();
        LoadSave(written);
        EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::None) << damage.Name;
        EXPECT_EQ(Save().Level(), damage.Level) << damage.Name;
        Controller().SaveNow();
        EXPECT_EQ(OnDisk(SaveDataController::PreviousSaveKey), damage.From.empty() ? "" : text) << damage.Name;
    }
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
        EXPECT_EQ(Controller().WhyCannotSave(), FlushFailure::DiskFull);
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
    EXPECT_EQ(Controller().WhyCannotSave(), FlushFailure::None);
    EXPECT_EQ(DurableCoins(), 5);
    EXPECT_THAT(announced, ElementsAre(false, true));
}

/// Older schemas had fewer domains, and a text of one lacks those that came after it; but every text in domains holds
/// the meta, the currency, the progress, the town and the cats, and one that lacks any of them lost it. No build writes
/// a domain as null or as an empty object, which reads as a fresh one: stored so, it is lost as a missing one is.
TEST_F(SaveDataControllerTest, OnlyASaveOfThisSchemaIsDamagedByAMissingDomain) {
    // Stored as that JSON, or missing where there is none.
    const auto text = [](std::optional<int> schema, std::string_view domain, std::string_view stored) {
        PlayerSaveData save;
        save.SetCoin(8);
        save.SetLevel(12);
        // Painted over its original colours, which the migration of schema 24 would take back.
        save.PlacedTiles().push_back(std::make_shared<TownTilePlacementSaveRecord>(1042, 0, 0, false));
        save.PlacedTiles().back()->PaletteId = 5;
        Json root = Json::Parse(save.Serialize());
        if (schema) root.Set("_meta", Json::Object({{"_schemaVersion", *schema}}));
        stored.empty() ? root.Remove(domain) : root.Set(domain, Json::Parse(stored));
        return root.Dump();
    };
    const int thisSchema = PlayerSaveData::SaveSchemaVersion;
    const struct {
        std::optional<int> Schema;
        std::string_view Domain, Stored;
        std::string Lost;
        int Level, Palette;
    } cases[] = {
        {thisSchema, "_feed", "", "Feed(it is missing)", 12, 5},
        {thisSchema, "_feed", "null", "Feed(it is null)", 12, 5},
        {thisSchema, "_feed", "{}", "Feed(it is empty)", 12, 5},
        {32, "_feed", "", "", 12, 5},
        {32, "_feed", "null", "", 12, 5},
        {32, "_feed", "{}", "", 12, 5},
        {32, "_progress", "", "Progress(it is missing)", 1, 5},
        {32, "_progress", "{}", "Progress(it is empty)", 1, 5},
        {1, "_progress", "", "Progress(it is missing)", 1, 1},
        {1, "_catsData", "", "Cats(it is missing)", 12, 1},
        {1, "_catsData", "null", "Cats(it is null)", 12, 1},
        // Without its meta, a text in domains is read as this build's, and no migration repaints it.
        {std::nullopt, "_meta", "", "Meta(it is missing)", 12, 5},
        {std::nullopt, "_meta", "null", "Meta(it is null)", 12, 5},
        {std::nullopt, "_meta", "{}", "Meta(it is empty)", 12, 5},
    };
    for (const auto& each : cases) {
        const std::string name =
            fmt::format("schema {} with {} as '{}'", each.Schema.value_or(-1), each.Domain, each.Stored);
        const PlayerSaveData& save = LoadSave(text(each.Schema, each.Domain, each.Stored));
        EXPECT_EQ(save.Coin(), 8) << name;
        EXPECT_EQ(save.Level(), each.Level) << name;
        EXPECT_EQ(save.PlacedTiles().at(0)->PaletteId, each.Palette) << name;
        EXPECT_EQ(Controller().LoadLoss(), each.Lost.empty() ? SaveLoadLoss::None : SaveLoadLoss::SomeDomains) << name;
        if (!each.Lost.empty())
            EXPECT_TRUE(TestLog::TakeError("파싱 실패 — 읽지 못한 도메인만 기본값으로 로드합니다. " + each.Lost))
                << name;
    }
    // A text with no domain at all is the oldest layout, and is moved into the domains.
    EXPECT_EQ(LoadSave(R"({"_coin":8,"_level":3})").Level(), 3);
    EXPECT_EQ(Save().Coin(), 8);
    EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::None);
    // A text in domains is no flat layout, whatever its meta says: a key at its root moves into no domain.
    Json inDomains = SaveWithCoins(8);
    inDomains.Set("_coin", 9);
    EXPECT_EQ(LoadSave(inDomains.Dump()).Coin(), 8);
    EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::None);
}

/// A signed-in town whose save came to hold one of its domains as null or as an empty object starts that domain fresh,
/// says so, keeps the text that it read, and asks before its next backup replaces the cloud's copy.
TEST_F(SaveDataControllerTest, ADomainStoredAsNothingIsLostAndTheRestIsKept) {
    PlayerSaveData town;
    town.Meta().SetSchemaVersion(PlayerSaveData::SaveSchemaVersion);
    town.SetLevel(12);
    town.SetCoin(500);
    for (int cell = 0; cell < 4; ++cell)
        town.PlacedTiles().push_back(std::make_shared<TownTilePlacementSaveRecord>(1001, cell, 0, false));
    for (const auto& [id, name] : {std::pair{"ash", "Ash"}, {"bun", "Bun"}}) {
        const auto& cat = town.Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
        cat->CatInstanceId = id;
        cat->CatName = name;
    }
    const Json whole = Json::Parse(town.Serialize());
    const struct {
        std::string_view Domain, Stored;
        std::string Lost;
        int Level, Coins;
        size_t Tiles, Cats;
    } cases[] = {
        {"_catsData", "null", "Cats(it is null)", 12, 500, 4, 0},
        {"_catsData", "{}", "Cats(it is empty)", 12, 500, 4, 0},
        {"_currency", "null", "Currency(it is null)", 12, 0, 4, 2},
        {"_town", "null", "Town(it is null)", 12, 500, 0, 2},
        {"_progress", "null", "Progress(it is null)", 1, 500, 4, 2},
        {"_progress", "{}", "Progress(it is empty)", 1, 500, 4, 2},
    };
    for (const auto& each : cases) {
        const std::string name = fmt::format("{} as '{}'", each.Domain, each.Stored);
        StartAnew();
        Json damaged = whole;
        damaged.Set(each.Domain, Json::Parse(each.Stored));
        const std::string text = damaged.Dump();
        int reports = 0;
        SaveDataController::SetReportNonFatalExceptionCallback([&](const std::exception&) { ++reports; });
        const PlayerSaveData& save = LoadSave(text);

        EXPECT_EQ(save.Level(), each.Level) << name;
        EXPECT_EQ(save.Coin(), each.Coins) << name;
        EXPECT_EQ(save.PlacedTiles().size(), each.Tiles) << name;
        EXPECT_EQ(save.Cats().size(), each.Cats) << name;
        EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::SomeDomains) << name;
        EXPECT_TRUE(TestLog::TakeError("파싱 실패 — 읽지 못한 도메인만 기본값으로 로드합니다. " + each.Lost)) << name;
        EXPECT_EQ(reports, 1) << name;
        EXPECT_TRUE(RemoteSaveBookkeeping::OptInResolvePending()) << name;
        Controller().SaveNow();
        EXPECT_EQ(OnDisk(SaveDataController::UnreadableSaveKey), text) << name;
        EXPECT_TRUE(Json::Parse(SaveDataController::LoadRawJsonFromDisk())[each.Domain].IsObject()) << name;
    }
}

/// The seeds of the save fuzzer that were damaged as a failing disk or a bad edit would: cut short, a stray byte
/// inside, domains removed. What was read whole is kept; each domain lost is named, the text kept aside, and the player
/// must choose before the cloud's copy is replaced.
TEST_F(SaveDataControllerTest, ASaveThatBreaksOffKeepsTheDomainsReadWhole) {
    const std::string fromStrayFeed =
        "StrayFeed WinStreak TownRank Analytics Meta Profile Piggybank Peddler Invite Promotion CatBus";
    const struct {
        std::string_view Seed;
        std::string Lost;
        int Level;
        size_t Cats;
    } damages[] = {
        {"cut-at-10", "Cats Shop Pass LiveOps PendingRewards CatPlayAction Feed " + fromStrayFeed, 42, 0},
        {"cut-at-50", "LiveOps PendingRewards CatPlayAction Feed " + fromStrayFeed, 42, 1},
        {"cut-at-90", "CatBus", 42, 1},
        {"stray-nul", fromStrayFeed, 42, 1},
        {"no-meta-or-progress", "Progress Meta", 1, 1},
        {"schema-1-no-progress", "Progress", 1, 1},
    };
    for (const auto& damage : damages) {
        const std::string text = SampleSave(damage.Seed);
        std::vector<PlayerSaveData::UnreadableDomain> unreadable;
        ASSERT_TRUE(PlayerSaveData::DeserializeByDomain(text, unreadable)) << damage.Seed;
        std::string lost;
        for (const auto& domain : unreadable) lost += (lost.empty() ? "" : " ") + EnumName(domain.Domain);
        EXPECT_EQ(lost, damage.Lost) << damage.Seed;

        StartAnew();
        int reports = 0;
        SaveDataController::SetReportNonFatalExceptionCallback([&](const std::exception&) { ++reports; });
        const PlayerSaveData& save = LoadSave(text);
        EXPECT_EQ(save.Level(), damage.Level) << damage.Seed;
        EXPECT_EQ(save.Coin(), 1) << damage.Seed;
        EXPECT_EQ(save.Cats().size(), damage.Cats) << damage.Seed;
        EXPECT_EQ(save.Nickname(), damage.Lost.find("Profile") != std::string::npos ? "" : "Mossy \"Paw\"")
            << damage.Seed;
        EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::SomeDomains) << damage.Seed;
        EXPECT_TRUE(TestLog::TakeError("세이브 일부 파싱 실패")) << damage.Seed;
        EXPECT_EQ(reports, 1) << damage.Seed;
        EXPECT_TRUE(RemoteSaveBookkeeping::OptInResolvePending()) << damage.Seed;
        Controller().SaveNow();
        EXPECT_EQ(OnDisk(SaveDataController::UnreadableSaveKey), text) << damage.Seed;
    }
}

/// A town stored with one cat or piece twice, which its restore would refuse, is mended as it is read: each later one
/// takes an id of its own, the first keeps its id, and the mended domains are flagged for the backup.
TEST_F(SaveDataControllerTest, ACatOrPieceHeldTwiceTakesAnIdOfItsOwnAsTheSaveIsRead) {
    using enum SaveDomain;
    const auto cat = [](std::string_view id, int kind = 1000) {
        return fmt::format(R"({{"CatInstanceId":"{}","CatId":{}}})", id, kind);
    };
    const auto piece = [](std::string_view id, int cellX) {
        return fmt::format(R"({{"InstanceId":"{}","TileObjectId":1001,"CellX":{}}})", id, cellX);
    };
    const struct {
        std::string_view Name;
        std::string Home, Riding, Missing, Pieces;
        /// The ids in list order, the cats at home, riding and missing, then the pieces; "*" is a new one.
        std::vector<std::string> Ids;
        SaveDomainFlags Mended;
    } cases[] = {
        {"at home",
         cat("ash") + "," + cat("bun", 1003) + "," + cat("ash"),
         "",
         "",
         "",
         {"ash", "bun", "*"},
         ToFlag(Cats)},
        {"missing beside its namesake at home",
         cat("ash"),
         "",
         R"({"Cat":)" + cat("ash") + "}",
         "",
         {"ash", "*"},
         ToFlag(CatBus)},
        {"riding and missing",
         cat("ash"),
         R"({"Cat":)" + cat("ash") + "}",
         R"({"Cat":)" + cat("bun") + R"(},{"Cat":)" + cat("ash") + R"(},{"Cat":)" + cat("bun") + "}",
         "",
         {"ash", "*", "bun", "*", "*"},
         ToFlag(CatBus)},
        {"a piece twice",
         cat("ash"),
         "",
         "",
         piece("stool", 1) + "," + piece("stool", 2),
         {"ash", "stool", "*"},
         ToFlag(Town)},
        {"both lists",
         cat("ash") + "," + cat("ash"),
         "",
         "",
         piece("stool", 1) + "," + piece("stool", 2),
         {"ash", "*", "stool", "*"},
         ToFlag(Cats) | ToFlag(Town)},
        // Two of a kind are a town's own.
        {"kinds twice",
         cat("ash") + "," + cat("bun"),
         "",
         "",
         piece("a", 1) + "," + piece("b", 1),
         {"ash", "bun", "a", "b"},
         SaveDomainFlags::None},
    };
    const std::size_t newIdSize = CatSaveRecord().CatInstanceId.size();
    for (const auto& each : cases) {
        StartAnew();
        Json stored = SaveWithCoins(5);
        stored.Find("_meta")->Set("_savedAt", "2026-06-10T12:00:00.0000000Z");
        stored.Find("_catsData")->Set("_cats", Json::Parse("[" + each.Home + "]"));
        if (!each.Riding.empty()) {
            stored.Find("_catBus")->Set(
                "_slots", Json::Parse(R"([{"ArrivesAtEpochSeconds":9,"Passengers":[)" + each.Riding + "]}]"));
        }
        stored.Find("_catBus")->Set("_missingCats", Json::Parse("[" + each.Missing + "]"));
        stored.Find("_town")->Set("_placedTiles", Json::Parse("[" + each.Pieces + "]"));
        const std::string text = stored.Dump();
        const int warnings = TestLog::Count(LogLevel::Warning, "Gave a new instance id");
        const PlayerSaveData& save = LoadSave(text);

        std::vector<std::string> ids;
        for (const auto& home : save.Cats()) ids.push_back(home->CatInstanceId);
        for (const auto& slot : save.CatBus().Slots()) {
            for (const auto& passenger : slot->Passengers) ids.push_back(passenger->Cat->CatInstanceId);
        }
        for (const auto& missing : save.CatBus().MissingCats()) ids.push_back(missing->Cat->CatInstanceId);
        for (const auto& placed : save.PlacedTiles()) ids.push_back(placed->InstanceId);
        ASSERT_EQ(ids.size(), each.Ids.size()) << each.Name;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (each.Ids[i] != "*") {
                EXPECT_EQ(ids[i], each.Ids[i]) << each.Name << " " << i;
                continue;
            }
            EXPECT_EQ(ids[i].size(), newIdSize) << each.Name << " " << i;
            EXPECT_EQ(std::ranges::count(ids, ids[i]), 1) << each.Name << " " << i;
        }

        const bool isMended = each.Mended != SaveDomainFlags::None;
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Gave a new instance id") - warnings, isMended ? 1 : 0)
            << each.Name;
        EXPECT_EQ(Save().ConsumeDirtyDomains(), each.Mended) << each.Name;
        EXPECT_EQ(Controller().LoadLoss(), SaveLoadLoss::None) << each.Name;
        // Stored as it was until the next write: stamped anew, it would count as changed since the last sync.
        EXPECT_EQ(SaveDataController::LoadRawJsonFromDisk(), text) << each.Name;
        EXPECT_EQ(save.SavedAt(), "2026-06-10T12:00:00.0000000Z") << each.Name;
        Controller().SaveNow();
        const std::string written = SaveDataController::LoadRawJsonFromDisk();
        LoadSave(written);
        EXPECT_EQ(Save().ConsumeDirtyDomains(), SaveDomainFlags::None) << each.Name;
        EXPECT_EQ(Save().Serialize(), written) << each.Name;
    }
}

TEST_F(SaveDataControllerTest, NullAndNewerSavesLoad) {
    EXPECT_EQ(LoadSave("null").SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    Json newer = SaveWithCoins(8);
    newer.Find("_meta")->Set("_schemaVersion", 99);
    newer.Set("_future", Json::Array());
    EXPECT_EQ(LoadSave(newer.Dump()).Coin(), 8);
    EXPECT_EQ(Save().SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "다운그레이드"), 1);
}

TEST_F(SaveDataControllerTest, ARestoreIsNotOverwrittenByTheSaveThatItReplaced) {
    PlayerSaveData& replaced = Save();
    replaced.SetCoin(1);
    RemoteSaveBookkeeping::SetLastSeenServerSavedAt("seen");
    LoadSave(SaveWithCoins(50).Dump());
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
