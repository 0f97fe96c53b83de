/*
 * Runs queued callbacks oldest first, at most a set number per frame, and destroys its object once
 * the queue is still empty after a five-second wait.
 */
#include "framework/utils/components/CallbackDistributorByFrame.h"

#include "engine/tasks/Waits.h"

namespace qm {
namespace {

constexpr Seconds WaitSecondsForAnyRequestQueue = 5;

}  // namespace

QM_COMPONENT(CallbackDistributorByFrame);

Routine CallbackDistributorByFrame::Drain() {
    while (true) {
        co_await NextFrame();
        for (int processed = 0; processed < _callbacksPerFrame; ++processed) {
            if (_requests.empty()) co_await Delay(WaitSecondsForAnyRequestQueue);
            if (_requests.empty()) co_return Object().Destroy();
            // Taken out before it runs, so a callback may enqueue further requests while it is
            // being called.
            const auto callback = std::move(_requests.front());
            _requests.pop_front();
            callback();
        }
    }
}

}  // namespace qm
