/*
 * Checks damped motion and Perlin noise by the shape of their curves.
 */
#include "core/Motion.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SmoothDamp, ArrivesWithoutPassingTheTarget) {
    Vec2 position(0, 0);
    Vec2 velocity(0, 0);
    for (int frame = 0; frame < 12; ++frame) position = SmoothDamp(position, {10, 0}, velocity, 0.2f, 1 / 60.f);
    // Twelve frames make 0.2 s, the smoothing time, by which critical damping has covered 1 -
    // 3/e^2, about 59 %, of the way.
    EXPECT_NEAR(position.x, 5.94f, 0.05f);

    float speed = 500;
    // One frame at speed 500 would pass 10, so the value lands there and the speed is cleared.
    EXPECT_EQ(SmoothDamp(9.f, 10, speed, 0.2f, 1 / 60.f), 10);
    EXPECT_EQ(speed, 0);
    EXPECT_EQ(SmoothDamp(3.f, 10, speed, 0, 0), 3);
}

TEST(PerlinNoise, WandersSmoothlyThroughItsRange) {
    float low = 1;
    float high = 0;
    for (float time = -20; time < 20; time += 0.01f) {
        const float value = PerlinNoise(17, time);
        EXPECT_NEAR(value, PerlinNoise(17, time + 0.01f), 0.02f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // A constant would pass the smoothness check, so the extremes must spread too.
    EXPECT_TRUE(low >= 0 && low < 0.35f && high > 0.65f && high <= 1) << low << " " << high;
}

}  // namespace
}  // namespace qm
