/*
 * Runs small components through frames and checks when scene objects, routines, tasks and scenes
 * begin and end. Component callbacks and scope guards append words to one shared story; a test
 * builds objects, moves time on with Tick or Await, and compares the text that TakeStory hands
 * over. Taking the story also empties it, so whatever the setup wrote has to be taken before the
 * step under test.
 */
#include "engine/scene/Scene.h"

#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Timeout.h"
#include "engine/tasks/Waits.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

ProcessState<std::string> story;

std::string TakeStory() {
    return std::exchange(*story, "");
}

/// Writes each of its callbacks into the story.
class Teller : public Component {
public:
    Event<> OnPoked;
    int Order = 0;

    Routine Wander(Seconds pause) {
        // The guard runs when the coroutine's frame goes, whether it finished or was ended during
        // the delay, so "unwound" without "wandered" shows a routine cut short.
        const ScopeGuard guard([this] { Tell("unwound"); });
        co_await Delay(pause);
        Tell("wandered");
    }
    Routine VanishInRoutine() {
        const ScopeGuard guard([] { *story += "unwound "; });
        co_await NextFrame();
        Object().DestroyNow();
        // Writing a member here needs the component's memory to outlast DestroyNow until the
        // routine next suspends. The routine ends at that wait, so "went on" is never written.
        _note = "still in memory";
        co_await NextFrame();
        *story += "went on ";
    }
    Task<std::string> VanishInTaskAsync() {
        co_await NextFrame();
        Object().DestroyNow();
        co_await DelayFrames(3);
        co_return _note;
    }
    void Vanish() {
        Object().DestroyNow();
        _note = "still in memory";
    }
    void Tell(const char* what) { *story += Object().Name() + "." + what + " "; }

private:
    void Bind(Fields& fields) override { fields.Value("order", Order); }
    int ExecutionOrder() const override { return Order; }
    void Awake() override { Tell("awake"); }
    void OnEnable() override { Tell("enable"); }
    void Start() override { Tell("start"); }
    void OnDisable() override { Tell("disable"); }
    void OnDestroy() override { Tell("destroy"); }
    void OnApplicationPause(bool) override { Tell("pause"); }

    // The characters live outside the component and are released by its destructor, so
    // VanishInTaskAsync can return them three frames after DestroyNow only if that has not run.
    std::string _note = "a text too long for the string to hold in place";
};
QM_COMPONENT(Teller);

class Ticker final : public Component {
public:
    int Updates = 0;
    bool Throws = false;

private:
    void Update() override {
        ++Updates;
        if (Throws) Handle<SceneObject>()->Destroy();
    }
};

/// Tells of its late updates and of the ends of the frames that it waits for.
class Bell final : public Component {
public:
    Routine RingAtFrameEnds(int count) {
        for (int i = 0; i < count; ++i) {
            co_await EndOfFrame();
            *story += "end ";
        }
    }

private:
    void LateUpdate() override { *story += "late "; }
};

using SceneTest = EngineTest;

// B comes before A although it is the child, since its order of -1 is below A's 0. Neither wakes
// while A is inactive, and start waits for the first tick and is not repeated by the second. Pause
// and destroy go from parent to child instead.
TEST_F(SceneTest, CallbacksFollowActivityInExecutionOrder) {
    const auto root = Make(R"(<Teller name="A" active="false"><Teller name="B" order="-1"/></Teller>)");
    EXPECT_EQ(TakeStory(), "");

    root->SetActive(true);
    EXPECT_EQ(TakeStory(), "B.awake B.enable A.awake A.enable ");
    Tick(2);
    Application::SetPaused(true);
    EXPECT_EQ(TakeStory(), "B.start A.start A.pause B.pause ");

    root->Destroy();
    EXPECT_TRUE(root);
    Tick();
    EXPECT_FALSE(root);
    EXPECT_EQ(TakeStory(), "B.disable A.disable A.destroy B.destroy ");
}

TEST_F(SceneTest, AnErrorInOneUpdateLeavesTheOthersRunningOnceAFrame) {
    const auto object = SceneObject::Create("Clock");
    object->AddComponent<Ticker>()->Throws = true;
    const auto ticker = object->AddComponent<Ticker>();
    Tick();
    // Switching off and on between ticks must neither lose an update nor add one: the first two
    // ticks count and the third finds the ticker disabled, which makes 2.
    ticker->SetEnabled(false);
    ticker->SetEnabled(true);
    Tick();
    ticker->SetEnabled(false);
    Tick();

    EXPECT_EQ(ticker->Updates, 2);
    EXPECT_TRUE(TestLog::TakeError("DeadHandleError"));
}

TEST_F(SceneTest, AnObjectMayDieInItsOwnTaskRoutineAndEvent) {
    const auto make = [] { return SceneObject::Create("T")->AddComponent<Teller>(); };
    const auto inTask = make(), inRoutine = make(), inEvent = make();
    const auto task = inTask->VanishInTaskAsync();
    const Routine routine = inRoutine->VanishInRoutine();
    // The first subscriber destroys the component for which both are subscribed, so Raise must
    // pass over the second, which would write "dead".
    inEvent->OnPoked.Subscribe(inEvent.Get(), &Teller::Vanish);
    inEvent->OnPoked.Subscribe(inEvent.Get(), [] { *story += "called when dead "; });
    TakeStory();

    inEvent->OnPoked.Raise();
    EXPECT_FALSE(Await(task).empty());
    EXPECT_FALSE(inTask || inRoutine || inEvent || routine.IsRunning());
    EXPECT_TRUE(story->ends_with("T.destroy unwound ")) << *story;
    EXPECT_EQ(story->find("dead"), std::string::npos);
}

TEST_F(SceneTest, RoutinesKeepScaledTimeAndEndWithTheirObject) {
    const auto teller = SceneObject::Create("T")->AddComponent<Teller>();
    Tick();
    TakeStory();
    Time::SetScale(0.5f);
    const Routine brief = teller->Wander(0.25f);
    const Routine endless = teller->Wander(1h);
    const Task<> unscaled = DelayUnscaled(250ms);

    // At half speed 0.25 s of scaled time lasts 0.5 s, which 30 ticks cover and 29 do not, at
    // about a sixtieth of a second each.
    Tick(29);
    EXPECT_TRUE(unscaled.IsDone() && brief.IsRunning());
    Tick();
    EXPECT_EQ(TakeStory(), "T.wandered T.unwound ");
    teller->Object().SetActive(false);
    EXPECT_EQ(TakeStory(), "T.disable T.unwound ");
    EXPECT_TRUE(endless.Ended().IsDone());
}

TEST_F(SceneTest, AFrameEndsAfterItsLateUpdatesAndOnlyOnce) {
    const auto bell = SceneObject::Create("Bell")->AddComponent<Bell>();
    const Routine ringing = bell->RingAtFrameEnds(2);
    Tick(3);
    // The routine asks for its second frame end while still inside the first and must not be given
    // the same one again, which would read "late end end". By the third frame its loop is done.
    EXPECT_EQ(TakeStory(), "late end late end late ");
}

TEST_F(SceneTest, WaitsEndOnCancellationAndAreNotAskedOnceAbandoned) {
    const CancellationSource source;
    CancelAfter(source, 100ms);
    EXPECT_FALSE(Await(Completes(Delay(1h, source.Token()))));
    EXPECT_FALSE(Await(EndsWithin(Delay(2s), 1s)));
    EXPECT_TRUE(Await(EndsWithin(Delay(1s), 2s)));

    // The predicate is never true, so WhenAny gives 1, the index of NextFrame. The losing wait
    // must then stop asking, as its lambda refers to this local.
    int asked = 0;
    EXPECT_EQ(Await(WhenAny(WaitUntil([&] { return ++asked < 0; }), NextFrame())), 1u);
    const int askedWhileWanted = asked;
    Tick(5);
    EXPECT_EQ(asked, askedWhileWanted);
}

TEST_F(SceneTest, ATaskGivenUpForItsTimeMayFailLaterWithoutAnErrorNobodyLookedAt) {
    const TaskSource<int> late;
    EXPECT_THROW(Await(WithTimeout(late.GetTask(), 1s)), TimeoutError);
    late.SetError(IoError("lost"));
    Tick();
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "failed later: lost"), 1);
}

TEST_F(SceneTest, TransformsComposeWithMirroringAndSurviveReparenting) {
    const auto root =
        Make(R"(<Object position="10 0" rotation="90" scale="-2 2"><Object name="C" position="1 1"/></Object>)");
    const auto child = root->Find("C");
    // The scale turns 1 1 into -2 2, the quarter turn makes that -2 -2, and the root's position
    // adds 10 0, giving 8 -2.
    EXPECT_LT(glm::distance(child->Position(), Vec3(8, -2, 0)), 1e-4f);
    EXPECT_LT(glm::distance(root->InverseTransformPoint(Vec2(8, -2)), Vec2(1, 1)), 1e-4f);

    root->SetLocalPosition(Vec2(0, 0));
    child->SetParent(nullptr, true);
    EXPECT_LT(glm::distance(child->Position(), Vec3(-2, -2, 0)), 1e-4f);
    EXPECT_THROW(root->SetParent(root), ArgumentError);
}

TEST_F(SceneTest, ScenesLoadOnTheirFlagAndSpareThePersistent) {
    AddResource("Scenes/Yard.xml", R"(<Scene><Teller name="Kept"/><Teller name="Lost"/></Scene>)");
    const auto load = Scenes::LoadAsync("Yard", LoadSceneMode::Single);
    load->AllowActivation = false;
    Tick(3);
    EXPECT_FALSE(load->IsDone() || Scenes::Find("Yard")->IsLoaded());

    load->AllowActivation = true;
    Await(load->Completion);
    EXPECT_EQ(Scenes::Active()->Name(), "Yard");
    EXPECT_FALSE(Scenes::Find("Test"));
    EXPECT_FALSE(Scenes::UnloadAsync("Yard")) << "the last scene stays";

    Scenes::FindObject("Kept")->KeepAcrossScenes();
    // A second scene has to exist before Yard can go, because the last one is not unloaded. Of the
    // two Tellers, the kept one remains.
    Scenes::CreateEmpty("Next");
    Await(Scenes::UnloadAsync("Yard")->Completion);
    EXPECT_EQ(Scenes::FindComponents<Teller>().size(), 1u);
    EXPECT_EQ(Scenes::Active()->Name(), "Next");

    EXPECT_FALSE(Scenes::LoadAsync("Nowhere"));
    EXPECT_TRUE(TestLog::TakeError("Nowhere"));
}

}  // namespace
}  // namespace qm
