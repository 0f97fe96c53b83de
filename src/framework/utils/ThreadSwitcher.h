#pragma once

#include <coroutine>

#include "core/async/Workers.h"

namespace qm {

struct ThreadSwitcherTask : std::suspend_always {
    bool await_ready() const { return !MainThread::IsCurrent(); }
    void await_suspend(std::coroutine_handle<> rest) const {
        Workers::Submit(rest, [] {});
    }
};

struct ThreadSwitcherMain : std::suspend_always {
    bool await_ready() const { return MainThread::IsCurrent(); }
    void await_suspend(std::coroutine_handle<> rest) const { MainThread::Post(rest); }
};

/// Lets a task move itself between threads. While on a worker it must touch no game state, start or await no other
/// task, and return to the main thread before it ends or throws. `RunOnWorker` has none of these rules: prefer it.
namespace ThreadSwitcher {

inline ThreadSwitcherTask ResumeTaskAsync() {
    return {};
}

inline ThreadSwitcherMain ResumeMainThreadAsync() {
    return {};
}

}  // namespace ThreadSwitcher
}  // namespace qm
