#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "core/async/Task.h"

namespace qm {

namespace MainThread {

bool IsCurrent();
/// From any thread: has `callback` run on the main thread at the start of the next frame.
void Post(std::function<void()> callback);
/// Runs what was posted and delivers the results of finished workers. The engine does this each frame.
void Pump();

}  // namespace MainThread

/// The pool of worker threads.
namespace Workers {

/// Runs `work` on a worker, then `then` on the main thread on a later frame. `work` is also destroyed there.
void Submit(std::function<void()> work, std::function<void()> then);
/// Calls `body(0)` to `body(count - 1)` side by side, the caller helping, and returns when all are done.
void ParallelFor(int count, const std::function<void(int)>& body);
void WaitUntilIdle();
/// In lockstep, which recorded play needs, all work submitted in one frame is delivered in the next, in its order.
void SetLockstep(bool lockstep);
/// Waits for the workers and drops every result and posted callback that has not been delivered.
void Discard();

}  // namespace Workers

/// Runs `work` off the main thread and gives its result or error back on it, on a later frame. `work` must own, by
/// capture, everything that it touches.
template <class Work, class T = std::invoke_result_t<Work&>>
Task<T> RunOnWorker(Work work) {
    struct Outcome {
        std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> Value;
        std::exception_ptr Failure;
    };
    const auto outcome = std::make_shared<Outcome>();
    const TaskSource<T> source;
    Workers::Submit(
        [outcome, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                } else {
                    outcome->Value.emplace(work());
                }
            } catch (...) {
                outcome->Failure = std::current_exception();
            }
        },
        [outcome, source] {
            if (outcome->Failure) {
                source.SetError(outcome->Failure);
            } else if constexpr (std::is_void_v<T>) {
                source.SetResult();
            } else {
                source.SetResult(std::move(*outcome->Value));
            }
        });
    return source.GetTask();
}

}  // namespace qm
