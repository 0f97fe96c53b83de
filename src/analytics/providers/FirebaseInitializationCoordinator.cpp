/*
 * Waits in real time by polling a stopwatch that starts with the call, not when the task is
 * awaited.
 */
#include "analytics/providers/FirebaseInitializationCoordinator.h"

#include "engine/tasks/Waits.h"

namespace qm {

Task<> RealtimeFirebaseInitializationTimer::WaitAsync(int delayMs, CancellationToken cancellation) {
    return WaitUntil([waited = Stopwatch(), delayMs] { return waited.ElapsedMilliseconds() >= delayMs; },
                     std::move(cancellation));
}

}  // namespace qm
