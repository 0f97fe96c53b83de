#pragma once

#include <vector>

#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

/// Anything that can be awaited, as a task without a value.
template <class Awaitable>
Task<> AsTask(Awaitable awaitable) {
    (void)co_await awaitable;
}

/// Ends when `task` does, whether or not that failed.
template <class T>
Task<> WhenDone(const Task<T>& task) {
    const TaskSource<> done;
    task.OnDone([done] { done.SetResult(); });
    return done.GetTask();
}

/// Waits for every task, then throws the first error among them, if any.
Task<> WhenAll(std::vector<Task<>> tasks);

/// Waits for every task and gives their results in order.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& task : tasks) co_await WhenDone(task);
    std::vector<T> results;
    for (const auto& task : tasks) results.push_back(task.Result());
    co_return results;
}

template <class... Awaitables>
    requires(sizeof...(Awaitables) > 1)
Task<> WhenAll(Awaitables... awaitables) {
    return WhenAll(std::vector<Task<>>{AsTask(std::move(awaitables))...});
}

/// Gives the index of the first task to end, in any way. The others run on.
template <class... T>
Task<size_t> WhenAny(Task<T>... tasks) {
    const TaskSource<size_t> first;
    size_t index = 0;
    const ScopeGuard watches[] = {tasks.Watch([first, winner = index++] { first.SetResult(winner); })...};
    co_return co_await first.GetTask();
}

/// Waits for `task`, but throws as soon as `token` is cancelled. The task itself runs on.
template <class T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
    const TaskSource<> cancelled;
    const ScopeGuard watch = token.OnCancelled([cancelled] { cancelled.SetResult(); });
    if (co_await WhenAny(cancelled.GetTask(), task) == 0) throw CancelledError();
    co_return task.Result();
}

/// Gives false instead of throwing when the work is cancelled: `if (!co_await Completes(Delay(1s, token))) co_return;`
template <class Awaitable>
Task<bool> Completes(Awaitable awaitable) {
    try {
        (void)co_await awaitable;
        co_return true;
    } catch (const CancelledError&) {
        co_return false;
    }
}

}  // namespace qm
