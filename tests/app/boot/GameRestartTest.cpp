#include "app/boot/GameRestart.h"

#include "core/ScopeGuard.h"
#include "engine/Time.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneProvider.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

/// Starts loads of the town that never finish.
class StuckTownProvider final : public BuiltInSceneProvider {
    int Priority() const override { return 1; }
    bool SupportsScene(const std::string& sceneName) const override { return sceneName == "Town"; }
    std::shared_ptr<ISceneLoadAsyncOperation> LoadAsync(const std::string& name, LoadSceneMode mode, bool) override {
        return BuiltInSceneProvider::LoadAsync(name, mode, false);
    }
};

class GameRestartTest : public EngineTest {
protected:
    GameRestartTest() {
        // An empty start-up, which stays: what matters here is when it comes, and what comes after it.
        AddResource("Scenes/Boot.xml", "<Scene/>");
        AddResource("Scenes/Town.xml", "<Scene/>");
    }
    static bool IsLoaded(std::string_view name) { return Scenes::Find(name) && Scenes::Find(name)->IsLoaded(); }
};

TEST_F(GameRestartTest, AStartOverAskedForAsASceneComesInWaitsForItSoThatItDoesNotArriveInTheNewStart) {
    const Task<> town = SceneLoadingManager::Instance()->LoadSceneAsync("Town");
    GameRestart::RestartToBoot();
    Tick();
    EXPECT_FALSE(GameRestart::IsBootSceneLoaded());
    Await(town);
    EXPECT_TRUE(RunUntil(GameRestart::IsBootSceneLoaded, 1));
    Tick(10);
    EXPECT_FALSE(IsLoaded("Town"));
    EXPECT_TRUE(SceneLoadingManager::Instance()->IsIdle());
}

TEST_F(GameRestartTest, ALoadThatNeverEndsHoldsTheStartOverNoLongerThanTheLoadersTimeLimit) {
    SceneProviderRegistry::RegisterProvider(std::make_shared<StuckTownProvider>());
    // The loader counts game time, which does not pass here: left to itself it would never give up.
    Time::SetScale(0);
    const ScopeGuard running([] { Time::SetScale(1); });
    const Task<> stuck = SceneLoadingManager::Instance()->LoadSceneAsync("Town");
    GameRestart::RestartToBoot();
    RunFor(59);
    EXPECT_FALSE(GameRestart::IsBootSceneLoaded());
    EXPECT_TRUE(RunUntil(GameRestart::IsBootSceneLoaded, 2));
    EXPECT_FALSE(stuck.IsDone());
}

}  // namespace
}  // namespace qm
