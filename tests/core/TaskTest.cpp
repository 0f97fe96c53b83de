/*
 * Drives coroutine tasks step by step with TaskSource, which lets a test finish, fail or cancel
 * the awaited work by hand. Waiting coroutines resume within that call, so their results can be
 * checked on the next line. Results from worker threads differ: they arrive when the main thread
 * pumps.
 */
#include "core/async/Task.h"

#include <gtest/gtest.h>
#include <atomic>

#include "core/async/AsyncLock.h"
#include "core/async/Combinators.h"
#include "core/async/Workers.h"
#include "support/TestSupport.h"

namespace qm {
namespace {

// A coroutine can outlive the call that started it, so reference and view parameters could dangle;
// the check must reject them.
static_assert(!detail::AreSafeParameters<int, const std::string&>);
static_assert(!detail::AreSafeParameters<std::string_view>);
static_assert(!detail::AreSafeParameters<std::vector<int>&>);

struct Worker : Shared {
    Task<int> AddAsync(Task<int> other) { co_return Base + co_await other; }

    Task<> TakeTurnAsync(char name, Task<> work, CancellationToken token = {}) {
        // Held until the coroutine ends, by return or by error, so the next in line waits for the
        // work too.
        const auto held = co_await Lock.Acquire(token);
        Order += name;
        co_await work;
    }

    int Base = 40;
    AsyncLock Lock;
    std::string Order;
};

Task<> FailAsync(auto error) {
    throw error;
    // Unreachable, but it makes the function a coroutine, so the error lands in the task instead
    // of leaving the call.
    co_return;
}

Task<> RecordStepsAsync(std::shared_ptr<std::string> steps, Task<> wait) {
    const ScopeGuard guard([&] { *steps += "unwound"; });
    co_await wait;
    *steps += "resumed";
}

TEST(Task, AMemberCoroutineKeepsItsObject) {
    const TaskSource<int> source;
    auto worker = std::make_shared<Worker>();
    const Handle handle(worker.get());
    const Task<int> sum = worker->AddAsync(source.GetTask());
    // The suspended coroutine now holds the last reference to the worker and lets it go when it
    // ends.
    worker.reset();
    EXPECT_TRUE(handle);

    source.SetResult(2);
    EXPECT_EQ(sum.Result(), 42);
    EXPECT_FALSE(handle);
}

TEST(Task, LogsOnlyTheErrorsThatNobodySaw) {
    FailAsync(IoError("unseen")).Forget();
    FailAsync(CancelledError()).Forget();
    EXPECT_THROW(FailAsync(IoError("seen")).Result(), IoError);
    EXPECT_TRUE(TestLog::TakeError("unseen"));
}

TEST(Task, CombinatorsWaitForAllOrForTheFirst) {
    const TaskSource<> slow;
    const TaskSource<int> failing;
    const CancellationSource cancellation;
    const auto linked = CancellationSource::Linked({cancellation.Token()});
    const auto all = WhenAll(slow.GetTask(), failing.GetTask());
    const auto any = WhenAny(slow.GetTask(), failing.GetTask());
    const auto completes = Completes(WithCancellation(slow.GetTask(), linked.Token()));

    failing.SetError(IoError("lost"));
    cancellation.Cancel();
    // The index of the first task to finish, from 0; a failure counts as finishing and is not
    // rethrown here.
    EXPECT_EQ(any.Result(), 1u);
    EXPECT_FALSE(completes.Result());
    EXPECT_FALSE(all.IsDone());
    slow.SetResult();
    EXPECT_THROW(all.Result(), IoError);
}

TEST(Task, TheLockServesInOrderAndSkipsThoseWhoLeft) {
    Worker worker;
    const TaskSource<> first;
    const CancellationSource impatient;
    worker.TakeTurnAsync('a', first.GetTask()).Forget();
    worker.TakeTurnAsync('b', {}, impatient.Token()).Forget();
    worker.TakeTurnAsync('c', {}).Forget();
    worker.TakeTurnAsync('d', {}).Forget();

    impatient.Cancel();
    // Cancelling the work of a unwinds it and frees the lock, which skips b and goes to c, then d.
    first.Cancel();
    EXPECT_EQ(worker.Order, "acd");
    EXPECT_FALSE(worker.Lock.IsHeld());
}

TEST(Task, AbandoningUnwindsWithoutResuming) {
    const auto steps = std::make_shared<std::string>();
    const TaskSource<> never;
    RecordStepsAsync(steps, never.GetTask()).Forget();

    AbandonAllTasks();
    // The frame is already gone: its guard has run, and a late result must not resume it.
    never.SetResult();
    EXPECT_EQ(*steps, "unwound");
}

TEST(WorkerThreads, AnswerOnTheMainThreadOnlyWhenPumped) {
    const auto sum = RunOnWorker([] {
        std::atomic<int> total = 0;
        Workers::ParallelFor(100, [&](int i) { total += i; });
        // 0 to 99 add up to 4950; -1 would mean that the job ran on the main thread.
        return MainThread::IsCurrent() ? -1 : total.load();
    });
    const auto failure = RunOnWorker([] { throw IoError("disk"); });
    Workers::WaitUntilIdle();
    EXPECT_FALSE(sum.IsDone());

    MainThread::Pump();
    EXPECT_EQ(sum.Result(), 4950);
    EXPECT_THROW(failure.Result(), IoError);
}

}  // namespace
}  // namespace qm
