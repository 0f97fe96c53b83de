/*
 * Checks the pipeline's rules one by one without an engine: configuration ranges, the builder,
 * user property names, flush thresholds and queue limits. Times and sizes are passed in as plain
 * numbers, which lets the tests sit exactly on a boundary and one step beside it. Most of the
 * cases stand in tables that pair an input with the expected result.
 */
#include <gmock/gmock.h>

#include "analytics/config/AnalyticsConfigBuilder.h"
#include "analytics/events/EventFactory.h"
#include "analytics/events/UserPropertyValidator.h"
#include "analytics/pipeline/FlushPolicy.h"
#include "analytics/queue/QueueManager.h"
#include "core/Error.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(AnalyticsConfig, ValuesAreBroughtIntoRange) {
    AnalyticsConfig config{
        .Providers = {{.Name = "P"}}, .Flush = {.Count = 30}, .HoldDurationMs = 0, .Queue = {0, 512}, .Retry = {{}}};
    config.Normalize();
    // No mode was set; with a count of 30 it comes out as Batch.
    EXPECT_EQ(config.Flush.Mode, FlushMode::Batch);
    // A hold time of zero is replaced by seven days: 7 × 86,400,000 ms.
    EXPECT_EQ(config.HoldDurationMs, 604'800'000);
    EXPECT_EQ(config.Queue.MaxItemCount, 1);
    EXPECT_EQ(config.Queue.MaxTotalBytes, 1024);
    EXPECT_THAT(config.Retry.BackoffMilliseconds, ElementsAre(1000, 2000, 4000));
    // A blank name has no sensible replacement, so it throws where numbers are adjusted.
    config.Providers.push_back({.Name = " "});
    EXPECT_THROW(config.Normalize(), ArgumentError);
}

TEST(AnalyticsConfig, TheBuilderAddsTheCrashReporterOnlyWhenAsked) {
    EXPECT_THROW(AnalyticsConfigBuilder().Build(), InvalidOperationError);
    EXPECT_EQ(AnalyticsConfigBuilder().AddFirebase().Build().Providers.size(), 1u);

    const auto config = AnalyticsConfigBuilder()
                            .AddFirebase([](auto& cloud) { cloud.EnableCrashReporting().UseEnvironment("test"); })
                            .WithRetryPolicy([](auto& retry) { retry.WithBackoff({0, -5, 300}); })
                            .Build();
    EXPECT_EQ(config.Providers.at(1).Channel, AnalyticsChannel::Diagnostics);
    EXPECT_EQ(config.Providers.at(1).Environment, "test");
    EXPECT_THAT(config.Retry.BackoffMilliseconds, ElementsAre(300));
}

TEST(UserPropertyValidator, NamesTheFirstRuleThatIsBroken) {
    // The third member is a piece of the expected message, with "none" for a valid pair. Lengths
    // of 24 and 36 pass, while 25 and 37 fail. The Korean value shows that characters are counted,
    // not UTF-8 bytes, and "GA_x" and "User_Id" that case does not matter.
    const struct {
        std::string Name, Value, Error;
    } cases[] = {{std::string(24, 'a'), std::string(36, 'v'), "none"},
                 {"level", "", "none"},
                 {"cat", "서른여섯 바이트는 넘지만 글자는 적다", "none"},
                 {" ", "", "must be provided"},
                 {std::string(25, 'a'), "", "(actual length: 25)"},
                 {"1st", "", "must start with an ASCII letter"},
                 {"cat묘", "", "invalid character '묘' at index 3"},
                 {"GA_x", "", "reserved prefix 'ga_'"},
                 {"User_Id", "", "is a reserved"},
                 {"level", std::string(37, 'v'), "(actual length: 37)"}};
    for (const auto& [name, value, error] : cases) {
        EXPECT_THAT(UserPropertyValidator::FindError(name, value).value_or("none"), HasSubstr(error)) << name;
    }
}

TEST(FlushPolicy, EachModeHasItsThresholds) {
    // An interval of zero still acts as one second: the batch rows hold at 999 ms and flush at
    // 1000.
    const FlushPolicyConfig light, batch{.Mode = FlushMode::Batch, .IntervalSec = 0}, immediate{FlushMode::Immediate};
    const struct {
        FlushPolicyConfig Config;
        FlushContext Context;
        bool Flushes;
    } cases[] = {{light, {.PendingCount = 4, .OldestQueuedAgeMs = 99}, false},
                 {light, {.PendingCount = 1, .OldestQueuedAgeMs = 100}, true},
                 {batch, {.PendingCount = 24, .PendingBytes = 262'143, .OldestQueuedAgeMs = 999}, false},
                 {batch, {.PendingCount = 25}, true},
                 {batch, {.PendingCount = 1, .OldestQueuedAgeMs = 1000}, true},
                 {batch, {.PendingCount = 1, .PendingBytes = 262'144}, true},
                 {batch, {.PendingCount = 1, .AppBackgrounded = true}, true},
                 {immediate, {.AppBackgrounded = true}, false},
                 {immediate, {.PendingCount = 1}, true}};
    for (const auto& each : cases) {
        // The pointer difference prints the row's index when a case fails.
        EXPECT_EQ(DefaultFlushPolicy(each.Config).ShouldFlush(each.Context), each.Flushes) << &each - cases;
    }
}

TEST(QueueManager, BytesLimitThePendingQueueAndFollowEveryMove) {
    QueueManager queues(std::make_shared<DefaultEventMappingStrategy>());
    queues.Configure({.MaxTotalBytes = 1024});
    const auto add = [&](EventParams parameters, bool isCritical = false) {
        const auto event = EventFactory::CreateAnalyticsEvent("e", "abc", std::move(parameters), {});
        return queues.EnqueueEvent(event, {"P"}, isCritical, true, 10);
    };
    EXPECT_EQ(add({{"level", 3}, {"name", "cat"}}), QueueWriteResult::Enqueued);
    EXPECT_EQ(queues.PendingBytes(), 24);
    // This event takes 1001 bytes, and 24 + 1001 is one over the limit. The critical one of the
    // same size is neither refused nor counted, so the 1000 bytes of the last event fill the queue
    // to exactly 1024.
    EXPECT_EQ(add({{"k", std::string(991, 'x')}}), QueueWriteResult::Dropped);
    EXPECT_EQ(add({{"k", std::string(991, 'x')}}, true), QueueWriteResult::Critical);
    EXPECT_EQ(add({{"k", std::string(990, 'x')}}), QueueWriteResult::Enqueued);

    // Moves only the 1000-byte event, at time 20. With a hold time of 100 it is 99 old at 119 and
    // stays, then 100 old at 120 and goes.
    queues.MovePendingToHold([](const DispatchEnvelope& entry) { return entry.SizeBytes > 24; }, 20);
    queues.PruneHold(119, 100, {});
    EXPECT_EQ(queues.PendingBytes(), 24);
    EXPECT_EQ(queues.HoldBytes(), 1000);
    queues.PruneHold(120, 100, {});
    EXPECT_EQ(queues.HoldBytes(), 0);
}

}  // namespace
}  // namespace qm
