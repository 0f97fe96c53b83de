#include "engine/input/ServerClockOffset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qm {
namespace {

/// A display server whose clock stands at `startMilliseconds` when the game's reads 0, and from 10 s on stands
/// `gameAheadSeconds` behind where it did: the game's clock has run ahead of it (behind where it is negative).
struct FakeServer {
    uint32_t startMilliseconds = 0;
    double gameAheadSeconds = 0;

    uint32_t At(double gameSeconds) const {
        const double serverSeconds = gameSeconds - (gameSeconds >= 10 ? gameAheadSeconds : 0);
        return startMilliseconds + static_cast<uint32_t>(std::llround(serverSeconds * 1000));
    }
};

/// The window's loop over the offset: a probe answered at once, and presses read by frames of `frameSeconds`.
struct Window {
    FakeServer server;
    double frameSeconds = 0.1;
    ServerClockOffset offset;
    int measures = 0;

    void MeasureIfStale(double now) {
        if (!offset.IsStale(now)) return;
        offset.Measured(server.At(now), now);
        ++measures;
    }
    /// A press that came down at `pressedAt`, read by the frame's read after it.
    double Press(double pressedAt) {
        const double earliest = std::floor(pressedAt / frameSeconds) * frameSeconds;
        const double readAt = earliest + frameSeconds;
        const double moment = offset.PressMoment(server.At(pressedAt), earliest, readAt).value();
        EXPECT_GE(moment, earliest) << "a press comes down after the read before its own";
        EXPECT_LE(moment, readAt) << "a press comes down before the read that brings it";
        MeasureIfStale(readAt);
        return moment;
    }
};

TEST(ServerClockOffset, KnowsNothingBeforeItsFirstMeasure) {
    ServerClockOffset offset;
    EXPECT_TRUE(offset.IsStale(0));
    EXPECT_EQ(offset.PressMoment(1000, 0.9, 1.0), std::nullopt);
}

// Where the game's clock runs ahead of the server's, a measure left alone put presses seconds early: each press is kept
// within its reads, and the one that shows the drift has the offset measured again, so that the next lands true.
TEST(ServerClockOffset, APressThatMapsOutsideItsReadsIsPutAtTheNearerAndMeasuredAgain) {
    struct Case {
        const char* name;
        FakeServer server;
    };
    for (const auto& [name, server] :
         {Case{"the game's clock ahead", {5'000, 15.8}}, Case{"the server's clock ahead", {5'000, -3}},
          Case{"across the server's wrap", {UINT32_MAX - 2'000, 15.8}}}) {
        SCOPED_TRACE(name);
        Window window{.server = server};
        window.MeasureIfStale(0);
        window.Press(0.02);
        ASSERT_EQ(window.measures, 1) << "a press within its reads keeps the measure";

        const double drifted = window.Press(20.04);
        EXPECT_NEAR(drifted, server.gameAheadSeconds > 0 ? 20.0 : 20.1, 1e-9);
        EXPECT_EQ(window.measures, 2);
        EXPECT_NEAR(window.Press(20.36), 20.36, 1e-3) << "measured anew, the next press lands where it came down";
        EXPECT_EQ(window.measures, 2);
    }
}

TEST(ServerClockOffset, AMeasureIsTakenAgainOnceItIsOld) {
    Window window;
    window.MeasureIfStale(0);
    EXPECT_NEAR(window.Press(29.55), 29.55, 1e-3);
    EXPECT_EQ(window.measures, 1);
    EXPECT_NEAR(window.Press(30.55), 30.55, 1e-3);
    EXPECT_EQ(window.measures, 2);
}

}  // namespace
}  // namespace qm
