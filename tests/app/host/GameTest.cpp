#include "app/host/Game.h"

#include <gmock/gmock.h>

#include "core/Error.h"
#include "core/Files.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

GameOptions Parse(std::vector<const char*> words) {
    words.insert(words.begin(), "quiltmoor");
    return GameOptions::Parse(static_cast<int>(words.size()), words.data(), "").value();
}

TEST(GameOptions, ReadsAGoodLineAndNamesWhatIsWrongWithABadOne) {
    const GameOptions options =
        Parse({"--size", "360x840", "--data-dir", "saves", "--language", "ko", "--log-cat-points"});
    EXPECT_EQ(options.ScreenSize, Vec2Int(360, 840));
    EXPECT_TRUE(options.Launch.DataDir.is_absolute());
    EXPECT_TRUE(options.Launch.LogsCatPoints);
    EXPECT_FALSE(Parse({"--data-dir", "saves"}).Launch.LogsCatPoints);

    for (const char* size : {"540", "0x960", "540x960x2", "widexhigh"}) {
        EXPECT_THAT([&] { Parse({"--size", size}); }, ThrowsMessage<ArgumentError>(HasSubstr("--size")));
    }
    EXPECT_THAT([] { Parse({"--fullscreen"}); }, ThrowsMessage<ArgumentError>(HasSubstr("--fullscreen")));
}

TEST(Game, RefusesAFolderThatIsInUseOrCannotBeWritten) {
    const GameOptions options{.Launch = {.DataDir = TestFolder() / "data"}};
    {
        const FolderLock other(options.Launch.DataDir);
        EXPECT_THAT([&] { Game game(options); }, ThrowsMessage<IoError>(HasSubstr("already running")));
    }
    EXPECT_NO_THROW(Game{options});

    WriteFileAtomically(TestFolder() / "file", "");
    EXPECT_THAT([] { Game game({.Launch = {.DataDir = TestFolder() / "file/data"}}); },
                ThrowsMessage<IoError>(HasSubstr("cannot write")));
}

TEST(Game, AStartThatStopsOnItsFailureScreenEndsAsAFailure) {
    std::filesystem::create_directories(TestFolder() / "data/preferences.db");
    Game game({.Launch = {.DataDir = TestFolder() / "data"}});
    game.Boot();
    for (int frame = 0; frame < 30; ++frame) game.TheEngine().Tick(Seconds(0.1));
    EXPECT_THAT([&] { game.CheckStarted(); }, ThrowsMessage<IoError>(HasSubstr("preferences.db cannot be read")));
    EXPECT_TRUE(TestLog::TakeError("cannot be read"));
}

}  // namespace
}  // namespace qm
