#include "engine/Preferences.h"

#include <fstream>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "core/text/Strings.h"
#include "platform/Database.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

class PreferencesTest : public EngineTest {
protected:
    static std::filesystem::path File() { return Environment::Current().DataDir / "preferences.db"; }
    static std::vector<SqlRow> OnDisk() { return Database(File()).Run("SELECT value FROM preferences ORDER BY key"); }
};

TEST_F(PreferencesTest, OnlyAFlushReachesTheDiskAndTypesSurvive) {
    Preferences::SetInt("level", 12);
    Preferences::SetFloat("volume", 1);
    Preferences::SetString("name", "007");
    Preferences::SetInt("dropped", 1);
    EXPECT_TRUE(OnDisk().empty());
    EXPECT_EQ(Preferences::ReadFlushedString("name"), std::nullopt);
    EXPECT_TRUE(Preferences::Flush());
    Preferences::DeleteKey("dropped");
    Preferences::SetString("name", "008");
    EXPECT_EQ(Preferences::ReadFlushedString("name"), "007") << "as a kill now would leave it";
    EXPECT_EQ(Preferences::ReadFlushedString("level"), std::nullopt) << "no text";
    Preferences::SetString("name", "007");
    RestartEngine();

    EXPECT_EQ(Preferences::GetInt("level"), 12);
    EXPECT_EQ(Preferences::GetFloat("volume"), 1);
    EXPECT_EQ(Preferences::GetString("name"), "007");
    EXPECT_EQ(Preferences::GetInt("name", -1), -1);
    EXPECT_FALSE(Preferences::HasKey("dropped"));
}

TEST_F(PreferencesTest, EachDamagedFileIsSetAside) {
    for (const std::string number : {"1", "2"}) {
        RestartEngine();
        const std::string wreck = number + std::string(2000, '#');
        WriteFileAtomically(File(), wreck);
        Preferences::SetInt("level", 1);

        EXPECT_TRUE(Preferences::Flush());
        EXPECT_TRUE(TestLog::TakeError("damaged"));
        EXPECT_EQ(ReadFile(File().string() + ".damaged-" + number), wreck);
    }
}

/// A store of forty keys over several pages, damaged in one place as a flipped bit or a bad sector would.
TEST_F(PreferencesTest, ADamagedFileKeepsEveryRowThatStillReads) {
    constexpr int Keys = 40;
    const auto key = [](int n) { return fmt::format("key-{:02}", n); };
    const auto value = [](int n) { return fmt::format("value-{:02}-{}", n, std::string(900, 'v')); };
    const auto pageWith = [](const std::string& file, std::string_view marker) {
        return file.find(marker) / 4096 * 4096;
    };
    struct Damage {
        std::string_view Name;
        std::function<void(std::string& file, size_t indexPage)> Apply;
        /// A key that the damage takes with it, if any.
        std::optional<int> Lost;
    };
    const Damage damages[] = {
        {"bits flipped in the key index",
         [](std::string& file, size_t index) {
             for (const size_t at : {0, 3, 5, 100, 4000}) file[index + at] ^= 0x24;
         },
         {}},
        {"the key index overwritten",
         [](std::string& file, size_t index) { file.replace(index, 4096, 4096, '\xa5'); },
         {}},
        {"a page of rows overwritten",
         [&](std::string& file, size_t) { file.replace(pageWith(file, "value-20"), 4096, 4096, '\xff'); }, 20},
        // Shorter than its header says, as a copy that stopped on the way: what lies before the cut still reads.
        {"the file cut short", [&](std::string& file, size_t) { file.resize(pageWith(file, "value-37")); }, 39},
    };
    for (const Damage& damage : damages) {
        RestartEngine();
        std::filesystem::remove_all(File().parent_path());
        RestartEngine();
        for (int n = 0; n < Keys; ++n) Preferences::SetString(key(n), value(n));
        // Written before the keys, so that the file's end does not hold it.
        Preferences::SetInt("coins", 12);
        ASSERT_TRUE(Preferences::Flush());
        const auto indexPage = std::get<int64_t>(
            Database(File()).Run("SELECT rootpage FROM sqlite_master WHERE type = 'index'").at(0).at(0));
        std::string file = ReadFile(File());
        damage.Apply(file, (indexPage - 1) * 4096);
        RestartEngine();
        WriteFileAtomically(File(), file);

        const bool losesSome = damage.Lost.has_value();
        EXPECT_EQ(Preferences::GetInt("coins"), 12) << damage.Name;
        EXPECT_EQ(Preferences::HasLostSomeOnOpening(), losesSome) << damage.Name;
        EXPECT_EQ(TestLog::TakeError("damaged"), losesSome) << damage.Name;
        EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged-1")) << damage.Name;
        int kept = 0;
        for (int n = 0; n < Keys; ++n) {
            if (Preferences::GetString(key(n)) == value(n)) ++kept;
        }
        if (losesSome) EXPECT_FALSE(Preferences::HasKey(key(*damage.Lost))) << damage.Name;
        EXPECT_GE(kept, losesSome ? Keys - 4 : Keys) << damage.Name;

        // The rows were written to a sound file at once.
        RestartEngine();
        EXPECT_FALSE(Preferences::HasLostSomeOnOpening()) << damage.Name;
        EXPECT_EQ(Preferences::GetInt("coins"), 12) << damage.Name;
        EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged-2")) << damage.Name;
    }
}

/// A crash or a full disk while the rows of a damaged file are copied out must leave that file where the next start
/// finds it.
TEST_F(PreferencesTest, ADamagedFileStaysInPlaceUntilItsRowsAreWrittenElsewhere) {
    Preferences::SetInt("level", 12);
    ASSERT_TRUE(Preferences::Flush());
    const auto indexPage =
        std::get<int64_t>(Database(File()).Run("SELECT rootpage FROM sqlite_master WHERE type = 'index'").at(0).at(0));
    std::string file = ReadFile(File());
    file[(indexPage - 1) * 4096 + 3] ^= 0x24;
    RestartEngine();
    WriteFileAtomically(File(), file);
    {
        const FileSizeLimit full(1000);
        EXPECT_EQ(Preferences::GetInt("level", 7), 7);
        EXPECT_THROW(Preferences::Open(), IoError);
    }
    EXPECT_TRUE(ReadFile(File()) == file) << "the damaged file was moved or changed";
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged-1"));

    Preferences::Open();
    EXPECT_EQ(Preferences::GetInt("level"), 12);
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged-1"));
}

/// A key index that lacks the row of "level", as damage to its page may leave it: the file passes a check of its pages
/// alone, and a write through the index adds a second row of the key where it should replace the first.
void WriteStoreWhoseIndexLacksLevel(const std::filesystem::path& file) {
    {
        Database made(file);
        made.Run("CREATE TABLE preferences (key TEXT, value)");
        made.Run("INSERT INTO preferences VALUES ('coins', 5), ('level', 12)");
        made.Run("CREATE UNIQUE INDEX preferences_key ON preferences (key) WHERE key <> 'level'");
        made.Run("PRAGMA writable_schema = ON");
        made.Run(
            "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX preferences_key ON preferences (key)' "
            "WHERE name = 'preferences_key'");
    }
    ASSERT_EQ(Database(file).Run("PRAGMA quick_check").at(0).at(0), SqlValue("ok"));
}

TEST_F(PreferencesTest, ADamagedKeyIndexIsFoundAtOpeningAndTheNewestRowOfAKeyIsKept) {
    // Each later start would read the older row, and the writes after the damage would all be lost.
    RestartEngine();
    WriteStoreWhoseIndexLacksLevel(File());
    EXPECT_EQ(Preferences::GetInt("level"), 12);
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged-1"));
    for (const int level : {16, 20}) {
        Preferences::SetInt("level", level);
        ASSERT_TRUE(Preferences::Flush());
        RestartEngine();
        EXPECT_EQ(Preferences::GetInt("level"), level);
        EXPECT_EQ(Preferences::GetInt("coins"), 5);
    }

    // A file that holds two rows of the save already: the one written last is the player's.
    RestartEngine();
    std::filesystem::remove_all(File().parent_path());
    WriteStoreWhoseIndexLacksLevel(File());
    Database(File()).Run("REPLACE INTO preferences VALUES ('level', 24)");
    ASSERT_EQ(Database(File()).Run("SELECT count(*) FROM preferences NOT INDEXED WHERE key = 'level'").at(0).at(0),
              SqlValue(int64_t{2}));
    RestartEngine();
    EXPECT_EQ(Preferences::GetInt("level"), 24);
    EXPECT_FALSE(Preferences::HasLostSomeOnOpening());
}

/// Damage that comes after the file opened, or that its check missed, is found by a write.
TEST_F(PreferencesTest, AWriteThatMeetsADamagedFileWritesItAnewFromMemory) {
    for (int n = 0; n < 40; ++n) Preferences::SetString(fmt::format("key-{:02}", n), std::string(900, 'v'));
    Preferences::SetInt("level", 12);
    ASSERT_TRUE(Preferences::Flush());
    const auto indexPage =
        std::get<int64_t>(Database(File()).Run("SELECT rootpage FROM sqlite_master WHERE type = 'index'").at(0).at(0));
    {
        // In place, as a failing disk would, and with the count of changes that makes the open file read it again.
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((indexPage - 1) * 4096);
        file.write(std::string(4096, '\xa5').data(), 4096);
        file.seekp(24);
        file.write("\x7f\x7f\x7f\x7f", 4);
    }
    Preferences::SetInt("level", 24);
    {
        // Until the new file can be written, the damaged one stays, and so do the changes.
        const FileSizeLimit full(1000);
        EXPECT_FALSE(Preferences::Flush());
        EXPECT_EQ(Preferences::LastFlushFailure(), FlushFailure::DiskFull);
        EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
    }
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".damaged-1"));
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_TRUE(std::filesystem::exists(File().string() + ".damaged-1"));
    RestartEngine();
    EXPECT_FALSE(Preferences::HasLostSomeOnOpening());
    EXPECT_EQ(Preferences::GetInt("level"), 24);
    EXPECT_EQ(Preferences::GetString("key-39").size(), 900);
}

TEST_F(PreferencesTest, AStoreThatCannotOpenReadsAsFallbacksAndOpeningSaysWhy) {
    namespace fs = std::filesystem;
    const std::pair<const char*, std::function<void()>> breakages[] = {
        {"a folder", [] { fs::create_directories(File()); }},
        {"a table without keys", [] { Database(File()).Run("CREATE TABLE preferences (name, value, kind)"); }},
        // Each of these takes writes that it does not give back: the next start would find an older town.
        {"a table of the two the other way round",
         [] { Database(File()).Run("CREATE TABLE preferences (value, key)"); }},
        {"a table that wants a third column",
         [] { Database(File()).Run("CREATE TABLE preferences (key TEXT PRIMARY KEY, value, kind NOT NULL)"); }},
        {"a view", [] { Database(File()).Run("CREATE VIEW preferences AS SELECT 'level' AS key, 1 AS value"); }},
        {"a table keyed by numbers",
         [] { Database(File()).Run("CREATE TABLE preferences (key INTEGER PRIMARY KEY, value)"); }},
    };
    for (const auto& [what, breakage] : breakages) {
        RestartEngine();
        fs::remove_all(File());
        breakage();
        EXPECT_EQ(Preferences::GetInt("level", 7), 7) << what;
        Preferences::SetInt("level", 12);
        EXPECT_EQ(Preferences::GetInt("level"), 12) << what;
        EXPECT_FALSE(Preferences::Flush()) << what;
        EXPECT_EQ(Preferences::LastFlushFailure(), FlushFailure::CannotWrite) << what;
        try {
            Preferences::Open();
            ADD_FAILURE() << what << " opened";
        } catch (const IoError& error) {
            EXPECT_TRUE(ContainsText(error.what(), File().string() + " cannot be read")) << error.what();
        }

        // Mended, it opens when asked again.
        fs::remove_all(File());
        Preferences::Open();
        Preferences::SetInt("level", 3);
        EXPECT_TRUE(Preferences::Flush());
        EXPECT_EQ(OnDisk().size(), 1) << what;
    }
}

/// A full disk is told from a folder that takes no file, which no room would mend.
TEST_F(PreferencesTest, AFailedFlushKeepsTheOldContentsAndTheChangesAndSaysWhy) {
    const std::pair<FlushFailure, std::function<std::shared_ptr<void>()>> failures[] = {
        {FlushFailure::DiskFull, [] { return std::make_shared<FileSizeLimit>(50'000); }},
        {FlushFailure::CannotWrite, [] { return std::make_shared<ReadOnlyFolder>(File().parent_path()); }},
    };
    for (const auto& [why, failure] : failures) {
        Preferences::SetString("save", "old");
        ASSERT_TRUE(Preferences::Flush());
        Preferences::SetString("save", std::string(200'000, 'n'));
        {
            const auto failing = failure();
            EXPECT_FALSE(Preferences::Flush());
            EXPECT_EQ(Preferences::LastFlushFailure(), why);
        }
        EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
        EXPECT_EQ(OnDisk(), std::vector<SqlRow>{{"old"}});
        EXPECT_TRUE(Preferences::Flush());
        EXPECT_EQ(Preferences::LastFlushFailure(), FlushFailure::None);
        EXPECT_NE(OnDisk(), std::vector<SqlRow>{{"old"}});
    }
}

}  // namespace
}  // namespace qm
