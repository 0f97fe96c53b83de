/*
 * Settles tasks and wakes their waiters, and links unfinished coroutine frames into a list so that
 * they can be destroyed together.
 */
#include "core/async/Task.h"

#include "core/Log.h"

namespace qm {
namespace detail {
namespace {

thread_local CoroutineFrame* newestFrame = nullptr;

}  // namespace

TaskState::~TaskState() {
    if (_failure && !_isObserved && !IsCancelled()) Log::Exception(_failure);
}

bool TaskState::IsCancelled() const {
    if (!_failure) return false;
    // Rethrowing is how the error's type is found; it doesn't count as observing the failure.
    try {
        std::rethrow_exception(_failure);
    } catch (const CancelledError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void TaskState::Finish(std::exception_ptr failure) {
    // Set before anyone is woken, so waiters find the task done and can read its result.
    _isDone = true;
    _failure = std::move(failure);
    // One at a time, because a waiter that resumes may withdraw another.
    while (!_waiters.empty()) {
        const auto wake = std::move(_waiters.front().Wake);
        _waiters.erase(_waiters.begin());
        Guarded(wake);
    }
}

void TaskState::ThrowIfFailed() {
    _isObserved = true;
    if (_failure) std::rethrow_exception(_failure);
}

void TaskState::AddWaiter(const void* key, std::function<void()> wake) {
    _waiters.push_back({key, std::move(wake)});
}

void TaskState::RemoveWaiter(const void* key) {
    // Does nothing for a waiter already woken, since Finish takes it out first.
    std::erase_if(_waiters, [key](const Waiter& waiter) { return waiter.Key == key; });
}

void CoroutineFrame::Link() {
    _older = std::exchange(newestFrame, this);
    if (_older) _older->_newer = this;
}

// Unlinks from any place in the list, as coroutines end in any order; without a newer neighbour,
// the older one becomes the head.
CoroutineFrame::~CoroutineFrame() {
    (_newer ? _newer->_older : newestFrame) = _older;
    if (_older) _older->_newer = _newer;
}

// Each destroy runs the destructor above, which moves the head on, so the loop ends when the list
// is empty.
void CoroutineFrame::AbandonAll() {
    while (newestFrame) newestFrame->_handle.destroy();
}

}  // namespace detail

void AbandonAllTasks() {
    detail::CoroutineFrame::AbandonAll();
}

}  // namespace qm
