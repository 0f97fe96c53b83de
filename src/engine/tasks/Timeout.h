#pragma once

#include "core/Error.h"
#include "engine/tasks/Waits.h"

namespace qm {

/// The task's outcome, or a `TimeoutError` after a stretch of unscaled time. The task runs on either way.
template <class T>
Task<T> WithTimeout(Task<T> task, Seconds limit) {
    if (!task.IsDone() && !co_await EndsWithin(task, limit)) throw TimeoutError("The operation timed out.");
    co_return task.Result();
}

}  // namespace qm
