#pragma once

#include <cstdint>

namespace qm {

/// How many times this thread has asked for memory since it started, for benchmarks that promise to ask for none.
int64_t AllocationCount();

}  // namespace qm
