#include <gtest/gtest.h>

#include "town/bubbles/BubbleSeparation.h"

namespace qm {
namespace {

Rect Box(float x, float y) {
    return Rect::FromSize({x, y}, {80, 90});
}

Rect Shifted(const Rect& rect, Vec2 shift) {
    return {rect.Min + shift, rect.Max + shift};
}

TEST(BubbleSeparation, BubblesThatLieOverOthersMoveToTheNearestClearPlaceAndTheFixedOneStays) {
    struct Case {
        const char* Name;
        std::vector<BubbleFootprint> Bubbles;
        std::vector<Vec2> Shifts;
        bool EndsApart = true;
    };
    const std::vector<Case> cases{
        {"apart, nothing moves", {{Box(0, 0)}, {Box(200, 0)}}, {Vec2(0), Vec2(0)}},
        // Overlapping by 10 across: the first steps aside by the overlap and the gap.
        {"side by side", {{Box(0, 0)}, {Box(70, 0)}}, {{-14, 0}, Vec2(0)}},
        {"the fixed one keeps its place", {{Box(0, 0)}, {Box(70, 0), true}}, {{-14, 0}, Vec2(0)}},
        // Three in a column a third of a bubble apart: none left over another, the middle one moved least.
        {"a column", {{Box(0, 60)}, {Box(0, 30)}, {Box(0, 0)}}, {}},
        // With no clear place within reach, a bubble stays where it is.
        {"boxed in", {{Rect::FromSize({-500, -500}, {1000, 1000}), true}, {Box(0, 0)}}, {Vec2(0), Vec2(0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Vec2> shifts = SeparateBubbles(c.Bubbles, 4, 1.25f);
        ASSERT_EQ(shifts.size(), c.Bubbles.size());
        if (!c.Shifts.empty()) EXPECT_EQ(shifts, c.Shifts);
        for (size_t i = 0; i < shifts.size(); ++i) {
            EXPECT_LE(glm::length(shifts[i]), 1.25f * 90);
            if (c.Bubbles[i].IsFixed) EXPECT_EQ(shifts[i], Vec2(0));
        }
        if (c.EndsApart) {
            for (size_t i = 0; i < shifts.size(); ++i) {
                for (size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(
                        Shifted(c.Bubbles[i].Bounds, shifts[i]).Overlaps(Shifted(c.Bubbles[j].Bounds, shifts[j])))
                        << i << " over " << j;
            }
        }
    }
}

}  // namespace
}  // namespace qm
