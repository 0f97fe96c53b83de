#pragma once

#include <ctime>

namespace qm {

/// The processor time that this thread has used, in milliseconds: a frame's own cost, whatever else the machine runs.
inline double ThreadMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

}  // namespace qm
