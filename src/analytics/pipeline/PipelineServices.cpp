/*
 * Reads the system clocks as milliseconds and runs posted actions on the main thread or at once.
 */
#include "analytics/pipeline/PipelineServices.h"

#include "core/async/Workers.h"
#include "core/time/Clock.h"

namespace qm {

std::int64_t SystemClock::NowUnixMs() const {
    return Clock::UtcNow().ToUnixMilliseconds();
}

std::int64_t SystemClock::NowMonotonicMs() const {
    // Any part of a millisecond is dropped.
    return Clock::Monotonic().Ticks() / TimeSpan::TicksPerMillisecond;
}

bool TaskMainThreadDispatcher::IsMainThread() const {
    return MainThread::IsCurrent();
}

void TaskMainThreadDispatcher::Post(std::function<void()> action) {
    // An empty action is ignored, as calling one would throw.
    if (action) IsMainThread() ? action() : MainThread::Post(std::move(action));
}

void ImmediateMainThreadDispatcher::Post(std::function<void()> action) {
    if (action) action();
}

}  // namespace qm
