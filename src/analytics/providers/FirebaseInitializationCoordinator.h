/*
 * Turns one start-up operation that cannot be cancelled into a result that many callers share and
 * that can be retried. A caller either gets an answer from the stored state or joins the running
 * attempt through a common task source. Each attempt runs two coroutines, the operation itself and
 * a logical time-out, and the first to finish releases the waiters. The end of the operation
 * settles the state even after a time-out. The main thread changes the state under the mutex and
 * may therefore read it without locking, while snapshots lock.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "analytics/AnalyticsError.h"
#include "core/Log.h"
#include "core/async/Combinators.h"
#include "core/time/Clock.h"
#include "framework/core/FrameworkHooks.h"

namespace qm {

// Running ends in Succeeded, Failed, CircuitOpen or TimedOutAwaitingPhysical, and the last of
// these gives way to one of the other three when the operation ends. Failed and CircuitOpen lead
// back to Running once their wait is over; Succeeded is final.
QM_ENUM(FirebaseInitializationState, Idle, Running, TimedOutAwaitingPhysical, Succeeded, Failed, CircuitOpen);

struct FirebaseInitializationPolicy {
    /// After a failure, no new attempt starts for this long.
    static constexpr int RetryIntervalMs = 1000;
    /// The callers are released after this long; the attempt runs on.
    static constexpr int LogicalTimeoutMs = 25'000;
    // Takes the place of RetryIntervalMs while the circuit is open.
    static constexpr int CircuitCooldownMs = 300'000;
    // The fourth failure in a row opens the circuit. A time-out does not count, but a failure that
    // arrives after one does.
    static constexpr int ConsecutiveFailureThreshold = 4;
};

// What a caller receives. The CircuitOpen outcome is made only for callers who are turned away;
// the failure that opened the circuit is itself stored as Failed.
template <class TStatus>
struct InitializationAttemptResult {
    using enum FirebaseInitializationOutcome;

    static auto FromSuccess(TStatus status, std::string detail) { return Make(Succeeded, status, std::move(detail)); }
    static auto FromFailure(TStatus status, std::string detail) { return Make(Failed, status, std::move(detail)); }
    static auto FromTimeout(TStatus status, std::string detail) { return Make(TimedOut, status, std::move(detail)); }
    static auto FromCircuitOpen(TStatus status, std::string detail) {
        return Make(CircuitOpen, status, std::move(detail));
    }

    FirebaseInitializationOutcome Outcome;
    TStatus Status;
    std::string Detail;

    bool IsSucceeded() const { return Outcome == Succeeded; }
    std::string ToString() const { return fmt::format("{} (status={}, detail={})", Outcome, Status, Detail); }

private:
    static InitializationAttemptResult Make(FirebaseInitializationOutcome outcome, TStatus status, std::string detail) {
        return {outcome, status, std::move(detail)};
    }
};

// A copy of the shared state taken under one lock, so its fields belong together.
template <class TStatus>
struct FirebaseInitializationSnapshot {
    FirebaseInitializationState State;
    bool IsSucceeded;
    TStatus Status;
    std::string Detail;
    // A success sets this to 0; a time-out leaves it as it was.
    int ConsecutiveFailures;
    /// 0 when an attempt may start now.
    std::int64_t RetryEligibleInMs;
    // Follows from the failure count, not from State, so it stays true while the trial attempt is
    // Running.
    bool IsCircuitOpen;
    /// How many attempts have been started.
    int Generation;
};

class IFirebaseInitializationTimer {
public:
    virtual ~IFirebaseInitializationTimer() = default;

    // GetSnapshot() calls this from any thread with the coordinator's lock held, so an
    // implementation must bear concurrent calls and must not call back into the coordinator.
    virtual std::int64_t NowMonotonicMs() const = 0;
    virtual Task<> WaitAsync(int delayMs, CancellationToken cancellation) = 0;
};

/// Real time, looked at once a frame.
class RealtimeFirebaseInitializationTimer final : public IFirebaseInitializationTimer {
public:
    std::int64_t NowMonotonicMs() const override { return _stopwatch.ElapsedMilliseconds(); }
    Task<> WaitAsync(int delayMs, CancellationToken cancellation) override;

private:
    Stopwatch _stopwatch;
};

/// Shares one operation that cannot be cancelled and may never end among all who need it to have succeeded. It runs
/// at most once at a time, a success is kept for good, and repeated failures open a circuit breaker, after whose
/// cool-down a single trial is let through. Its tasks belong to the main thread; any thread may take a snapshot.
template <class TStatus>
class FirebaseInitializationCoordinator final : public Shared {
public:
    using Result = InitializationAttemptResult<TStatus>;

    FirebaseInitializationCoordinator(std::function<Task<Result>()> physicalAttempt, TStatus unknownStatus,
                                      std::string logPrefix = {},
                                      std::shared_ptr<IFirebaseInitializationTimer> timer = nullptr)
        : _physicalAttempt(std::move(physicalAttempt)),
          _timer(timer ? std::move(timer) : std::make_shared<RealtimeFirebaseInitializationTimer>()),
          _unknownStatus(unknownStatus),
          _logPrefix(logPrefix.empty() ? "[FirebaseInitialization]" : std::move(logPrefix)),
          _lastResult(Result::FromFailure(unknownStatus, "not_started")) {
        // Refused here, because an empty function would otherwise throw inside the attempt and
        // pass for an ordinary dependency failure.
        if (!_physicalAttempt) throw ArgumentError("physicalAttempt");
    }

    /// Every ending is a result. Cancelling ends only this caller's wait.
    Task<Result> EnsureInitializedAsync(CancellationToken cancellation = {}) {
        if (_state != State::Running) {
            if (auto answer = AnswerWithoutAttempt()) return TaskFromResult(std::move(*answer));
            BeginAttempt();
        }
        // Read after BeginAttempt() has replaced the source. If the operation ended at once, this
        // task is already complete.
        return WithCancellation(_waiters.GetTask(), std::move(cancellation));
    }

    FirebaseInitializationSnapshot<TStatus> GetSnapshot() const {
        const std::scoped_lock lock(_gate);
        return {.State = _state,
                .IsSucceeded = _state == State::Succeeded,
                .Status = _lastResult.Status,
                .Detail = _lastResult.Detail,
                .ConsecutiveFailures = _consecutiveFailures,
                .RetryEligibleInMs = RetryEligibleInMs(),
                .IsCircuitOpen = IsCircuitOpen(),
                .Generation = _generation};
    }

private:
    using State = FirebaseInitializationState;
    using Policy = FirebaseInitializationPolicy;

    bool IsCircuitOpen() const { return _consecutiveFailures >= Policy::ConsecutiveFailureThreshold; }
    std::int64_t RetryEligibleInMs() const {
        // A failure at 5000 makes 6000 the earliest retry, so this gives 600 at 5400 and 0 from
        // 6000 on.
        return _consecutiveFailures == 0 ? 0 : std::max<std::int64_t>(0, _retryEligibleAtMs - _timer->NowMonotonicMs());
    }

    std::optional<Result> AnswerWithoutAttempt() const {
        if (_state == State::Succeeded) return Result::FromSuccess(_lastResult.Status, "cached_success");
        // Must come before the retry check: the operation is still running, and a second one must
        // not start beside it.
        if (_state == State::TimedOutAwaitingPhysical) return _lastResult;
        const auto wait = RetryEligibleInMs();
        if (wait == 0) return std::nullopt;
        // Within the short interval after a plain failure, callers get that failure again.
        if (!IsCircuitOpen()) return _lastResult;
        return Result::FromCircuitOpen(_lastResult.Status,
                                       fmt::format("circuit_open:retry_in_ms={};last={}", wait, _lastResult.Detail));
    }

    void BeginAttempt() {
        {
            const std::scoped_lock lock(_gate);
            _state = State::Running;
            ++_generation;
        }
        // Each attempt needs a new source, since the one before it has already been completed.
        _waiters = {};
        const CancellationSource timeout;
        RunPhysicalAttemptAsync(_waiters, timeout).Forget();
        RunLogicalTimeoutAsync(_waiters, timeout.Token()).Forget();
    }

    // The parameters are taken by value because the coroutine outlives the locals of
    // BeginAttempt().
    Task<> RunPhysicalAttemptAsync(TaskSource<Result> waiters, CancellationSource timeout) {
        std::optional<Result> result;
        try {
            result = co_await _physicalAttempt();
        } catch (...) {
            // An exception becomes a result, so that the state still leaves Running and the
            // waiters are released.
            result =
                Result::FromFailure(_unknownStatus, "physical_attempt_threw:" + MessageOf(std::current_exception()));
        }
        // Read before the commit below, which overwrites the state.
        const bool isLate = _state == State::TimedOutAwaitingPhysical;
        CommitPhysicalCompletion(std::move(*result));
        timeout.Cancel();
        if (_state == State::CircuitOpen) {
            Log::Warning("{} {} consecutive dependency failures; circuit open for {}ms. Last status: {}.", _logPrefix,
                         _consecutiveFailures, Policy::CircuitCooldownMs, _lastResult.Status);
        }
        if (isLate) {
            Log::Warning(
                "{} Physical attempt #{} finished after its logical timeout: {}. "
                "Waiters were already released; only the shared state was updated.",
                _logPrefix, _generation, _lastResult.ToString());
        }
        waiters.SetResult(_lastResult);
    }

    void CommitPhysicalCompletion(Result result) {
        const std::scoped_lock lock(_gate);
        // The count is updated first because IsCircuitOpen() reads it. The fourth failure thus
        // gets the wait of 300000 ms at once, and a failed trial makes the count five and starts
        // that wait again.
        _consecutiveFailures = result.IsSucceeded() ? 0 : _consecutiveFailures + 1;
        _retryEligibleAtMs =
            _timer->NowMonotonicMs() + (IsCircuitOpen() ? Policy::CircuitCooldownMs : Policy::RetryIntervalMs);
        if (IsCircuitOpen()) {
            _state = State::CircuitOpen;
            _lastResult = Result::FromFailure(result.Status, AppendCircuitOpenDetail(result.Detail));
        } else {
            _state = result.IsSucceeded() ? State::Succeeded : State::Failed;
            _lastResult = std::move(result);
        }
    }

    /// A time-out is not a failure: it only lets the callers go.
    Task<> RunLogicalTimeoutAsync(TaskSource<Result> waiters, CancellationToken cancellation) {
        co_await _timer->WaitAsync(Policy::LogicalTimeoutMs, cancellation);
        // The operation may have ended while the wait was finishing; its result must not be
        // overwritten by a time-out.
        if (waiters.IsDone()) co_return;
        {
            const std::scoped_lock lock(_gate);
            _state = State::TimedOutAwaitingPhysical;
            // This attempt has no status yet, so the one from the previous result is carried over.
            _lastResult =
                Result::FromTimeout(_lastResult.Status, fmt::format("logical_timeout_ms={}", Policy::LogicalTimeoutMs));
        }
        Log::Warning(
            "{} Dependency check did not finish within {}ms. "
            "Releasing waiters; the native call cannot be cancelled and keeps running.",
            _logPrefix, Policy::LogicalTimeoutMs);
        waiters.SetResult(_lastResult);
    }

    // A detail of "x" becomes "x;circuit_opened:retry_in_ms=300000"; an empty one gets no leading
    // semicolon.
    static std::string AppendCircuitOpenDetail(const std::string& detail) {
        return fmt::format("{}{}circuit_opened:retry_in_ms={}", detail, detail.empty() ? "" : ";",
                           Policy::CircuitCooldownMs);
    }

    const std::function<Task<Result>()> _physicalAttempt;
    const std::shared_ptr<IFirebaseInitializationTimer> _timer;
    const TStatus _unknownStatus;
    const std::string _logPrefix;
    /// What the callers of the running attempt wait for.
    TaskSource<Result> _waiters;

    /// Held by the main thread to change what follows, and by any thread to take a snapshot of it.
    mutable std::mutex _gate;
    State _state = State::Idle;
    // Starts as a "not_started" failure, so that a snapshot has a status and detail before the
    // first attempt.
    Result _lastResult;
    int _generation = 0;
    int _consecutiveFailures = 0;
    // On the timer's clock, and ignored while the failure count is 0.
    std::int64_t _retryEligibleAtMs = 0;
};

}  // namespace qm
