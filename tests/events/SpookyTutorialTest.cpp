/*
 * Walks the spooky cat town's tutorial and checks which input each step allows, what moves it on,
 * and what is remembered once it is over. The step belongs to the progress of one event period,
 * while the completed onboarding is a lasting record, and the tests tell the two apart by moving
 * the clock between two periods.
 */
#include "data/savedata/events/SpookyCatTownProgress.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using Input = SpookyCatTownTutorialInput;

const std::string Schedule =
    "Index,LiveOpsEventIndex,Slot,StartDate,EndDate,ShopEndDate\n"
    "1,7,3,2026-06-08 00:00,2026-06-15 00:00,2026-06-17 00:00\n"
    "2,7,3,2026-07-08 00:00,2026-07-15 00:00,2026-07-17 00:00\n";

class SpookyTutorial : public RulesTest {
protected:
    SpookyTutorial() : RulesTest({{"data_live_ops_event_period", Schedule}}) { Save().SetLevel(100000); }

    SpookyCatTownEventLogic& Spooky = GameLogic::SpookyCatTown();
};

TEST_F(SpookyTutorial, EachStepLetsThroughOnlyItsOwnInputAndTapsMoveOnlyTheTapSteps) {
    EXPECT_EQ(Spooky.GetTutorialAllowedInput(), Input::Unrestricted) << "without progress";
    ASSERT_TRUE(Spooky.TryBeginTutorial());
    // Indexed by step - 1, as the steps count from 1.
    const Input expected[] = {Input::None, Input::Knock, Input::Pass, Input::Knock, Input::Box, Input::None};
    for (int step = 1; step <= 6; ++step) {
        ASSERT_EQ(Spooky.GetTutorialStep(), step);
        EXPECT_EQ(Spooky.GetTutorialAllowedInput(), expected[step - 1]) << "step " << step;
        // The tap is tried on each step, also on those that wait for a knock, a pass or a box, to
        // show that it leaves them where they are.
        Spooky.AdvanceTutorialByTap();
        const bool isTapStep = step == 1 || step == 6;
        EXPECT_EQ(Spooky.GetTutorialStep(), isTapStep ? step + 1 : step) << "step " << step;
        if (!isTapStep) Spooky.AdvanceTutorialFrom(step);
    }
    // The tap on step 6 led to step 7, so that is the value of the completed step.
    EXPECT_EQ(Spooky.GetTutorialStep(), SpookyCatTownProgress::TutorialCompletedStep);
    EXPECT_EQ(Spooky.GetTutorialAllowedInput(), Input::Unrestricted);
    EXPECT_TRUE(Spooky.HasCompletedOnboardingEver());
}

TEST_F(SpookyTutorial, FinishedOnceItIsNeverPendingAgainInALaterPeriod) {
    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
    EXPECT_TRUE(Spooky.IsTutorialPending());
    ASSERT_TRUE(Spooky.TryBeginTutorial());
    Spooky.CompleteTutorial();
    EXPECT_FALSE(Spooky.IsTutorialActive());
    EXPECT_FALSE(Spooky.IsTutorialPending());
    // A repeated completion must change nothing, neither moving the step past its end nor starting
    // over.
    Spooky.CompleteTutorial();
    EXPECT_EQ(Spooky.GetTutorialStep(), SpookyCatTownProgress::TutorialCompletedStep) << "once finished it stays so";

    // A month on, the street's progress starts afresh, and the record still remembers the first walk.
    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-07-10T12:00:00Z"));
    // Loading from the serialized save shows that the onboarding record is stored and not just
    // held in memory.
    LoadSave(Save().Serialize());
    // Asking for a house in the new period is followed by step 0. That alone does not make the
    // tutorial pending, since the lasting record is consulted too.
    Spooky.TryEnsureHouse();
    EXPECT_EQ(Spooky.GetTutorialStep(), 0);
    EXPECT_TRUE(Spooky.HasCompletedOnboardingEver());
    EXPECT_FALSE(Spooky.IsTutorialPending());
}

TEST_F(SpookyTutorial, CompletingBeforeItBeginsStillMarksTheOnboarding) {
    Clock::SetUtcNow(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
    Spooky.TryEnsureHouse();
    // Completing works without TryBeginTutorial before it, and it also rules out a later begin.
    Spooky.CompleteTutorial();
    EXPECT_EQ(Spooky.GetTutorialStep(), SpookyCatTownProgress::TutorialCompletedStep);
    EXPECT_FALSE(Spooky.IsTutorialPending());
    EXPECT_FALSE(Spooky.TryBeginTutorial());
}

}  // namespace
}  // namespace qm
