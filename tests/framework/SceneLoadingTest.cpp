/*
 * Drives SceneLoadingManager through loads, unloads, reloads and transitions, and checks the order
 * of its callbacks, its errors and what it leaves behind. The fixture supplies two empty scenes, A
 * and B, and a shared _journal that records failures in each test, so an expected empty journal
 * means that none was reported. Errors take two routes: a request that cannot be accepted throws
 * at the call, while one that breaks later is reported through OperationFailed, and its task may
 * still end normally. Two helpers cause such breakage: a decorator that throws and a provider
 * whose loads hang. The last tests cover the merging of decorator keys and conditional configs.
 */
#include <gmock/gmock.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/render/view/Display.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/AddressableSceneOperations.h"
#include "framework/scenes/SceneCatalog.h"
#include "framework/scenes/SceneLoaderSettings.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneProvider.h"
#include "framework/scenes/decorators/SceneTransitionDecoratorLoader.h"
#include "framework/scenes/decorators/SceneTransitionFadeDecorator.h"
#include "support/EngineTest.h"
#include "support/PixelTest.h"

namespace qm {
namespace {

using testing::ElementsAre;

class BrokenDownload final : public SceneTransitionDecorator_ProgressBased {
    // Takes part only when the keys include art, the label that the definition in
    // UseBrokenDownload carries.
    bool NeedProgress(const std::set<std::string>& keysToLoad) override { return keysToLoad.contains("art"); }
    Task<> ProgressRoutine() override {
        // Waits a frame first, so the error comes out of a running routine and not out of the call
        // that starts it.
        co_await NextFrame();
        throw IoError("the download broke");
    }
};
QM_COMPONENT(BrokenDownload);

/// Starts loads that never finish.
class StuckProvider final : public BuiltInSceneProvider {
    int Priority() const override { return 1; }
    // Claims B alone, so A still loads normally in the test that registers this provider.
    bool SupportsScene(const std::string& sceneName) const override { return sceneName == "B"; }
    std::shared_ptr<ISceneLoadAsyncOperation> LoadAsync(const std::string& name, LoadSceneMode mode, bool) override {
        // The caller's flag is dropped and false passed on, which holds the load back for good.
        return BuiltInSceneProvider::LoadAsync(name, mode, false);
    }
};

class SceneLoadingTest : public EngineTest, public Tracked {
protected:
    SceneLoadingTest() {
        AddResource("Scenes/A.xml", "<Scene/>");
        AddResource("Scenes/B.xml", "<Scene/>");
        _loader->Events().OperationFailed.Subscribe(this, [this](const SceneOperationFailedEventArgs& failure) {
            _journal.push_back(fmt::format("{} failed: {}", failure.OperationType, failure.SceneName));
        });
    }

    SceneLoadOptions::Callback Note(std::string what) {
        // The text is captured by value because the callback runs long after Note has returned.
        return [this, what](const SceneTransitionDefinition&) { _journal.push_back(what); };
    }
    // A scene can be found by name before it has finished loading, so both checks are needed.
    static bool IsLoaded(std::string_view name) { return Scenes::Find(name) && Scenes::Find(name)->IsLoaded(); }

    // Configures a loader whose only decorator fails, with aborts deciding whether the request
    // goes on afterwards. Has to run before the load that should meet the failure.
    void UseBrokenDownload(bool aborts) {
        AddResource(
            "SceneLoaderSettings.xml",
            fmt::format(R"(<Settings decoratorLoaderTemplate="Loader" abortOnDecoratorFailure="{}"/>)", aborts));
        AddResource("Loader.xml", R"(<SceneTransitionDecoratorLoader preProcessDecorators="Download">
            <definition labels="art"/> <BrokenDownload name="Download" active="false"/>
        </SceneTransitionDecoratorLoader>)");
        TestLog::AllowErrors("the download broke");
    }

    Handle<SceneLoadingManager> _loader = SceneLoadingManager::Instance();
    std::vector<std::string> _journal;
};

TEST_F(SceneLoadingTest, ATransitionSwapsScenesBehindTheFadeAndLeavesNothingBehind) {
    // Done before subscribing, so the events of this first load stay out of the journal.
    Await(_loader->LoadSceneAsync("A"));
    _loader->Events().TransitionStarted.Subscribe(this, Note("TransitionStarted"));
    _loader->Events().SceneUnloaded.Subscribe(this,
                                              [this](const std::string& name) { _journal.push_back("-" + name); });
    _loader->Events().SceneLoaded.Subscribe(this, [this] {
        _journal.push_back("active " + Scenes::Active()->Name());
        // The whole swap must be hidden: when B becomes active, the screen still shows the plain
        // fade colour.
        EXPECT_THAT(Display::Capture().At(5, 5), IsColor(Colors::Cream));
    });
    _loader->Events().TransitionCompleted.Subscribe(this, Note("TransitionCompleted"));

    const Task<> transition = _loader->TransitionSceneAsync(
        "A", "B", {Note("started"), Note("ready"), Note("unloaded"), Note("loaded"), Note("ended"), true});
    // Stops partway through the fade: the cover is about half opaque, within a wide tolerance for
    // frame steps, and A must not be gone yet.
    RunFor(0.18f);
    EXPECT_NEAR(Scenes::FindComponent<CanvasGroup>()->Alpha(), 0.55f, 0.2f);
    EXPECT_TRUE(IsLoaded("A"));
    Await(transition);
    // The request's own callbacks enclose the events at both ends, but between them each callback
    // comes just before its event: unloaded before -A, loaded before the active scene is noted.
    EXPECT_THAT(_journal, ElementsAre("started", "TransitionStarted", "ready", "unloaded", "-A", "loaded", "active B",
                                      "TransitionCompleted", "ended"));
    // The loader scene and its helper objects may take a few frames to go after the task is done.
    Tick(3);
    EXPECT_FALSE(Scenes::Find(SceneLoaderSettings::LoaderSceneName));
    EXPECT_FALSE(_loader->IsProcessing());
    EXPECT_EQ(_loader->Object().ChildCount(), 0);
}

TEST_F(SceneLoadingTest, RequestsThatCannotBeServedThrowAtTheCall) {
    _loader->LoadScene("A");
    // The first load is still under way, so a pending request holds its name just as a loaded
    // scene does.
    EXPECT_THROW(_loader->LoadScene("A"), InvalidOperationError);
    EXPECT_THROW(_loader->LoadScene(" "), ArgumentError);
    EXPECT_THROW(_loader->LoadScene("Test"), InvalidOperationError);
    EXPECT_THROW((void)_loader->UnloadSceneAsync("B"), InvalidOperationError);
    // Also shows that the refused calls did not disturb the queue: A, never awaited, is loaded as
    // well.
    Await(_loader->LoadSceneAsync("B"));
    EXPECT_TRUE(IsLoaded("A") && IsLoaded("B"));
    EXPECT_THROW(_loader->TransitionScene("A", "A"), InvalidOperationError);
}

TEST_F(SceneLoadingTest, ARequestIsServedWheneverItFollowsAnother) {
    // The pause varies from 0 to 4 frames so that a new request meets the cleanup of the one
    // before at different stages.
    for (int pause = 0; pause < 5; ++pause) {
        Await(_loader->LoadSceneAsync("A"));
        Tick(pause);
        Await(_loader->UnloadSceneAsync("A"));
        EXPECT_FALSE(IsLoaded("A"));
        Tick(pause);
    }
    EXPECT_THAT(_journal, ElementsAre());
}

TEST_F(SceneLoadingTest, AReloadMakesAFreshSceneAndHoldsItsNameMeanwhile) {
    EXPECT_THROW(_loader->ReloadScene("A"), InvalidOperationError);
    Await(_loader->LoadSceneAsync("A"));
    const Handle<Scene> first = Scenes::Find("A");

    Await(_loader->ReloadSceneAsync("A", {.OnSourceSceneUnloaded = [this](const SceneTransitionDefinition&) {
                                        // Runs when the old A is gone and the new one has not
                                        // arrived. The name must stay taken, or a second A could
                                        // slip in.
                                        EXPECT_THROW(_loader->LoadScene("A"), InvalidOperationError);
                                    }}));
    // The old handle turns empty although a scene named A exists again, so the scene was replaced
    // and not reused.
    EXPECT_FALSE(first);
    EXPECT_TRUE(IsLoaded("A"));
    Await(_loader->UnloadSceneAsync("A"));
    EXPECT_THAT(_journal, ElementsAre());
}

TEST_F(SceneLoadingTest, ScenesCanBeCataloguedByAddressButNotLoadedSo) {
    AddressableSceneRegistry::Register("A", AssetCatalogScene::GetAddress("A"), "first");
    // A blank address leaves the known one in place, while the label is still replaced.
    AddressableSceneRegistry::Register("A", " ", "second");
    EXPECT_EQ(AddressableSceneRegistry::TryGetAddress("A"), "Scene/A");
    EXPECT_EQ(AddressableSceneRegistry::TryGetLabel("A"), "second");
    EXPECT_EQ(SceneTypeResolver::ParseSceneName("Scenes/Town.xml"), "Town");
    // The dot belongs to a folder, not to a file extension, so nothing is cut off.
    EXPECT_EQ(SceneTypeResolver::ParseSceneName("v1.2/Town"), "v1.2/Town");

    EXPECT_THROW(AddressableSceneLoadAsyncOperation("A", LoadSceneMode::Additive, true), NotSupportedError);
    // An unload by address refuses an operation that the built-in provider made.
    const auto load = BuiltInSceneProvider().LoadAsync("A", LoadSceneMode::Additive, true);
    EXPECT_THROW(AddressableSceneUnloadAsyncOperation{*load}, NotSupportedError);
}

TEST_F(SceneLoadingTest, AFailedUnloadIsReportedAndStillEnds) {
    // Loaded directly, without going through _loader, which makes the unload step of the
    // transition fail.
    Scenes::Load("A");
    Await(_loader->TransitionSceneAsync("A", "B"));
    EXPECT_THAT(_journal, ElementsAre("Unload failed: A"));
    EXPECT_FALSE(IsLoaded("B"));
    // B was never loaded, and the failed transition must give up its claim on that name.
    EXPECT_NO_THROW(_loader->LoadScene("B"));
}

TEST_F(SceneLoadingTest, ScenesUnloadedBehindItsBackCanBeLoadedAgain) {
    Await(_loader->LoadSceneAsync("A"));
    // Single mode replaces the open scenes, so A disappears without a request to _loader. If its
    // record of A were kept, the next load would be refused as a duplicate.
    Scenes::Load("B", LoadSceneMode::Single);
    Await(_loader->LoadSceneAsync("A"));
    EXPECT_TRUE(IsLoaded("A"));
}

TEST_F(SceneLoadingTest, ARequestSurvivesLosingItsLoaderScene) {
    const Task<> load = _loader->LoadSceneAsync("A", {.OverridingDecoratorKeys = {"Fade"}});
    Tick(5);
    // Takes away the scene that carries the fade while the request is using it.
    Scenes::Load("B", LoadSceneMode::Single);
    Await(load, 1);
    EXPECT_TRUE(IsLoaded("A"));
}

TEST_F(SceneLoadingTest, TheTimeOutFailsWhoeverWaitsAndLiftsTheFade) {
    SceneProviderRegistry::RegisterProvider(std::make_shared<StuckProvider>());
    const Task<> stuck = _loader->LoadSceneAsync("B", {.OverridingDecoratorKeys = {"Fade"}});
    // No provider knows this name, yet the call does not throw: the task stays open and fails with
    // the time-out.
    const Task<> unknown = _loader->LoadSceneAsync("Nowhere");
    RunFor(59);
    EXPECT_FALSE(stuck.IsDone());
    // With 59 seconds gone, the limit of 60 falls within this wait.
    EXPECT_THROW(Await(stuck, 2), TimeoutError);
    EXPECT_THROW(unknown.Result(), TimeoutError);
    // One report covers the cleanup, although two tasks failed.
    EXPECT_THAT(_journal, ElementsAre("Load failed: ForceCleanup"));
    for (const char* line : {"No scene provider found for 'Nowhere'", "Timeout after 60s", "Force cleanup"}) {
        EXPECT_TRUE(TestLog::TakeError(line));
    }

    // The loader has to be usable again after the forced cleanup, with no fade left over the
    // screen.
    Await(_loader->LoadSceneAsync("A"));
    EXPECT_TRUE(IsLoaded("A"));
    EXPECT_FALSE(Scenes::FindComponent<SceneTransitionFadeDecorator>());
}

TEST_F(SceneLoadingTest, AFailedDecoratorEndsTheRequest) {
    UseBrokenDownload(true);
    // Await does not throw: the failure shows only in the journal and in the missing scene.
    Await(_loader->LoadSceneAsync("A"));
    EXPECT_THAT(_journal, ElementsAre("Load failed: Decorator"));
    EXPECT_FALSE(IsLoaded("A"));
}

TEST_F(SceneLoadingTest, TheSettingsCanLetARequestPassAFailedDecorator) {
    UseBrokenDownload(false);
    Await(_loader->LoadSceneAsync("A"));
    // The failure is reported just as when it aborts; the difference is that A gets loaded.
    EXPECT_THAT(_journal, ElementsAre("Load failed: Decorator"));
    EXPECT_TRUE(IsLoaded("A"));
}

TEST_F(SceneLoadingTest, AnOverridingMainDecoratorDisplacesTheConfiguredOne) {
    const auto loader = Make(R"(<SceneTransitionDecoratorLoader>
        <decorator key="M" isMain="true"/> <decorator key="N" isMain="true"/> <decorator key="T"/> <decorator key="T2"/>
    </SceneTransitionDecoratorLoader>)")
                            ->GetComponent<SceneTransitionDecoratorLoader>();
    // N is a main decorator and replaces M, while the ordinary T stays.
    EXPECT_THAT(loader->MergeDecoratorKeys({"M", "T"}, {"N"}), ElementsAre("N", "T"));
    // T2 is not a main one, so M keeps its place and T2 goes in front. The key without a
    // definition is dropped.
    EXPECT_THAT(loader->MergeDecoratorKeys({"M", "T"}, {"unknown", "T2"}), ElementsAre("T2", "M", "T"));
}

TEST_F(SceneLoadingTest, ConfigsApplyOnlyWhenTheirConditionIsMet) {
    // A collection without conditions counts as met, so Always is true and Never, being inverted,
    // is false. Either joins them with Or and is true. Dim therefore leaves the alpha at 1, and
    // Dye colours the image.
    const auto object = Make(R"(<Object>
        <SceneTransitionDecorator_Empty configs="Dim|Dye"/> <CanvasGroup name="Group"/> <Image name="Sheet"/>
        <ConditionSOCollection name="Never" invertedEvaluation="true"/>
        <ConditionSOCollection name="Either" checkConditionType="Or" conditions="Never|Always"/>
        <ConditionSOCollection name="Always"/>
        <SceneTransitionDecoratorConfig_CanvasGroupAlpha name="Dim" target="Group" value="0.5" condition="Never"/>
        <SceneTransitionDecoratorConfig_ImageColor name="Dye" condition="Either">
            <target image="Sheet" color="mint"/>
        </SceneTransitionDecoratorConfig_ImageColor>
    </Object>)");
    object->GetComponent<SceneTransitionDecorator>()->ApplyConfigs();
    EXPECT_EQ(object->GetComponentInChildren<CanvasGroup>()->Alpha(), 1);
    EXPECT_EQ(object->GetComponentInChildren<Image>()->Color(), Colors::Mint);
}

}  // namespace
}  // namespace qm
