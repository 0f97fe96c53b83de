/*
 * Hands one slot from holder to holder through guards: when a guard runs, PassOn gives the slot to
 * the next waiter in the queue.
 */
#include "core/async/AsyncLock.h"

#include <deque>

namespace qm {

struct AsyncLock::State : std::enable_shared_from_this<State> {
    struct Waiter {
        TaskSource<ScopeGuard> Turn;
        ScopeGuard Watch;
    };

    ScopeGuard Take() {
        IsHeld = true;
        // The guard shares ownership of the state, so it can still release after the AsyncLock is
        // gone.
        return ScopeGuard([self = shared_from_this()] { self->PassOn(); });
    }

    void PassOn() {
        IsHeld = false;
        while (!Queue.empty()) {
            const Waiter next = std::move(Queue.front());
            // Removed before its turn is settled, because the waiter resumes inside SetResult and
            // may use the lock again.
            Queue.pop_front();
            // A cancelled waiter stays queued until it is skipped here.
            if (next.Turn.IsDone()) continue;
            next.Turn.SetResult(Take());
            return;
        }
    }

    bool IsHeld = false;
    std::deque<Waiter> Queue;
};

AsyncLock::AsyncLock() : _state(std::make_shared<State>()) {}

bool AsyncLock::IsHeld() const {
    return _state->IsHeld;
}

Task<ScopeGuard> AsyncLock::Acquire(CancellationToken token) {
    const TaskSource<ScopeGuard> turn;
    if (token.IsCancelled()) {
        turn.Cancel();
    } else if (IsHeld()) {
        _state->Queue.push_back({turn, token.OnCancelled([turn] { turn.Cancel(); })});
    } else {
        turn.SetResult(_state->Take());
    }
    return turn.GetTask();
}

}  // namespace qm
