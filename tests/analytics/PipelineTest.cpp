/*
 * Runs the whole pipeline on simulated time and checks what arrives at the fake provider, in which
 * order and when. The tests act through the public analytics calls, advance frames, then compare
 * the provider's records, the error messages and the statistics. RestartEngine plays a quit
 * followed by a new launch: the queue has to pass through storage, while the provider keeps its
 * records. The threaded tests give 240 events distinct ids, so that a lost or repeated one shows.
 */
#include <atomic>
#include <thread>

#include "analytics/PipelineFixture.h"
#include "analytics/events/EventFactory.h"
#include "analytics/storage/FileSystemStorage.h"
#include "engine/Application.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing::UnorderedElementsAreArray;

void TrackCritical(std::string_view id) {
    Analytics::Track(EventFactory::From(id, {}, AnalyticsEventPriority::Critical));
}

/// Answers a load only when the test lets it.
struct SlowStorage final : IStorage {
    Task<StorageResult> SaveAsync(QueueSnapshot, CancellationToken) override {
        return TaskFromResult(StorageResult::Success());
    }
    Task<LoadResult> LoadAsync(CancellationToken) override { return Load.GetTask(); }

    TaskSource<LoadResult> Load;
};

// Replaces only the storage and keeps the other default dependencies. It has to be called before
// the pipeline is initialized, since later changes are refused.
std::shared_ptr<SlowStorage> UseSlowStorage() {
    const auto storage = std::make_shared<SlowStorage>();
    auto dependencies = Analytics::BuildDefaultDependencies();
    dependencies.Storage = storage;
    Analytics::ConfigureDependencies(dependencies);
    return storage;
}

TEST_F(PipelineTest, WhatCameBeforeTheStartSurvivesANewCoreAndGoesFirst) {
    Analytics::Track("early");
    Analytics::SetUserProperty("mood", "calm");
    EXPECT_THROW(Analytics::ConfigureDependencies({}), InvalidOperationError);
    // An event and a property are already waiting at this point, and both must pass to the core
    // built from the new dependencies.
    Analytics::ConfigureDependencies(Analytics::BuildDefaultDependencies());
    EXPECT_THROW(Analytics::Init({}), ArgumentError);
    Begin();
    Analytics::Track("during");
    RunFor(0.5f);

    EXPECT_THAT(Provider->Received, ElementsAre("early", "during"));
    EXPECT_THAT(Provider->Properties, ElementsAre("mood=calm"));
    EXPECT_THROW(Analytics::Init(Config()), InvalidOperationError);
    EXPECT_THROW(Analytics::ConfigureDependencies(Analytics::BuildDefaultDependencies()), InvalidOperationError);
    EXPECT_THROW(Analytics::Track(AnalyticsEvent{.SpecEventId = "no_instance"}), ArgumentError);
}

TEST_F(PipelineTest, AnEventTrackedWhileTheStartUpBufferDrainsIsNotStranded) {
    TrackAll(Numbered(5));
    // Tracks a sixth event from inside the first send, while the other buffered ones are still on
    // their way.
    Provider->OnSend = [this] {
        if (Provider->Sends == 1) Analytics::Track("e5");
    };
    Start();
    RunFor(0.5f);
    EXPECT_EQ(Provider->Received, Numbered(6));
}

TEST_F(PipelineTest, ALightBatchGoesAtFiveEventsOrATenthOfASecond) {
    Start();
    TrackAll(Numbered(4));
    // Three frames stay below a tenth of a second and four events below five, so neither threshold
    // is met.
    Tick(3);
    EXPECT_THAT(Provider->Received, IsEmpty());
    Analytics::Track("e4");
    // No frame has run since the fifth event, so the flush sends from within Track. The sixth
    // event is alone and has to wait for its age.
    EXPECT_THAT(Provider->Received, SizeIs(5));
    Analytics::Track("e5");
    RunFor(0.25f);
    EXPECT_EQ(Provider->Received, Numbered(6));
}

TEST_F(PipelineTest, EventsWaitForConsentAndExpireWithoutIt) {
    auto config = Config();
    config.ConsentDefault = ConsentState::DeniedAll();
    config.HoldDurationMs = 5000;
    Start(config);
    Analytics::SetUserProperty("mood", "calm");
    Analytics::Track("stale");
    // Uses up the hold time of 5000 ms, so the first event expires before consent arrives while
    // the next two are still young enough.
    RunFor(5);
    Analytics::Track("fresh");
    TrackCritical("urgent");
    // Neither an explicit flush nor critical priority gets round missing consent.
    Await(Analytics::FlushAsync());
    EXPECT_EQ(Provider->Sends, 0);

    // Emptied so that the match below can only come from the grant, which has to pass the stored
    // property on.
    Provider->Properties.clear();
    Analytics::SetConsent(ConsentState::GrantedAll());
    RunFor(0.3f);
    EXPECT_THAT(Provider->Received, ElementsAre("fresh", "urgent"));
    EXPECT_THAT(Provider->Properties, ElementsAre("mood=calm"));

    // Consent goes before the batch does, so the event moves to the hold queue: the sends stay at
    // two and one entry is held.
    Analytics::Track("withdrawn");
    Analytics::SetConsent(ConsentState::GrantedAll().WithAnalytics(false));
    RunFor(1);
    EXPECT_EQ(Provider->Sends, 2);
    EXPECT_EQ(Analytics::GetStatistics().HoldCount, 1);
}

TEST_F(PipelineTest, AFailingSendIsTriedThreeTimesWithGrowingWaits) {
    Start();
    Provider->Answer = SendResult::Transient(SendFailureReason::RateLimited, "");
    std::vector<double> times;
    Provider->OnSend = [&] { times.push_back(Clock::Monotonic().TotalSeconds()); };
    Analytics::Track("doomed");
    RunFor(10);

    ASSERT_THAT(times, SizeIs(3));
    // The windows reach from 0.975 to 1.275 s and from 1.97 to 2.53 s, so the second wait is about
    // twice the first.
    EXPECT_NEAR(times[1] - times[0], 1.125, 0.15);
    EXPECT_NEAR(times[2] - times[1], 2.25, 0.28);
    // Each attempt reports its own error, and after the third the event is given up instead of
    // staying queued.
    EXPECT_EQ(Errors, std::vector<std::string>(3, "Provider send failed."));
    EXPECT_EQ(Analytics::GetStatistics().PendingCount, 0);
}

TEST_F(PipelineTest, ACriticalEventGoesAtOnceOrElseAheadOfTheQueue) {
    Start();
    Analytics::Track("plain");
    TrackCritical("urgent");
    // The critical event is sent within its own call, while the plain one still waits for its
    // batch.
    EXPECT_THAT(Provider->Received, ElementsAre("urgent"));

    // The immediate send fails as offline, so the event falls back to the queue, in front of the
    // plain one that was there first.
    Provider->Answer = SendResult::Offline("");
    TrackCritical("queued");
    Provider->Answer = SendResult::Ok();
    // Past the second that a flush finding the device offline holds the next ones back.
    RunFor(1.2f);
    EXPECT_THAT(Provider->Received, ElementsAre("urgent", "queued", "plain"));
}

TEST_F(PipelineTest, ARunBegunOfflineSendsEverythingOnceTheNetworkReturns) {
    SetOnline(false);
    Start();
    TrackAll(Numbered(60));
    RunFor(15);
    EXPECT_EQ(Provider->Sends, 0);
    SetOnline(true);
    RunFor(11);
    EXPECT_EQ(Provider->Received, Numbered(60));
    EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(PipelineTest, OfflineFlushesBackOffAndTheNetworkComingBackSendsAtOnce) {
    Start();
    Provider->Answer = SendResult::Offline("");
    TrackAll(Numbered(30));
    RunFor(60);
    // One send a flush, at 0, 1, 3, 7, 15 and 31 seconds; then the waits stay at 30 seconds.
    EXPECT_EQ(Provider->Sends, 6);

    // After the sixth send at 31 s the next is due at 61 s, so the device goes offline just before
    // it.
    SetOnline(false);
    RunFor(10);
    Provider->Answer = SendResult::Ok();
    SetOnline(true);
    RunFor(10);
    EXPECT_EQ(Provider->Received, Numbered(30));
    EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(PipelineTest, AFullQueueRefusesTheNewestAndLowMemoryDropsTheOldest) {
    SetOnline(false);
    auto config = Config();
    config.Queue.MaxItemCount = 52;
    Start(config);
    // The limit of 52 refuses e52. Low memory then takes e0 and e1, which leaves the fifty events
    // from e2 to e51.
    TrackAll(Numbered(53));
    Application::NotifyLowMemory();
    EXPECT_THAT(Errors, ElementsAre("Event 'e52' dropped for provider 'Fake' (queue full).",
                                    "Event 'e0' dropped during low-memory mitigation.",
                                    "Event 'e1' dropped during low-memory mitigation."));
    SetOnline(true);
    RunFor(11);
    EXPECT_EQ(Provider->Received, Numbered(50, 2));
}

TEST_F(PipelineTest, QuittingInTheMiddleOfABackOffStillStoresTheQueue) {
    Start();
    Provider->Answer = SendResult::Transient(SendFailureReason::ProviderError, "busy");
    // The fifth event triggers a flush whose send fails. The quit therefore meets a retry wait of
    // about a second, longer than the 300 ms it grants the last flush.
    TrackAll(Numbered(7));
    RestartEngine();
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Flush timed out during quit (300ms)."), 1);

    Provider->Answer = SendResult::Ok();
    Start();
    RunFor(1);
    // The event that was waiting for its retry is stored as well and keeps its place at the front.
    EXPECT_EQ(Provider->Received, Numbered(7));
}

TEST_F(PipelineTest, AnEventTrackedAsTheSceneIsTornDownIsStoredToo) {
    struct Farewell final : Component {
        void OnDestroy() override { Analytics::Track("farewell"); }
    };
    SetOnline(false);
    Start();
    SceneObject::Create("Farewell")->AddComponent<Farewell>();
    Analytics::Track("last");
    // Focus is lost before the scene is destroyed, so a queue stored only at this moment would
    // lack the event tracked in OnDestroy.
    Application::SetFocused(false);
    RestartEngine();
    Start();
    RunFor(1);
    EXPECT_THAT(Provider->Received, ElementsAre("last", "farewell"));
}

TEST_F(PipelineTest, ALateSnapshotJoinsTheQueuesWithoutItsBadRecord) {
    const auto storage = UseSlowStorage();
    // Returns although the load is still pending: start-up does not wait for the stored queue.
    Start();
    const auto record = [](const char* id, const char* channel) { return QueueRecord{id, id, "Fake", channel}; };
    QueueRecord fromBeforeAReboot = record("good", "Analytics");
    // Lies far ahead of this run's clock, as a time taken before a reboot can. The record must
    // still be sent without delay.
    fromBeforeAReboot.EnqueuedAtMonotonicMs = 999'999'999;
    // The channel is matched whatever its case, and the record whose channel is "crash" is skipped
    // without an error or harm to its neighbours.
    storage->Load.SetResult({true, QueueSnapshot{.Pending = {record("bad", "crash"), fromBeforeAReboot},
                                                 .Hold = {record("held", "analytics")}}});
    RunFor(0.5f);
    EXPECT_THAT(Provider->Received, ElementsAre("good", "held"));
    EXPECT_THAT(Errors, IsEmpty());
}

TEST_F(PipelineTest, AFailedStartUpIsReportedAndFailsFlushesButNotCrashReports) {
    // The load has failed before the start, so the error is reported by the time Begin returns,
    // with no frame run.
    UseSlowStorage()->Load.SetError(IoError("no disk"));
    Begin();
    EXPECT_THAT(Errors, ElementsAre("Analytics bootstrap failed: no disk"));
    EXPECT_THROW(Await(Analytics::FlushAsync()), IoError);
    EXPECT_NO_THROW(Await(Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error("x")))));
}

TEST_F(PipelineTest, AProviderGetsFourAttemptsToStart) {
    Provider->FailedStarts = 4;
    Begin();
    // At 6.9 s a retry is still to come; by 9 s the fourth attempt has failed too and the provider
    // is given up. These starts do not throw, so the failure shows only when the provider is asked
    // whether it is initialized.
    RunFor(6.9f);
    EXPECT_EQ(Analytics::GetProviderStatus().at(0).State, ProviderLifecycleState::Retrying);
    RunFor(2.1f);
    EXPECT_EQ(Provider->Starts, 4);
    EXPECT_THAT(Errors, ElementsAre("Provider 'Fake' failed to initialize: provider_reported_not_initialized"));

    // With no provider left, an event is let go instead of filling the queue.
    Analytics::Track("nowhere");
    RunFor(0.3f);
    EXPECT_EQ(Provider->Sends, 0);
    EXPECT_EQ(Analytics::GetStatistics().PendingCount, 0);
}

TEST_F(PipelineTest, AStartThatHangsIsCancelledAfterThirtySeconds) {
    Provider->OnStart = [this](CancellationToken token) {
        // Only the first start hangs. Its delay ends when the token is cancelled, and the next
        // start completes at once.
        return Provider->Starts == 1 ? Delay(999, token) : Task<>();
    };
    Start();
    // Thirty seconds for the hanging start and about one more before the second attempt.
    EXPECT_NEAR(Clock::Monotonic().TotalSeconds(), 31.15, 0.25);
    EXPECT_TRUE(Analytics::HasReadyProvider(AnalyticsChannel::Analytics));
}

TEST_F(PipelineTest, ARefusedUserPropertyIsANoticeForEverySubscriber) {
    // Subscribed ahead of the fixture's own watch, so its exception must not keep the notice from
    // later subscribers.
    const auto throwing = Analytics::OnError().Watch([](const AnalyticsError&) { throw Error("ignored"); });
    Start();
    // One refused name does not cost the others: the remaining pairs are stored, and the clearing
    // reaches the provider as an empty value.
    Analytics::SetUserProperties({{"kept", "1"}, {"cleared", "2"}, {"User_Id", "3"}});
    Analytics::ClearUserProperty("cleared");
    EXPECT_EQ(Analytics::GetUserProperties(), (TextMap{{"kept", "1"}}));
    EXPECT_THAT(Provider->Properties, Contains("cleared="));
    EXPECT_THAT(Errors, ElementsAre(StartsWith("SetUserProperty rejected: ")));
}

/// Four threads track sixty events each, which is within the queue's limit, while the main one runs frames.
class PipelineThreads : public PipelineTest {
protected:
    static constexpr int ThreadCount = 4;
    static constexpr int EventsEach = 60;

    void TrackFromThreads(const std::function<void()>& meanwhile) {
        std::atomic<int> running = ThreadCount;
        // Declared after the counter on purpose: the threads are destroyed first, and thereby
        // joined, so none can touch a counter that is gone.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < ThreadCount; ++thread) {
            threads.emplace_back([&running, thread] {
                // Gives each thread its own range of ids, for example e120 to e179 for thread 2.
                for (const std::string& id : Numbered(EventsEach, thread * EventsEach)) {
                    Analytics::Track(id);
                    Analytics::SetUserProperty("last", id);
                    Analytics::Diagnostics::LogBreadcrumb(id);
                    Analytics::GetProviderStatus();
                    std::this_thread::yield();
                }
                --running;
            });
        }
        // Runs on the calling thread at least once, even if the workers have finished by then.
        do meanwhile();
        while (running > 0);
    }
    void ExpectEachOnce() {
        RunFor(2);
        EXPECT_THAT(Provider->Received, UnorderedElementsAreArray(Numbered(ThreadCount * EventsEach)));
        EXPECT_THAT(Errors, IsEmpty());
    }
};

TEST_F(PipelineThreads, EventsRacingWithStartUpArriveOnce) {
    bool hasBegun = false;
    // The first round begins the pipeline and later ones run a frame, so events may come before,
    // during and after the start.
    TrackFromThreads([&] { std::exchange(hasBegun, true) ? Tick() : Begin(); });
    ExpectEachOnce();
}

TEST_F(PipelineThreads, OfflineEventsArriveOnceAcrossQuits) {
    SetOnline(false);
    Start();
    TrackFromThreads([this] { Tick(); });
    RestartEngine();
    EXPECT_EQ(Provider->Sends, 0);

    // The second run ends with only part of the stored queue sent.
    Start();
    RestartEngine();
    // Both bounds are strict, so the quit is known to have cut a half-sent queue.
    EXPECT_THAT(Provider->Received, SizeIs(testing::AllOf(testing::Gt(0), testing::Lt(ThreadCount * EventsEach))));
    Start();
    RunFor(2);
    // One more quit after everything was sent shows that delivered events are not stored and sent
    // again.
    RestartEngine();
    Start();
    ExpectEachOnce();
}

TEST_F(PipelineThreads, NothingIsSentOrStrandedWhileConsentComesAndGoes) {
    Start();
    bool hasConsent = true;
    Provider->OnSend = [&] { EXPECT_TRUE(hasConsent); };
    TrackFromThreads([&] {
        hasConsent = !hasConsent;
        Analytics::SetConsent({hasConsent, true});
        Tick();
    });
    // Set before consent is granted, because a send may follow the grant at once and the hook
    // checks this flag.
    hasConsent = true;
    // Grants from another thread and joins it, so that the grant is complete before the flush is
    // requested.
    std::jthread([] { Analytics::SetConsent(ConsentState::GrantedAll()); }).join();
    Analytics::RequestFlush(true);
    ExpectEachOnce();
}

}  // namespace
}  // namespace qm
