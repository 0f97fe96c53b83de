#include "engine/Preferences.h"

#include <sys/resource.h>
#include <csignal>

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
    EXPECT_TRUE(Preferences::Flush());
    Preferences::DeleteKey("dropped");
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

TEST_F(PreferencesTest, AFullDiskKeepsTheOldContentsAndTheChanges) {
    Preferences::SetString("save", "old");
    Preferences::Flush();
    Preferences::SetString("save", std::string(200'000, 'n'));
    {
        rlimit usual;
        getrlimit(RLIMIT_FSIZE, &usual);
        const rlimit tight{50'000, usual.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &tight);
        const bool flushed = Preferences::Flush();
        setrlimit(RLIMIT_FSIZE, &usual);
        EXPECT_FALSE(flushed);
    }
    EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
    EXPECT_EQ(OnDisk(), std::vector<SqlRow>{{"old"}});
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_NE(OnDisk(), std::vector<SqlRow>{{"old"}});
}

}  // namespace
}  // namespace qm
