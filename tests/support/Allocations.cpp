/*
 * Replaces the plain global new and delete so that requests for memory are counted separately for
 * each thread.
 */
#include "support/Allocations.h"

#include <cstdlib>
#include <new>

// The sanitizers bring allocators of their own.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

namespace {
thread_local int64_t allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    // malloc may answer a request for 0 bytes with null, which would throw here, so it asks for 1.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

int64_t qm::AllocationCount() {
    return allocations;
}

#endif
