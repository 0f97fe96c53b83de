#pragma once

#include <memory>

#include "core/ScopeGuard.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

/// A semaphore of one slot for tasks, served first come, first served: `const auto held = co_await _lock.Acquire();`
class AsyncLock {
public:
    AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    bool IsHeld() const;
    /// Gives the guard that holds the slot. Cancelling `token` gives up the place in the queue.
    Task<ScopeGuard> Acquire(CancellationToken token = {});

private:
    struct State;

    std::shared_ptr<State> _state;
};

}  // namespace qm
