#pragma once

#include <cstdint>

namespace qm {

/// How many times this thread has asked for memory since it started, for benchmarks and tests that promise to ask for
/// none. Only a program built with support/Allocations.cpp, and without a sanitizer, counts.
int64_t AllocationCount();

}  // namespace qm
