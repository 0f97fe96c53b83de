/*
 * Checks ray and point queries against colliders, and the clicks that ColliderButton makes of
 * touches. Queries are asked straight after a change, with no Tick between, since colliders must
 * answer for their present state. Clicks do need frames: a press is fed and read by a Tick, then
 * the release is fed and read in turn, and the press rule has its say as the finger comes down.
 */
#include "engine/physics/Physics.h"

#include <gmock/gmock.h>

#include "engine/canvas/pointer/PressRule.h"
#include "engine/input/Input.h"
#include "engine/physics/ColliderButton.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using PhysicsTest = EngineTest;

// Keeps the hits in the order they come, so that one string compares order, names and distances
// together.
std::string Along(Vec2 origin, Vec2 direction, float length, uint32_t mask = Layers::Everything) {
    std::string text;
    for (const RayHit& hit : Physics::Raycast(origin, direction, length, mask)) {
        text += fmt::format("{} {:.2f};", hit.Collider->Object().Name(), hit.Distance);
    }
    return text;
}

TEST_F(PhysicsTest, RaysMeetEachShapeNearestFirst) {
    Make(R"(<Object>
        <PolylineCollider name="Line" points="8 -3|8 3|9 3|9 -3" radius="0.25" layer="ArrowBody"/>
        <BoxCollider name="Diamond" position="5 0" rotation="45" box="1.41421 1.41421"/>
        <CircleCollider name="Circle" position="2 0" scale="2" radius="0.25"/>
        <CircleCollider name="Start"/>
        <PolylineCollider name="Empty"/>
    </Object>)");
    // The direction's length of 3 does not scale the distances. Circle begins at 2 - 0.25 * 2 =
    // 1.5, Diamond's corner at 5 - 1 = 4, Line at 8 - 0.25 = 7.75; a ray that starts inside a
    // shape meets it at 0.
    EXPECT_EQ(Along({0, 0}, {3, 0}, Infinity), "Start 0.00;Circle 1.50;Diamond 4.00;Line 7.75;");
    EXPECT_EQ(Along({0, 0}, {1, 0}, 3.9f), "Start 0.00;Circle 1.50;");
    EXPECT_EQ(Along({0, 0}, {1, 0}, 20, Layers::Mask("ArrowBody")), "Line 7.75;");
    // The line's end is rounded by its radius: it begins at -3.25, which is 1.75 above the start.
    EXPECT_EQ(Along({8, -5}, {0, 1}, 2), "Line 1.75;");
    EXPECT_EQ(Along({3, 0.6f}, {-1, 0}, 9), "");
    EXPECT_EQ(Along({0, 0}, {0, 0}, 9), "");

    EXPECT_EQ(Physics::OverlapPoint({5.9f, 0}).size(), 1u);
    // The first point is within the diamond's bounds but past its slanted side, as 0.6 + 0.6 is
    // more than 1; the second lies between the line's two arms.
    for (const Vec2& outside : {Vec2(5.6f, 0.6f), Vec2(8.5f, 0), Vec2(NAN, 0), Vec2(1e30f)}) {
        EXPECT_TRUE(Physics::OverlapPoint(outside).empty());
    }
}

TEST_F(PhysicsTest, EveryChangeHoldsAtOnce) {
    const auto parent = Make(R"(<Object><CircleCollider name="Ball"/></Object>)");
    const auto ball = parent->GetComponentInChildren<CircleCollider>();
    const auto isAt = [](float x) { return !Physics::OverlapPoint({x, 0}).empty(); };
    EXPECT_TRUE(isAt(0));
    for (const float x : {-30, 40}) {
        parent->SetPosition(Vec2(x, 0));
        EXPECT_TRUE(isAt(x) && !isAt(0));
    }
    ball->SetRadius(500);
    // The ball is still centred at 40, and its radius now reaches back over 0.
    EXPECT_TRUE(isAt(0));
    ball->SetEnabled(false);
    EXPECT_FALSE(isAt(40));
    ball->SetEnabled(true);
    EXPECT_TRUE(isAt(40));
    ball->SetRadius(1);
    parent->DestroyNow();
    EXPECT_FALSE(isAt(40));
}

TEST_F(PhysicsTest, AColliderIsClickedByAFingerThatStaysOnIt) {
    Make("<Camera/>");
    int clicks = 0;
    const auto button = Make("<BoxCollider><ColliderButton/></BoxCollider>")->GetComponent<ColliderButton>();
    const Subscription watch = button->OnClick.Watch([&] { ++clicks; });
    const Vec2 on(270, 480);
    const Vec2 off(20, 20);
    for (const auto& [down, up] : {std::pair(on, off), std::pair(off, on), std::pair(on, on)}) {
        // Checked before each stroke, so it shows that neither leaving the collider nor sliding
        // onto it clicked.
        EXPECT_EQ(clicks, 0);
        InputFeed::Press(down);
        Tick();
        InputFeed::Move(up);
        InputFeed::Release();
        Tick(3);
    }
    EXPECT_EQ(clicks, 1);
}

// The press rule judges a press as the finger comes down: one that it refused clicks nothing, though the rule
// would take a press by the time the finger lifts.
TEST_F(PhysicsTest, AColliderIsNotClickedByAPressThatTheRuleRefused) {
    Make("<Camera/>");
    int clicks = 0;
    const auto button = Make("<BoxCollider><ColliderButton/></BoxCollider>")->GetComponent<ColliderButton>();
    const Subscription watch = button->OnClick.Watch([&] { ++clicks; });
    // The sand is a world view that has only just come.
    PressRule::SetWorldView([&] { return &button->Object(); });
    // Its standing time starts again here, so the press that follows comes too early.
    PressRule::Renew(button->Object());
    Tick();
    const Vec2 on(270, 480);
    InputFeed::Press(on);
    Tick();
    // Held until a new press would be taken, which must not revive the one already refused.
    RunFor(PressRule::StandSeconds);
    InputFeed::Release();
    Tick(3);
    EXPECT_EQ(clicks, 0);
    InputFeed::Press(on);
    Tick();
    InputFeed::Release();
    Tick(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace qm
