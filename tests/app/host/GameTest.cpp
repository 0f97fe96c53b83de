/*
 * Checks what the game refuses at its start: bad options, a cloud file that belongs to something
 * else, a data folder that it can't have, and preferences that it can't read. Refusals arrive as
 * exceptions, and the tests look for the option, the file or the reason in their text. For the
 * cloud file the folder is also compared before and after each try, because judging a file must
 * leave no trace.
 */
#include "app/host/Game.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "core/Error.h"
#include "core/Files.h"
#include "platform/Database.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

GameOptions Parse(std::vector<const char*> words) {
    // Parsing expects the program's name first, as main receives it.
    words.insert(words.begin(), "quiltmoor");
    return GameOptions::Parse(static_cast<int>(words.size()), words.data(), "").value();
}

TEST(GameOptions, ReadsAGoodLineAndNamesWhatIsWrongWithABadOne) {
    const GameOptions options =
        Parse({"--size", "360x840", "--data-dir", "saves", "--language", "ko", "--log-cat-points"});
    EXPECT_EQ(options.ScreenSize, Vec2Int(360, 840));
    // The folder was given as a relative path and must come back absolute.
    EXPECT_TRUE(options.Launch.DataDir.is_absolute());
    EXPECT_TRUE(options.Launch.LogsCatPoints);
    EXPECT_FALSE(Parse({"--data-dir", "saves"}).Launch.LogsCatPoints);

    // In turn: one number only, a side of zero, a third part, and no digits at all.
    for (const char* size : {"540", "0x960", "540x960x2", "widexhigh"}) {
        EXPECT_THAT([&] { Parse({"--size", size}); }, ThrowsMessage<ArgumentError>(HasSubstr("--size")));
    }
    EXPECT_THAT([] { Parse({"--fullscreen"}); }, ThrowsMessage<ArgumentError>(HasSubstr("--fullscreen")));
}

/// Each entry that the folder holds, with a hash of its bytes where it is a plain file.
std::map<std::string, size_t> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, size_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Only plain files are read. Opening the pipe would block until somebody wrote to it, so
        // for other kinds their type stands in for the content.
        files[entry.path().filename()] = entry.is_regular_file() ? std::hash<std::string>()(ReadFile(entry.path()))
                                                                 : static_cast<size_t>(entry.status().type());
    }
    return files;
}

TEST(GameOptions, TakesForTheCloudOnlyAFileThatIsOrCanBeTheLocalCloudsAndWritesNothing) {
    const std::filesystem::path folder = TestFolder() / "files";
    std::filesystem::create_directories(folder);
    // A store of another kind, left in the write-ahead mode in which the cloud too leaves its file.
    const auto makeStore = [&](const char* name, std::initializer_list<const char*> tables) {
        Database store(folder / name);
        // Even to read such a file SQLite may put -wal and -shm files beside it, and these would
        // show up as new entries in the comparison.
        store.Run("PRAGMA journal_mode = WAL");
        for (const char* table : tables) store.Run(fmt::format("CREATE TABLE {}", table));
    };
    makeStore("preferences.db", {"preferences(key TEXT, value TEXT)"});
    // It has a foreign table as well as one that makes it acceptable, so other tables in the same
    // file are no obstacle.
    makeStore("shared.db", {"preferences(key TEXT, value TEXT)", "secrets(name TEXT, value TEXT)"});
    // The cloud's name for a table of another's.
    makeStore("columns.db", {"documents(key TEXT, value TEXT)"});
    std::filesystem::create_directory(folder / "folder");
    // A check that opened this to look inside would hang, so the kind of file has to be settled
    // first.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    WriteFileAtomically(folder / "save.json", R"({"_progress":{"_level":3}})");
    // The signature is 15 letters and a zero byte, hence the explicit length of 16. With 4080 more
    // bytes the file is 4096 long and looks like a database only at its beginning.
    WriteFileAtomically(folder / "damaged.db", std::string("SQLite format 3\0", 16) + std::string(4080, 'x'));
    WriteFileAtomically(folder / "empty.db", "");
    // Which SQLite would take for an empty database.
    WriteFileAtomically(folder / "line.txt", "\n");
    const auto files = FilesIn(folder);

    // The file new.db doesn't exist. It is accepted, and parsing must not create it.
    const std::tuple<const char*, bool> cases[] = {
        {"save.json", false},  {"damaged.db", false}, {"line.txt", false}, {"preferences.db", false},
        {"columns.db", false}, {"folder", false},     {"pipe", false},     {"new.db", true},
        {"empty.db", true},    {"shared.db", true}};
    for (const auto& [name, isTaken] : cases) {
        const std::string file = (folder / name).string();
        if (isTaken) {
            EXPECT_EQ(Parse({"--cloud", file.c_str()}).Launch.CloudFile, file);
        } else {
            EXPECT_THAT([&] { Parse({"--cloud", file.c_str()}); },
                        ThrowsMessage<ArgumentError>(AllOf(HasSubstr("--cloud"), HasSubstr(name))));
        }
        EXPECT_EQ(FilesIn(folder), files) << name;
    }
}

TEST(Game, RefusesAFolderThatIsInUseOrCannotBeWritten) {
    const GameOptions options{.Launch = {.DataDir = TestFolder() / "data"}};
    {
        // Holds the folder as a running game would, until the end of the block.
        const FolderLock other(options.Launch.DataDir);
        EXPECT_THAT([&] { Game game(options); }, ThrowsMessage<IoError>(HasSubstr("already running")));
    }
    EXPECT_NO_THROW(Game{options});

    WriteFileAtomically(TestFolder() / "file", "");
    // The parent is a plain file, so the folder can't be created whatever rights the test has.
    EXPECT_THAT([] { Game game({.Launch = {.DataDir = TestFolder() / "file/data"}}); },
                ThrowsMessage<IoError>(HasSubstr("cannot write")));
}

TEST(Game, AStartThatStopsOnItsFailureScreenEndsAsAFailure) {
    // A folder where the database file belongs makes the preferences unreadable.
    std::filesystem::create_directories(TestFolder() / "data/preferences.db");
    Game game({.Launch = {.DataDir = TestFolder() / "data"}});
    game.Boot();
    // Boot itself doesn't throw. Three seconds of frames let the start reach its failure screen,
    // and CheckStarted then turns that into an exception.
    for (int frame = 0; frame < 30; ++frame) game.TheEngine().Tick(Seconds(0.1));
    EXPECT_THAT([&] { game.CheckStarted(); }, ThrowsMessage<IoError>(HasSubstr("preferences.db cannot be read")));
    EXPECT_TRUE(TestLog::TakeError("cannot be read"));
}

}  // namespace
}  // namespace qm
