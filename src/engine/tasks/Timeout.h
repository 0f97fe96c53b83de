#pragma once

#include "core/Error.h"
#include "core/Log.h"
#include "engine/tasks/Waits.h"

namespace qm {

namespace detail {

/// Waits out a task that its caller gave up on, so that a failure it still comes to is no error nobody looked at.
template <class T>
Task<> OutliveAbandoned(Task<T> task) {
    try {
        co_await task;
    } catch (const std::exception& error) {
        Log::Warning("[Timeout] A task given up for its time failed later: {}", error.what());
    }
}

}  // namespace detail

/// The task's outcome, or a `TimeoutError` after a stretch of unscaled time. The task runs on either way.
template <class T>
Task<T> WithTimeout(Task<T> task, Seconds limit) {
    if (!task.IsDone() && !co_await EndsWithin(task, limit)) {
        detail::OutliveAbandoned(task).Forget();
        throw TimeoutError("The operation timed out.");
    }
    co_return task.Result();
}

}  // namespace qm
