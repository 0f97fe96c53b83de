#include <cstdlib>
#include <new>

#include "analytics/PipelineFixture.h"
#include "engine/Application.h"

// The sanitizers bring allocators of their own.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

namespace {
thread_local int allocations = 0;
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace qm {

TEST_F(PipelineTest, AnIdlePipelineAllocatesNothingInTheForegroundOrTheBackground) {
    Start();
    for (const bool isFocused : {true, false}) {
        const int beforeWork = allocations;
        Analytics::Track("work");
        Application::SetFocused(isFocused);
        RunFor(40);
        const int beforeIdling = allocations;
        RunFor(25);
        EXPECT_EQ(allocations - beforeIdling, 0);
        EXPECT_GT(beforeIdling, beforeWork);
    }
}

}  // namespace qm

#endif
