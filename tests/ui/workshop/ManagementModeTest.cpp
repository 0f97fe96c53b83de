/*
 * Tests the management mode window, where a placed object is selected, upgraded for coins or
 * finished early for gems, along with the choice of its quick upgrade offer. Tests start upgrades
 * through the game logic or by clicking, move the clock, and then read the view state, the dialog
 * on top and the save. The fixture's placements are the same shared records that the save holds,
 * so a change made by the window or the logic shows through them at once. Two upgrades running
 * together occupy both builders, which is how a test makes every mole busy.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/workshop/ManagementModeWindow.h"

namespace qm {
namespace {

using Placement = TownTilePlacementSaveRecord;
using View = ManagementModeWindow::ViewState;

/// The management mode over a save with a cushion (2 coins, five minutes) and a post (3 coins, five minutes), and one
/// third object; the two builders that every town starts with.
class ManagementMode : public WindowTest {
protected:
    // Object ids in the game data, where the costs, times and highest levels come from.
    static constexpr int Cushion = 1000, Post = 1002;

    ManagementMode() {
        Save().SetCoin(100);
        Save().Currency().SetFreeGem(500);
        CushionPlacement = Place(Cushion);
        PostPlacement = Place(Post);
        // Placed last, so that a test can drop it from the save with pop_back.
        OtherPlacement = Place(Post);
    }

    static std::shared_ptr<Placement> Place(int tileObjectId) {
        const auto placement = std::make_shared<Placement>(tileObjectId, 0, 0, false);
        placement->Level = 1;
        Save().PlacedTiles().push_back(placement);
        return placement;
    }
    static std::int64_t Now() { return MoleWorkshopSystem::NowEpochSeconds(); }
    static void Upgrade(const std::shared_ptr<Placement>& placement) {
        // A failed ASSERT here returns from this helper only; the test that called it carries on.
        ASSERT_TRUE(GameLogic::MoleWorkshop().StartUpgrade(Save(), placement->InstanceId, Now()));
    }
    Handle<ManagementModeWindow> OpenMode() {
        const auto mode = Open<ManagementModeWindow>(WindowIds::ManagementMode);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a handle.
        EXPECT_TRUE(mode);
        return mode;
    }
    // Selecting also chooses the view afresh, so tests select the same object again after its
    // state or the clock has changed.
    void Select(const Handle<ManagementModeWindow>& mode, const std::shared_ptr<Placement>& placement) {
        mode->SelectTileObject(placement->InstanceId);
        Settle();
    }
    static std::string DialogText() {
        const auto dialog = UI().GetWindow(WindowIds::Confirm);
        // Gives an empty string unless the confirm dialog is on top, so a dialog that is closed or
        // covered never passes for the expected one.
        return dialog && UI().GetTopWindowId() == WindowIds::Confirm ? TextOf("DescriptionText") : "";
    }

    std::shared_ptr<Placement> CushionPlacement, PostPlacement, OtherPlacement;
};

TEST_F(ManagementMode, WithEveryMoleBusyTheCostIsAskedBeforeGemsAreOfferedAndTheViewShowsTheOutcome) {
    Upgrade(PostPlacement);
    // The gap makes the post the first to end, at 300 s against 310 s, so it is clear which
    // upgrade the gems should finish.
    Clock::Advance(TimeSpan::FromSeconds(10));
    Upgrade(OtherPlacement);
    // One coin short of the cushion's cost of 2.
    Save().SetCoin(1);
    const auto mode = OpenMode();
    Select(mode, CushionPlacement);
    Click("UpgradeButton");
    ASSERT_EQ(mode->CurrentViewState(), View::UpgradePreview);
    Click("UpgradeConfirmButton");
    EXPECT_EQ(DialogText(), Localize("UI/Common/InsufficientCoinMessage")) << "no gems offered for what cannot be paid";
    Click("CancelButton");

    Save().SetCoin(100);
    const int gems = Save().Gem();
    // Worked out before the click, while the post's upgrade is still running and its end time
    // still gives the seconds left.
    const int price = MoleWorkshopLogic::CalculateShortenCost(PostPlacement->UpgradeEndAt - Now());
    Click("UpgradeConfirmButton");
    EXPECT_EQ(DialogText(), Localize("UI/ManagementMode/BuildersBusyTitle") + "\n" +
                                Localize("UI/ManagementMode/BuildersBusyMessage"));
    Click("ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::ManagementMode);
    // One confirmation does both: gems finish the post, and the mole this frees starts on the
    // cushion.
    EXPECT_EQ(PostPlacement->Level, 2);
    EXPECT_EQ(Save().Gem(), gems - price);
    EXPECT_EQ(CushionPlacement->State, TileObjectState::Upgrading);
    EXPECT_EQ(mode->CurrentViewState(), View::Upgrading);
}

TEST_F(ManagementMode, FinishingNowAnUpgradeThatEndedMeanwhileNeverSaysTheGemsAreShort) {
    Upgrade(CushionPlacement);
    const auto mode = OpenMode();
    Select(mode, CushionPlacement);
    ASSERT_EQ(mode->CurrentViewState(), View::Upgrading);
    Click("ImmCompleteButton");
    ASSERT_EQ(DialogText(), Localize("UI/ManagementMode/ImmCompleteMessage"));
    // The workshop finishes it while the question is up.
    ASSERT_TRUE(GameLogic::MoleWorkshop().CompleteUpgrade(Save(), CushionPlacement->InstanceId, Now() + 300));
    const int gems = Save().Gem();
    Click("ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::ManagementMode);
    EXPECT_EQ(Save().Gem(), gems);
    EXPECT_EQ(mode->CurrentViewState(), View::TileObject);

    // Short of gems, the shop is offered.
    Upgrade(PostPlacement);
    Select(mode, PostPlacement);
    // The lack of gems comes up only after the question is confirmed, hence the two clicks that
    // follow.
    Save().Currency().SetFreeGem(0);
    Click("ImmCompleteButton");
    Click("ConfirmButton");
    EXPECT_EQ(DialogText(), Localize("UI/Common/InsufficientGemMoveToShopMessage"));
}

TEST_F(ManagementMode, TheSelectedPanelNamesTheObjectOnceAndItsLevelLineSaysHowFarTheBarGoes) {
    CushionPlacement->Level = 2;
    const auto mode = OpenMode();
    Select(mode, CushionPlacement);
    const int max = GameDataContainer::GetTileObjectMaxLevel(Cushion);
    // Level 2 must not be the highest, or the upgrade to level 3 below could not start.
    ASSERT_GT(max, 2);
    EXPECT_EQ(TextOf("TileObjectNameText"), Localize("TileObject/1000/Name"))
        << "the level is the line's, not the name's";
    EXPECT_EQ(TextOf("LevelText"), "Level 2 of " + std::to_string(max));

    Upgrade(CushionPlacement);
    Select(mode, CushionPlacement);
    // The record stays at level 2 while the work runs; the line names the level being built, 2 +
    // 1.
    EXPECT_EQ(TextOf("LevelText"), "Building level 3");
}

TEST_F(ManagementMode, TheSelectedViewGoesByTheClockAndTheTickFinishesWhatHasEnded) {
    Upgrade(CushionPlacement);
    const auto mode = OpenMode();
    Select(mode, CushionPlacement);
    EXPECT_EQ(mode->CurrentViewState(), View::Upgrading);
    Clock::Advance(TimeSpan::FromSeconds(300));
    Select(mode, CushionPlacement);
    EXPECT_EQ(mode->CurrentViewState(), View::TileObject) << "ended by the clock, though not yet completed";
    // The saved state lags behind the view: the time is up, but nothing has completed the upgrade
    // yet.
    EXPECT_EQ(CushionPlacement->State, TileObjectState::Upgrading);

    Select(mode, PostPlacement);
    Upgrade(PostPlacement);
    // Leaves at most one of the 300 seconds, so the 2.5 s run below crosses the end with time over
    // for the tick that completes it.
    Clock::Advance(TimeSpan::FromSeconds(299));
    Settle();
    Select(mode, PostPlacement);
    ASSERT_EQ(mode->CurrentViewState(), View::Upgrading);
    RunFor(2.5f);
    EXPECT_EQ(PostPlacement->Level, 2);
    // There is no Select after the run, so the window has to change its view by itself.
    EXPECT_EQ(mode->CurrentViewState(), View::TileObject);
}

TEST_F(ManagementMode, TheQuickUpgradeKeepsItsOfferAmongTheCheapestAndDrawsAnotherOnlyWhenItMust) {
    // Drops the second post. With the two cushions added next, the save has three objects at 2
    // coins and one at 3.
    Save().PlacedTiles().pop_back();
    const auto second = Place(Cushion), third = Place(Cushion);
    // A fixed seed makes the draws the same on every run.
    Random random(7);
    const auto offer = [&](const std::optional<std::string>& offered) {
        const auto target = ManagementModeWindow::ResolveQuickUpgradeTarget(Save(), offered, random);
        return target ? std::pair(target->Target->InstanceId, target->Cost) : std::pair(std::string("none"), 0);
    };
    // Neither is the first cushion in the save, so always taking the first of the cheapest would
    // fail. Redrawing among three would repeat one id five times only once in 243 tries.
    for (const auto& kept : {second, third}) {
        for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(offer(kept->InstanceId), std::pair(kept->InstanceId, 2));
    }
    std::set<std::string> drawn;
    // The post costs 3 and is not among the cheapest, so holding it as the offer forces a new draw
    // each time.
    for (int draw = 0; draw < 40; ++draw) drawn.insert(offer(PostPlacement->InstanceId).first);
    EXPECT_EQ(drawn, (std::set{CushionPlacement->InstanceId, second->InstanceId, third->InstanceId}))
        << "the dearer post is never offered, and the cheapest are drawn evenly";

    // These take both builders. The third cushion is idle and affordable, yet nothing may be
    // offered.
    Upgrade(CushionPlacement);
    Upgrade(second);
    EXPECT_EQ(offer(CushionPlacement->InstanceId).first, "none") << "every mole is at work";
}

}  // namespace
}  // namespace qm
