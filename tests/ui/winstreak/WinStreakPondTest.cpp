/*
 * Checks where the win-streak scene controller puts and moves its baby, with bare objects at known
 * positions standing in for the art. A test calls Setup with the streak to start from, hands
 * PlayQueueAsync a list of steps, runs time a measured way into the animation and reads the baby's
 * transform. A step above 0 names the stone to hop to, and 0 is a loss. Setup comes first because
 * it fixes the stone that the first hop leaves from.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "events/winstreak/scene/WinStreakSceneController.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

/// A pond without art: the bank at the origin, stones 1 to 5 a unit apart to the right, stone 6 straight above stone 5
/// and stone 7 back to the left; each splash point lies half a unit below the way to the next stone.
class WinStreakPond : public EngineTest {
protected:
    WinStreakPond() {
        _pond = Make(R"(<Object name="Pond">
            <WinStreakSceneController babyTestRoot="Baby" startingAnchor="Bank"
                stoneAnchors="S1|S2|S3|S4|S5|S6|S7" splashAnchors="W1|W2|W3|W4|W5|W6|W7"/>
            <Object name="Baby"/>
            <Object name="Bank"/>
            <Object name="S1" position="1 0"/><Object name="S2" position="2 0"/><Object name="S3" position="3 0"/>
            <Object name="S4" position="4 0"/><Object name="S5" position="5 0"/><Object name="S6" position="5 2"/>
            <Object name="S7" position="3 3"/>
            <Object name="W1" position="0.5 -0.5"/><Object name="W2" position="1.5 -0.5"/>
            <Object name="W3" position="2.5 -0.5"/><Object name="W4" position="3.5 -0.5"/>
            <Object name="W5" position="4.5 -0.5"/><Object name="W6" position="5.5 1"/><Object name="W7" position="4 2.5"/>
        </Object>)");
        Pond = _pond->GetComponent<WinStreakSceneController>();
    }

    Vec3 At(std::string_view name) const { return _pond->Find(name)->Position(); }
    SceneObject& Baby() const { return *_pond->Find("Baby"); }
    /// The pause before the queue, then that far into its first hop of 0.35 s.
    void RunIntoFirstHop(float hopFraction) { RunFor(0.5f + 0.35f * hopFraction); }

    Handle<SceneObject> _pond;
    Handle<WinStreakSceneController> Pond;
};

TEST_F(WinStreakPond, SetupPutsTheBabyOnTheStoneOfTheStreakWithinTheRow) {
    // The baby and the bank both begin at the origin, so the row for 9 goes first: it takes the
    // baby to S7, and the bank rows then prove a real move back. 9 is held to 7 and -2 to 0.
    for (const auto& [streak, expected, anchor] :
         {std::tuple{9, 7, "S7"}, {-2, 0, "Bank"}, {0, 0, "Bank"}, {3, 3, "S3"}}) {
        Pond->Setup(streak);
        EXPECT_EQ(Pond->CurrentStreak(), expected) << streak;
        EXPECT_EQ(Baby().Position(), At(anchor)) << streak;
    }
    Pond->Cleanup();
    EXPECT_EQ(Pond->CurrentStreak(), -1);
}

TEST_F(WinStreakPond, AHopToTheRightMirrorsTheBabyAndLeansItAtTheTopThenLandsUpright) {
    Pond->Setup(4);
    const Task<> hops = Pond->PlayQueueAsync({5}, {});
    RunIntoFirstHop(0.5f);
    EXPECT_LT(Baby().LocalScale().x, 0);
    // S4 and S5 both lie at height 0, so all of this height comes from the arc of the hop.
    EXPECT_GT(Baby().Position().y, 1);
    EXPECT_LT(Baby().LocalRotation().z, -5);
    // 0.675 s have run and the hop ends at 0.85 s, so this goes well past the landing.
    RunFor(0.5f);
    ASSERT_TRUE(hops.IsDone());
    EXPECT_EQ(Baby().Position(), At("S5"));
    EXPECT_EQ(Baby().LocalScale().x, -1);
    EXPECT_EQ(Baby().LocalRotation().z, 0);
    EXPECT_EQ(Pond->CurrentStreak(), 5);
}

TEST_F(WinStreakPond, AHopStraightUpNeitherTurnsNorLeansTheBaby) {
    Pond->Setup(5);
    const Task<> hops = Pond->PlayQueueAsync({6}, {});
    RunIntoFirstHop(0.5f);
    // S5 and S6 share x = 5, which leaves no sideways direction to face or lean towards.
    EXPECT_EQ(Baby().LocalScale().x, 1);
    EXPECT_EQ(Baby().LocalRotation().z, 0);
    RunFor(0.5f);
    EXPECT_EQ(Baby().Position(), At("S6"));
}

TEST_F(WinStreakPond, ALossDropsTheBabyBeforeTheNextStoneAndSweepsItTenUnitsAway) {
    Pond->Setup(3);
    const Task<> fall = Pond->PlayQueueAsync({0}, {});
    // 0.885 s in all, just after the 0.35 s drop ends. From stone 3 the baby falls at W4, on the
    // way to stone 4.
    RunIntoFirstHop(1.1f);
    EXPECT_EQ(Baby().Position(), At("W4"));
    EXPECT_EQ(Pond->CurrentStreak(), 0);
    // The splash holds for 0.8 s before the water takes it.
    RunFor(0.7f);
    EXPECT_EQ(Baby().Position(), At("W4"));
    RunFor(1.5f);
    EXPECT_TRUE(fall.IsDone());
    EXPECT_NEAR(Baby().Position().x, At("W4").x + 10, 0.001f);
    EXPECT_EQ(Baby().Position().y, At("W4").y);
}

TEST_F(WinStreakPond, ACancelledHopLeavesTheBabyInTheAirAndPlaysNothingMore) {
    Pond->Setup(3);
    const CancellationSource cancel;
    const Task<> hops = Pond->PlayQueueAsync({4, 5}, cancel.Token());
    RunIntoFirstHop(0.4f);
    cancel.Cancel();
    const Vec3 midAir = Baby().Position();
    // Long enough for the rest of this hop and the one to stone 5, had either gone on.
    RunFor(2);
    EXPECT_TRUE(hops.IsCancelled());
    EXPECT_EQ(Baby().Position(), midAir);
    EXPECT_GT(midAir.y, 0.5f);
    // The streak moves on only with a landing, and stone 4 was never reached.
    EXPECT_EQ(Pond->CurrentStreak(), 3);
}

}  // namespace
}  // namespace qm
