/*
 * Runs the red dot services against a real save and reads the result as dot counts in the shared
 * tree. The fixture prepares the save and then starts the wiring; after that a test changes game
 * state through the logic classes and looks up a path. Some services are synced by hand in the
 * tests, and unread marks are also checked after the tree has been reset and wired again.
 */
#include "logic/reddot/RedDotServices.h"

#include "data/gamedata/events/LiveOpsEventData.h"
#include "engine/Preferences.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/reddot/RedDotController.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/social/MailLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using enum GameItemType;

class RedDotServicesTest : public RulesTest {
protected:
    static constexpr int LevelWithEveryFeature = 100'000;

    // The save is filled before the wiring starts, so the first evaluation already sees no coins,
    // a high level and an open region. The badge test depends on this: Root.Region must be dark
    // before it is given coins.
    RedDotServicesTest() {
        Save().SetCoin(0);
        Save().SetLevel(LevelWithEveryFeature);
        // The invitations open with the first region.
        Save().Town().TryUnlockRegion(1);
        RedDotWiring::Start(Save());
    }

    // The node is dereferenced at once, so the path must already exist in the tree.
    static int Dots(std::string_view path) { return RedDotController::Instance()->GetNode(path)->DotCount(); }
    static void Earn(const GameItem& item) { GameLogic::Reward().EarnGameItem(item, GameItemSource::Unknown); }

    /// Moves the clock to the event's next period.
    static void WaitForEvent(int eventIndex) {
        // The comparison is strict, so a second call made at a period's start moves on to a later
        // one instead of staying. The first match in the container's order is taken, and the clock
        // is left alone when there is none.
        for (const auto& [index, period] : GameDataContainer::LiveOpsEventPeriodsByIndex()) {
            if (period.LiveOpsEventIndex == eventIndex && period.StartDateUtc > Clock::UtcNow())
                return Clock::SetUtcNow(period.StartDateUtc);
        }
    }
};

TEST_F(RedDotServicesTest, BadgesFollowTheirRulesByThemselves) {
    // Comparing the counts before and after as one pair proves that the action itself lit the
    // badge and that nothing earlier had.
    const auto lights = [](std::string_view path, auto action) {
        const int before = Dots(path);
        action();
        EXPECT_EQ(std::pair(before, Dots(path)), std::pair(0, 1)) << path;
    };
    lights("Root.Region", [] { Save().SetCoin(1000); });
    // Two requests here, and three mails below, still make a single dot: these leaves show that
    // something waits, not how much.
    lights("Root.Friend", [] { GameLogic::Friend().SetReceivedRequestCount(2); });
    lights("Root.Invite", [] { GameLogic::Invite().SetServerState({.ReceivedCount = 1}); });
    lights("Root.QuickMenu", [] { GameLogic::Mail().SetUnclaimedCount(3); });
    lights("Root.Profile.ProfileFrame", [] { Earn({ProfileFrame, -1, 1001}); });
    lights("Root.TownRank", [] {
        Save().TownRank().GetOrCreateTownRankSeason("2026-W01")->Participation = RankParticipationState::Entered;
        // Participation was written straight to the record, so the save is marked dirty before the
        // badge is read.
        Save().MarkDirty();
    });

    // The piggybank needs a store, so it has no unlock row and never lights.
    Earn({Coin, 1000});
    EXPECT_EQ(Dots("Root.Piggybank"), 0);

    EXPECT_EQ(Dots("Root.Promotion"), 2);
    GameLogic::Promotion().TryClaimFreeSlot(Save(), PromotionIndexRange::StarterBaseIndex);
    // Free slots are counted one by one, so claiming the starter slot leaves one of the two dots.
    EXPECT_EQ(Dots("Root.Promotion"), 1);
    MailRedDotService::ClearAll();
    EXPECT_EQ(Dots("Root.QuickMenu"), 0);
}

TEST_F(RedDotServicesTest, ThePassIsLitByReachedLevelsOnly) {
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    // The season has to be synced first, because the loop below dereferences its save data.
    pass.SyncSeasonOnEntry();
    pass.AddExp(pass.GetExpToNextLevel());
    EXPECT_EQ(Dots("Root.SeasonPass"), 1);
    // Level 0 has a reward too, so claiming runs from 0 up to and including the level just
    // reached.
    for (int level = 0; level <= pass.GetCurrentLevel(pass.GetActiveSeasonSaveData()->Exp); ++level) {
        pass.ClaimFreeReward(level);
    }
    EXPECT_EQ(Dots("Root.SeasonPass"), 0);
    pass.ActivatePaidPass();
    // With all free rewards taken, the paid ones for the same levels become claimable and light
    // the badge again.
    EXPECT_EQ(Dots("Root.SeasonPass"), 1);
}

TEST_F(RedDotServicesTest, TheBusAndTheExtractorWaitUntilTheyCanRun) {
    for (const auto flower : {FlowerRed, FlowerYellow, FlowerBlue}) {
        // Checked before each flower is earned, so the badge is seen dark with none, one and two
        // colours; the third lights it.
        EXPECT_EQ(Dots(PaintWorkshopRedDotPath::PaintWorkshop), 0);
        Earn({flower, 1});
        PaintWorkshopRedDotService::SyncFromBalances();
    }
    EXPECT_EQ(Dots(PaintWorkshopRedDotPath::PaintWorkshop), 1);

    // The bus runs from Sunflower Halt on.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7, 8});
    // The badge must stay dark at every count below six cats and light at the sixth. Sync is
    // called after each cat so that the count is current when it is read.
    while (Save().Cats().size() < 6) {
        EXPECT_EQ(Dots(CatBusRedDotPath::BusAttention), 0);
        GiveCat();
        CatBusRedDotService::Sync();
    }
    EXPECT_EQ(Dots(CatBusRedDotPath::BusAttention), 1);
}

TEST_F(RedDotServicesTest, AnEventIsLitOnlyByWhatItsRunningPeriodEarned) {
    WaitForEvent(LiveOpsEventIds::DungDig);
    GameLogic::LiveOpsEvent().SyncOnEntry(LiveOpsEventIds::DungDig);
    GameLogic::LiveOpsEvent().AddToken(LiveOpsEventIds::DungDig, 1);
    EXPECT_EQ(Dots("Root.LiveOps.1"), 1);
    WaitForEvent(LiveOpsEventIds::DungDig);
    // The token belongs to the earlier period. The reset makes the badge look again at the new
    // period, which has earned nothing.
    RedDotWiring::HandleDailyReset();
    EXPECT_EQ(Dots("Root.LiveOps.1"), 0);

    WaitForEvent(LiveOpsEventIds::BearFish);
    GameLogic::BearFish().AddProgress(BearFishMissionType::LevelClear, 1000);
    EXPECT_EQ(Dots("Root.LiveOps.2"), 1);
}

TEST_F(RedDotServicesTest, UnreadMarksOutliveTheTreeButOnlyForWhatTheSaveHolds) {
    using Codex = CodexBookRedDotService;
    constexpr int Gingham = 3003, PicnicTheme = 1, Costume = 1006;
    Save().CatsDomain().AdoptCatAtLeastOnce() = {1007};
    Earn({TileObject, 1, Gingham});
    Earn({CatSkin, 1, Costume});
    // Cat 1007 is recorded as adopted, 1008 is not, and 0 is no cat at all. The first two get a
    // dot now, but 1008 loses its dot at the restart.
    for (const int catId : {1007, 1008, 0}) Codex::MarkCodexBookCatUnread(catId, true);
    Codex::MarkCodexBookThemeMemberUnread(Gingham);
    Codex::MarkCodexBookCatSkinUnread(Costume);
    OwnedCatRedDotService::MarkOwnedCatUnread(GiveCat()->CatInstanceId, true);
    ProfileCosmeticRedDotService::MarkUnread(ProfileNicknameTheme, 1001, true);
    ProfileCosmeticRedDotService::MarkUnread(Coin, 1001, true);
    const int unviewedThemes = Dots("Root.ThemePreview");
    ThemePreviewRedDotService::MarkViewed(PicnicTheme, true);
    // The four are cats 1007 and 1008, the Gingham member and the costume; id 0 made no dot.
    EXPECT_EQ(Dots("Root.QuickMenu.CodexBook"), 4);
    EXPECT_EQ(Preferences::GetInt("RedDotPath:Root.QuickMenu.CodexBook.CodexBookCat.1007"), 1);

    // Resetting drops the nodes, so what is lit afterwards was restored from the stored marks and
    // checked against the save.
    RedDotController::Instance()->ResetSystem();
    RedDotWiring::Start(Save());
    EXPECT_EQ(Dots("Root.QuickMenu.CodexBook"), 3);
    EXPECT_EQ(Dots("Root.OwnedCat"), 1);
    EXPECT_EQ(Dots("Root.Profile"), 1);
    EXPECT_EQ(Dots("Root.ThemePreview"), unviewedThemes - 1);
    EXPECT_TRUE(Codex::HasUnreadCatAny(Save()));
    EXPECT_TRUE(Codex::HasUnreadThemeMemberAny(Save()));
    EXPECT_TRUE(Codex::HasUnreadCatSkinAny(Save()));

    EXPECT_TRUE(Codex::ClearThemeMemberUnreadAll(PicnicTheme, true));
    // The return value tells whether anything was cleared, so the second call finds nothing and
    // gives false.
    EXPECT_FALSE(Codex::ClearThemeMemberUnreadAll(PicnicTheme, true));
    ProfileCosmeticRedDotService::ClearAllUnread(ProfileNicknameTheme, true);
    EXPECT_EQ(Dots("Root.QuickMenu.CodexBook"), 2);
    EXPECT_EQ(Dots("Root.Profile"), 0);
}

}  // namespace
}  // namespace qm
