#include "framework/boot/Boot.h"

#include <gmock/gmock.h>

#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "framework/boot/CloudTasks.h"
#include "framework/boot/FrameworkTasks.h"
#include "framework/core/FrameworkHooks.h"
#include "framework/core/LoadingProfiler.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopRemoteConfig.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Journal = std::vector<std::string>;

enum class Outcome { Succeeds, Fails, Throws };

// Implements both task interfaces, so that the same step can go into the orderless or the
// sequential list.
class Step final : public SequentialBootTask, public IOrderlessBootTask {
public:
    Step(Journal& journal, std::string name, int frames, Outcome outcome)
        : _journal(journal), _name(std::move(name)), _frames(frames), _outcome(outcome) {}

    std::string TaskName() const override { return _name; }
    // The entry marks the call to Dispose and not the destructor, so a step may still write its
    // name after its "~" entry.
    void Dispose() override { _journal.push_back("~" + _name); }

private:
    Task<bool> RunInternalAsync() override {
        co_await DelayFrames(_frames);
        // Written before the outcome is decided, so failing and throwing steps appear in the
        // journal as well.
        _journal.push_back(_name);
        // The nested exception gives the boot an inner error to report besides the outer one.
        if (_outcome == Outcome::Throws) throw IoError(_name + " broke", std::make_exception_ptr(Error("the cause")));
        co_return _outcome == Outcome::Succeeds;
    }

    // Held by reference, so the journal must outlive the steps that write to it.
    Journal& _journal;
    std::string _name;
    int _frames;
    Outcome _outcome;
};

class ListedBoot final : public Boot {
public:
    OrderlessTasks Orderless;
    SequentialTasks Sequential;

private:
    OrderlessTasks GetOrderlessTasks() override { return Orderless; }
    SequentialTasks GetSequentialTasks() override { return Sequential; }
};

class BootTest : public EngineTest {
protected:
    BootTest() {
        // The hook captures the fixture and may only be called while the fixture lives.
        FrameworkHooks::Current().LogBreadcrumb = [this](std::string_view line) { _breadcrumbs.emplace_back(line); };
    }

    std::shared_ptr<Step> MakeStep(std::string name, int frames = 1, Outcome outcome = Outcome::Succeeds) {
        return std::make_shared<Step>(_journal, std::move(name), frames, outcome);
    }
    void StartBoot(Boot::OrderlessTasks orderless, Boot::SequentialTasks sequential) {
        const auto object = SceneObject::Create("Boot");
        // Success unloads the boot's scene, so it gets a separate one that can disappear without
        // touching the rest of the test.
        object->MoveToScene(*Scenes::CreateEmpty("Boot"));
        const auto boot = object->AddComponent<ListedBoot>();
        // The lists are filled after AddComponent, which works because the boot does not need them
        // before the first Tick.
        boot->Orderless = std::move(orderless);
        boot->Sequential = std::move(sequential);
    }
    template <class BootTask, class... Arguments>
    bool RunTask(Arguments... arguments) {
        // The temporary pointer keeps the task alive until Await has returned, as it lasts to the
        // end of the full expression.
        return Await(std::make_shared<BootTask>(arguments...)->RunAsync());
    }

    Journal _journal;
    Journal _breadcrumbs;
};

TEST_F(BootTest, RunsBothListsThenUnloadsItsSceneAndDisposesEachStepOnce) {
    StartBoot({MakeStep("side", 10)}, {MakeStep("a", 3), MakeStep("b")});
    Tick(20);
    // a ends after 3 frames and b soon after, but the boot still waits for side at 10 before it
    // disposes anything. Orderless tasks are disposed first, then the sequential ones in list
    // order.
    EXPECT_THAT(_journal, ElementsAre("a", "b", "side", "~side", "~a", "~b"));
    EXPECT_FALSE(Scenes::Find("Boot"));
}

TEST_F(BootTest, AnErrorStopsTheListAndLeavesTheBootScene) {
    StartBoot({}, {MakeStep("a", 1, Outcome::Throws), MakeStep("b")});
    Tick(20);
    // b never ran and is disposed all the same.
    EXPECT_THAT(_journal, ElementsAre("a", "~a", "~b"));
    EXPECT_TRUE(Scenes::Find("Boot"));
    EXPECT_TRUE(TestLog::TakeError("[Boot] Exception occurred: IoError: a broke"));
    EXPECT_TRUE(TestLog::TakeError("[Boot] Inner exception: Error: the cause"));
    // The duration of a step is noted even when the step throws.
    EXPECT_THAT(_breadcrumbs, ElementsAre(HasSubstr("[Loading] Step: a, Duration: ")));
}

TEST_F(BootTest, AnOrderlessFailureIsOnlyReportedAfterTheLastSequentialStep) {
    StartBoot({MakeStep("side", 1, Outcome::Fails)}, {MakeStep("a", 10)});
    // side has failed by now while a is still waiting, so the failure is logged but does not yet
    // stop the boot.
    Tick(5);
    EXPECT_TRUE(TestLog::TakeError("[Boot] side task failed."));
    EXPECT_FALSE(TestLog::TakeError("Exception occurred"));
    Tick(15);
    EXPECT_TRUE(TestLog::TakeError("Step) failed."));
    EXPECT_TRUE(Scenes::Find("Boot"));
}

TEST_F(BootTest, ABootWhoseSceneHasGoneStartsNoFurtherStep) {
    StartBoot({}, {MakeStep("a", 5), MakeStep("b")});
    Tick(2);
    Scenes::Unload(Scenes::Find("Boot"));
    // A new scene of the same name must survive: the old boot may neither unload it nor take it
    // for its own.
    Scenes::CreateEmpty("Boot");
    Tick(20);
    // Losing the scene disposes both steps at once. The wait already begun in a still runs out and
    // writes its entry, but b is not started.
    EXPECT_THAT(_journal, ElementsAre("~a", "~b", "a"));
    EXPECT_TRUE(Scenes::Find("Boot"));
}

TEST_F(BootTest, AFailedChildSkipsTheRestOnlyInSequence) {
    TestLog::AllowErrors("task failed.");
    const CompositeTask::Children children{MakeStep("a", 3), MakeStep("b", 1, Outcome::Fails), MakeStep("c", 2),
                                           MakeStep("d", 4)};
    std::vector<float> progress;
    const auto record = [&](float value) { progress.push_back(value); };

    EXPECT_FALSE(RunTask<CompositeTask>(ExecutionMode::Sequential, children, record));
    EXPECT_FALSE(RunTask<CompositeTask>(ExecutionMode::Parallel, children, record));
    // In sequence b's failure skips c and d, which gives "a", "b". In parallel all four run and
    // end by their frame counts: b at 1, c at 2, a at 3, d at 4.
    EXPECT_THAT(_journal, ElementsAre("a", "b", "b", "c", "a", "d"));
    // The sequential run reports only a, 1 of 4, as the failed b adds no progress. The parallel
    // run counts b as finished too and therefore reaches 1.
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.25f, 0.5f, 0.75f, 1));
    // With no children there is nothing to fail, so the result is true.
    EXPECT_TRUE(RunTask<CompositeTask>(ExecutionMode::Parallel, CompositeTask::Children{}));
}

TEST_F(BootTest, AnErrorEndsAParallelCompositeAtOnce) {
    const CompositeTask::Children children{MakeStep("slow", 100), MakeStep("bad", 1, Outcome::Throws)};
    EXPECT_THROW(RunTask<CompositeTask>(ExecutionMode::Parallel, children), IoError);
    // An exception does not wait for the others, unlike a plain failure: slow, with its 100
    // frames, has not written anything.
    EXPECT_THAT(_journal, ElementsAre("bad"));
}

TEST_F(BootTest, TheSplashTakesItsThreeTimesAndIsJoinedAtOnceAfterwards) {
    Scenes::Load("Splash");
    EXPECT_TRUE(RunTask<WaitForSplashComplete>("Splash"));
    EXPECT_NEAR(Time::Now(), 2.1, 0.06);
    // The splash has already played, so a new task is done without a single tick.
    EXPECT_TRUE(std::make_shared<WaitForSplashComplete>("Splash")->RunAsync().IsDone());
    EXPECT_THROW(RunTask<WaitForSplashComplete>("Test"), InvalidOperationError);
}

TEST_F(BootTest, ASampledDeviceReportsEachStepOnce) {
    std::vector<Json> events;
    FrameworkHooks::Current().Track = [&](std::string_view, const JsonObject& parameters) {
        events.push_back(parameters);
    };
    DesktopDevice::Current().Facts.SystemMemoryMb = 3071;
    const auto profiler = Make(R"(<LoadingProfiler samplingRate="100"/>)")->GetComponent<LoadingProfiler>();
    // The same step is measured twice, but only one event may be sent.
    for (int attempt = 0; attempt < 2; ++attempt) {
        profiler->StartStep("tables");
        Clock::Advance(TimeSpan::FromMilliseconds(12.5));
        profiler->EndStep("tables");
    }
    ASSERT_EQ(events.size(), 1u);
    // The 12.5 ms are reported as whole milliseconds, 12.
    EXPECT_THAT(events[0].Dump(), HasSubstr(R"({"step":"tables","duration_ms":12,"device_class":"low",)"));
}

TEST_F(BootTest, RemoteValuesAreCachedForTwelveHoursAndOutlastGoingOffline) {
    AddResource("remote_config_defaults.json", R"({"greeting":"default","list":[1, 2],"nothing":null})");
    const auto startWithServerSaying = [&](const char* greeting) {
        // Capturing the pointer by value is enough, because the greetings are string literals.
        DesktopRemoteConfig::Current().Server = [=] { return TaskFromResult(JsonObject{{"greeting", greeting}}); };
        EXPECT_TRUE(RunTask<InitializeFirebaseRemoteConfig>());
        return DesktopRemoteConfig::Current().GetString("greeting");
    };
    EXPECT_EQ(startWithServerSaying("first"), "first");
    // A default that is not a string is kept as its compact JSON text.
    EXPECT_EQ(DesktopRemoteConfig::Current().GetString("list"), "[1,2]");
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "default 'nothing' is null"), 1);
    // The server already says "second", but the values fetched before are not yet twelve hours
    // old.
    EXPECT_EQ(startWithServerSaying("second"), "first");

    RestartEngine();
    Clock::Advance(TimeSpan::FromHours(12));
    // The cache has just run out, so this start does try to fetch. The failure is logged, the task
    // still succeeds and the old value stays.
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    EXPECT_EQ(startWithServerSaying("second"), "first");
    EXPECT_TRUE(TestLog::TakeError("stage 'status' failed: LastFetchStatus 'Failure'. Continuing boot with"));
    DesktopDevice::Current().SetReachability(Reachability::MobileData);
    EXPECT_EQ(startWithServerSaying("second"), "second");
}

TEST_F(BootTest, TheBootGoesOnWithoutTheCloud) {
    FrameworkHooks::Current().EnsureCloudInitialized = [] {
        // The report is ready at once, so the test does not wait the "10 s", which only appear in
        // the messages.
        return TaskFromResult(FirebaseInitializationReport{FirebaseInitializationOutcome::TimedOut, "", "10 s"});
    };
    EXPECT_TRUE(RunTask<InitializeFirebase>());
    EXPECT_TRUE(RunTask<InitializeFirebaseRemoteConfig>());
    EXPECT_TRUE(TestLog::TakeError("in time (10 s). The native call keeps running"));
    EXPECT_TRUE(TestLog::TakeError("in time (10 s). Continuing boot with Remote Config defaults."));
    EXPECT_THAT(_breadcrumbs, testing::Contains(HasSubstr("did not finish in time")).Times(2));
    // Still pending, so no fetch was attempted after the cloud failed to start.
    EXPECT_EQ(DesktopRemoteConfig::Current().Info().LastFetchStatus, FetchStatus::Pending);
}

}  // namespace
}  // namespace qm
