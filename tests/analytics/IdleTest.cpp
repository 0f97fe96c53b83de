/*
 * Compares allocation counts over 25 seconds in which nothing is tracked, once focused and once
 * not, after the work of one event has run out.
 */
#include "analytics/PipelineFixture.h"
#include "engine/Application.h"
#include "support/Allocations.h"

// The sanitizers bring allocators of their own.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

namespace qm {

TEST_F(PipelineTest, AnIdlePipelineAllocatesNothingInTheForegroundOrTheBackground) {
    Start();
    for (const bool isFocused : {true, false}) {
        const int64_t beforeWork = AllocationCount();
        Analytics::Track("work");
        Application::SetFocused(isFocused);
        RunFor(40);
        const int64_t beforeIdling = AllocationCount();
        RunFor(25);
        EXPECT_EQ(AllocationCount() - beforeIdling, 0);
        // Proves that the counter moves, so the zero above means something.
        EXPECT_GT(beforeIdling, beforeWork);
    }
}

}  // namespace qm

#endif
