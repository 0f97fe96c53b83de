/*
 * Jobs wait in one queue that a few threads serve, while callbacks for the main thread wait in a
 * separate list with its own mutex. Submit puts a delivery in that list before it queues the job,
 * so the list keeps the order of submission. The job marks its delivery ready, and Pump later
 * takes the ready ones out and runs their callbacks. ParallelFor uses the same queue without
 * deliveries and blocks its caller instead.
 */
#include "core/async/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Log.h"

namespace qm {
namespace {

const std::thread::id MainThreadId = std::this_thread::get_id();

class Pool {
public:
    static Pool& Instance() {
        static Pool pool;
        return pool;
    }

    ~Pool() {
        {
            const std::scoped_lock lock(_mutex);
            _isClosing = true;
        }
        _changed.notify_all();
        for (std::thread& thread : _threads) thread.join();
    }

    // An unknown core count is reported as 0 and gives 2 threads; 16 cores give 8.
    static int Capacity() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8); }

    void Run(std::function<void()> job) {
        const std::scoped_lock lock(_mutex);
        _jobs.push_back(std::move(job));
        const int threads = static_cast<int>(_threads.size());
        // The count covers queued and running jobs, so a thread is added only when the present
        // ones cannot take them all: with 2 threads, a third unfinished job starts another.
        if (++_unfinished > threads && threads < Capacity()) _threads.emplace_back([this] { Serve(); });
        _changed.notify_one();
    }

    void WaitUntilIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _unfinished == 0; });
    }

private:
    void Serve() {
        std::unique_lock lock(_mutex);
        while (true) {
            _changed.wait(lock, [this] { return _isClosing || !_jobs.empty(); });
            // The wait ended with nothing queued, so the pool is closing; jobs still queued at
            // that point are run first.
            if (_jobs.empty()) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            Guarded(job);
            // Frees what the job captured while unlocked and before it counts as finished, so
            // WaitUntilIdle returns only after that.
            job = nullptr;
            lock.lock();
            if (--_unfinished == 0) _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    int _unfinished = 0;
    bool _isClosing = false;
};

/// Something for the main thread to run once its work, if it has any, is done.
struct Delivery {
    std::function<void()> Work;
    std::function<void()> Then;
    std::atomic<bool> IsReady = false;
};

std::mutex deliveriesMutex;
std::vector<std::unique_ptr<Delivery>> deliveries;
std::atomic<bool> isLockstep = false;

Delivery& Enqueue(std::function<void()> work, std::function<void()> then) {
    const bool isReady = !work;
    const std::scoped_lock lock(deliveriesMutex);
    // Each delivery has its own allocation, so the reference holds while the list grows.
    return *deliveries.emplace_back(new Delivery{std::move(work), std::move(then), isReady});
}

}  // namespace

bool MainThread::IsCurrent() {
    return std::this_thread::get_id() == MainThreadId;
}

void MainThread::Post(std::function<void()> callback) {
    Enqueue(nullptr, std::move(callback));
}

void MainThread::Pump() {
    if (isLockstep) Workers::WaitUntilIdle();
    std::vector<std::unique_ptr<Delivery>> ready;
    {
        const std::scoped_lock lock(deliveriesMutex);
        for (auto& delivery : deliveries) {
            if (delivery->IsReady) ready.push_back(std::move(delivery));
        }
        std::erase(deliveries, nullptr);
    }
    // Run without the lock, so a callback may post again; what it posts waits for the next Pump.
    for (const auto& delivery : ready) Guarded(delivery->Then);
}

void Workers::Submit(std::function<void()> work, std::function<void()> then) {
    Pool::Instance().Run([&delivery = Enqueue(std::move(work), std::move(then))] {
        Guarded(delivery.Work);
        // Must stay the last touch: once this is set, Pump may take the delivery and destroy it.
        delivery.IsReady = true;
    });
}

void Workers::ParallelFor(int count, const std::function<void(int)>& body) {
    // Shared, since a worker that starts late finds nothing left to do only after this call has returned.
    struct Loop {
        explicit Loop(int count) : Remaining(count) {}

        std::atomic<int> Next = 0;
        std::latch Remaining;
        std::once_flag FirstFailure;
        std::exception_ptr Failure;
    };
    if (count <= 0) return;
    const auto loop = std::make_shared<Loop>(count);
    // `each` points at the caller's function, which a late helper never follows because its index
    // is already past the end.
    const auto drain = [loop, count, each = &body] {
        for (int i = loop->Next++; i < count; i = loop->Next++) {
            try {
                (*each)(i);
            } catch (...) {
                std::call_once(loop->FirstFailure, [&] { loop->Failure = std::current_exception(); });
            }
            loop->Remaining.count_down();
        }
    };
    // The caller counts as one of the threads: a count of 3 queues at most 2 helpers.
    for (int i = 1; i < std::min(count, Pool::Capacity()); ++i) Pool::Instance().Run(drain);
    drain();
    loop->Remaining.wait();
    if (loop->Failure) std::rethrow_exception(loop->Failure);
}

void Workers::WaitUntilIdle() {
    Pool::Instance().WaitUntilIdle();
}

void Workers::SetLockstep(bool lockstep) {
    isLockstep = lockstep;
}

void Workers::Discard() {
    WaitUntilIdle();
    // Declared before the lock, so the dropped callbacks are destroyed after the mutex is
    // released.
    std::vector<std::unique_ptr<Delivery>> dropped;
    const std::scoped_lock lock(deliveriesMutex);
    dropped.swap(deliveries);
}

}  // namespace qm
