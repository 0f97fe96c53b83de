/*
 * Follows one lazily made singleton through a scene load, a duplicate, its destruction and a quit,
 * then tries the service registry by itself. Pantry notes its callbacks in Steps, so one string
 * shows both which ran and in what order. Scenes come from XML added as resources, and Tick lets
 * the engine act on them.
 */
#include "framework/core/MonoSingleton.h"

#include "engine/Application.h"
#include "framework/core/SceneServices.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

struct IPantry {
    virtual ~IPantry() = default;
};

struct Pantry final : MonoSingleton<Pantry>, IPantry {
    void OnAwake() override { Steps += "awake "; }
    void OnLazyCreated() override { Steps += "lazy "; }
    void OnSceneLoaded(Handle<Scene> scene, LoadSceneMode) override { Steps += scene->Name(); }

    std::string Steps;
};
QM_COMPONENT(Pantry);

using MonoSingletonTest = EngineTest;

TEST_F(MonoSingletonTest, IsMadeOnFirstUseAndOutlastsScenesAndDuplicates) {
    EXPECT_FALSE(Pantry::HasInstance());
    const auto pantry = Pantry::Instance();
    Tick();
    // The scene brings a second Pantry, which must give way to the one already alive.
    AddResource("Scenes/Kitchen.xml", R"(<Scene><Pantry name="Second"/></Scene>)");
    Scenes::Load("Kitchen", LoadSceneMode::Single);
    Tick();

    EXPECT_EQ(Pantry::Instance(), pantry);
    EXPECT_EQ(pantry->Object().Name(), "(MonoSingleton)Pantry");
    // The scene's name can stand here only because the instance outlived the Single load and was
    // told of it.
    EXPECT_EQ(pantry->Steps, "awake lazy Kitchen");
    EXPECT_FALSE(Scenes::FindObject("Second"));
}

TEST_F(MonoSingletonTest, IsNotResurrectedAfterItsDestructionOrAQuit) {
    // Without persistence the Pantry dies with its scene, and Instance then gives null with a
    // warning instead of making another.
    AddResource("Scenes/Kitchen.xml", R"(<Scene><Pantry name="P" isPersistent="false"/></Scene>)");
    Scenes::Unload(Scenes::Load("Kitchen"));
    EXPECT_FALSE(Pantry::Instance());
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Won't create again"), 1);

    Scenes::Load("Kitchen");
    EXPECT_TRUE(Pantry::HasInstance());
    Application::NotifyQuit();
    EXPECT_FALSE(Pantry::Instance());
}

TEST(SceneServices, AStaleProviderCannotRemoveItsSuccessor) {
    Pantry older, newer;
    int removals = 0;
    const auto watch = SceneServices::OnServiceUnregistered().Watch([&] { ++removals; });
    SceneServices::Register<IPantry>(&older);
    // Taking over from older is not told as a removal, which is why removals ends at 1.
    SceneServices::Register<IPantry>(&newer);
    SceneServices::Unregister<IPantry>(&older);
    EXPECT_EQ(SceneServices::TryGet<IPantry>().Get(), &newer);

    SceneServices::Unregister<IPantry>(&newer);
    EXPECT_FALSE(SceneServices::IsRegistered<IPantry>());
    EXPECT_EQ(removals, 1);
}

}  // namespace
}  // namespace qm
