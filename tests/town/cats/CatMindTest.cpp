/*
 * Tests how a town cat picks its next action, when it may seek an interaction and how its sleep
 * runs its course. Scripted draws replace chance, so each expected choice follows from the
 * weights, laid end to end with actions first and targets after them.
 */
#include <gtest/gtest.h>

#include "data/gamedata/rows/CatData.h"
#include "town/cats/ai/CatActionArbiter.h"

namespace qm {
namespace {

using enum CatActionId;

struct ScriptedRandom final : IRandomSource {
    // Drawing past the end of the script throws, and Decide checks that nothing is left over, so
    // the number of draws is tested too. Whole numbers always come out at their maximum and use up
    // no draw.
    double NextDouble() override {
        const double draw = Draws.at(0);
        Draws.pop_front();
        return draw;
    }
    int NextInt(int, int maxExclusive) override { return maxExclusive - 1; }

    std::deque<double> Draws;
};

/// A cat that is miserable at 20, when it moves little, starts nothing and craves food, and content from 41.
class CatMind : public testing::Test {
protected:
    static HappinessTuningRef Tuning() {
        // Key 3 is left out on purpose: reading stops at the gap, so the multiplier of 7 must
        // never show.
        OrderedMap<int, HappinessStateData> states;
        states[0] = {.MaxValue = 20,
                     .MoveWeightMul = 0.01f,
                     .FeederBoostMul = 10,
                     .InteractionStartMul = 0,
                     .MoveSpeedMul = 0.5f};
        states[1] = {.MaxValue = 40, .MoveWeightMul = 0.81f};
        states[2] = {};
        states[4] = {.MaxValue = 90, .MoveWeightMul = 7};
        return std::make_shared<CsvHappinessTuningProvider>(HappinessMultiplierCurve(states));
    }

    CatActionDecision Decide(std::deque<double> draws) {
        Random->Draws = std::move(draws);
        const CatActionDecision decision = Mind.DecideNextAction(Context, Personality);
        EXPECT_TRUE(Random->Draws.empty());
        return decision;
    }

    static constexpr CatTargetHandle Bed{1, CatTargetType::PurchaseTileObject},
        Bowl{2, CatTargetType::PurchaseTileObject};
    std::vector<CatTargetCandidate> Candidates{
        {Bed, true}, {{3, CatTargetType::Cat}, true, true}, {Bowl, true, false, true}};
    CatRecentTargetHistory Recent{1};
    // The order of these members matters: the context points at Recent, and Mind is built from
    // Random, so both must be declared first.
    CatContext Context{.HappinessValue = 50, .Candidates = Candidates, .RecentTargets = &Recent};
    CatPersonality Personality = CatPersonalityAdapter::ToPersonality({});
    std::shared_ptr<ScriptedRandom> Random = std::make_shared<ScriptedRandom>();
    CatActionArbiter Mind = CatActionArbiter::ForTownCat({}, {2, 1, 5, 8}, Random, Tuning());
};

TEST_F(CatMind, DrawsByWeightAndSkipsWhatIsTakenOrRecent) {
    // Five actions and two free targets weigh 1 each.
    EXPECT_EQ(Decide({2.5 / 7}).DurationSeconds, 30);
    EXPECT_FLOAT_EQ(Decide({4.5 / 7, 0.5}).MoveSpeed, 2.6f);
    EXPECT_EQ(Decide({6.1 / 7, 0.49}).TargetHandle, Bowl);
    // The bowl just chosen fills the one-place history, leaving a total weight of 6. The draw
    // lands at 5.994, on the bed, and 0.5 turns it down. The refused bed then takes the bowl's
    // place in the history.
    EXPECT_EQ(Decide({0.999, 0.5, 0.3}).ActionId, Sleep) << "it thought better of the bed";
    EXPECT_TRUE(Recent.IsBlocked(Bed) && !Recent.IsBlocked(Bowl));

    Context.TargetingBlockedUntilTime = 1;
    EXPECT_EQ(Decide({0.999, 0}).ActionId, Move);
    Personality = CatPersonality({});
    EXPECT_EQ(Decide({}).Source, CatActionDecisionSource::Fallback);
    EXPECT_EQ(Mind.ResolveInteractionAttempt(Context, Personality).Type, CatInteractionAttemptResultType::NoCandidate);
}

TEST_F(CatMind, MiseryBendsItTowardsFoodAlone) {
    Context.HappinessValue = 0;
    // Four rests weigh 1, moving its floor of 0.05, the bed 1 and the bowl 10.
    EXPECT_FLOAT_EQ(Decide({4.04 / 15.05, 0}).MoveSpeed, 1.15f);
    // 4.5 lies in the bed's stretch from 4.05 to 5.05, but with a start multiplier of 0 even a
    // draw of 0 is refused.
    EXPECT_EQ(Decide({4.5 / 15.05, 0, 0}).ActionId, Idle);
    EXPECT_EQ(Decide({0.5, 0.4}).TargetHandle, Bowl);

    // 30 lies halfway between 20 and 40, so the result is halfway between 0.01 and 0.81.
    EXPECT_NEAR(Tuning()->GetActionScoreMultiplier(Move, 30), 0.41, 1e-6);
    EXPECT_EQ(Tuning()->GetActionScoreMultiplier(Move, 1000), 1) << "rows after a gap do not count";
}

TEST_F(CatMind, LooksUpOnlyWhenSettledAwakeAndDue) {
    EXPECT_FALSE(Mind.TryBeginInteractionAttempt(10, Sleep, 5, 50, 1));
    EXPECT_FALSE(Mind.TryBeginInteractionAttempt(10, Groom, 0.5f, 50, 1));
    EXPECT_TRUE(
        Mind.TryBeginInteractionAttempt(10, Move, 0, 50, CatInteractionCadence::CalculateCrowdMultiplier(30, 20)));
    // A crowd of 30 against 20 stretches the wait of 2 to 3, and 10 plus 3 is 13.
    EXPECT_EQ(Mind.Cadence().NextAttemptTime, 13);

    Mind.Cadence().NotifyInteractionEnded(12, true);
    Mind.Cadence().OffsetTimeAnchors(100);
    EXPECT_FALSE(Mind.TryBeginInteractionAttempt(119, Idle, 5, 50, 1));
    // Ending at 12 with a wait of 8 gives 20, and moving the anchors by 100 makes it 120.
    EXPECT_TRUE(Mind.TryBeginInteractionAttempt(120, Idle, 5, 50, 1));
}

TEST(CatSleep, RunsThroughItsStepsOnce) {
    CatSequenceProgress sleep = SleepCatAction().CreateProgress();
    float total = 0;
    do {
        total += sleep.CurrentStep().DurationSeconds;
    } while (sleep.TryAdvance());
    // Aborting a finished sequence changes nothing: it stays completed.
    sleep.Abort();

    EXPECT_EQ(total, 64);
    EXPECT_TRUE(sleep.IsCompleted() && !sleep.IsAborted());
    EXPECT_THROW(sleep.CurrentStep(), InvalidOperationError);
}

}  // namespace
}  // namespace qm
