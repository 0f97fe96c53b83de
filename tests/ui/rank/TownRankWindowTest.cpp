#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/auth/AuthManager.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/ScopeGuard.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/layout/LayoutStats.h"
#include "engine/render/image/Sprite.h"
#include "framework/core/SceneServices.h"
#include "support/CloudTest.h"
#include "support/WindowTest.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/scene/TownRenderContext.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/rank/TownRankCell.h"
#include "ui/windows/rank/TownRankCompleteWindow.h"
#include "ui/windows/rank/TownRankWindow.h"

namespace qm {
namespace {

class TownRankTest : public WithCloud<WindowTest> {
protected:
    TownRankTest() { MyUid = SignInAsPlayer("ann"); }

    /// The window shows what it is handed, without a cloud save service to fetch from.
    Handle<TownRankWindow> Show(std::vector<LeaderboardEntryDto> entries, int myRankOutsideTop = 0) {
        const auto window = Open<TownRankWindow>(WindowIds::TownRank);
        Await(window->RenderInjectedAsync(std::move(entries), myRankOutsideTop, ""));
        Settle();
        return window;
    }

    static std::vector<LeaderboardEntryDto> Players(int count) {
        std::vector<LeaderboardEntryDto> entries;
        for (int i = 1; i <= count; ++i)
            entries.push_back({.Uid = fmt::format("uid{}", i),
                               .Nickname = fmt::format("Player{}", i),
                               .NicknameTag = "1234",
                               .RepCat = {.CatId = 1000},
                               .Score = 10000 - i * 10});
        return entries;
    }

    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    /// Whether anything of that object is drawn.
    static bool Draws(std::string_view path) {
        return std::ranges::any_of(Named(path)->GetComponentsInChildren<Graphic>(),
                                   [](const auto& graphic) { return graphic->IsEnabled(); });
    }

    std::string MyUid;
};

TEST_F(TownRankTest, MedalsForTheFirstThreeAndThePlayersOwnRowPinnedAndHighlighted) {
    auto entries = Players(5);
    entries[2].Uid = MyUid;
    entries[4].Nickname.clear();
    entries[4].NicknameTag.clear();
    const auto window = Show(entries);

    EXPECT_EQ(window->SpawnedCount(), 5);
    EXPECT_TRUE(Shows("Rank1/FirstRankObject"));
    EXPECT_TRUE(Shows("Rank2/SecondRankObject"));
    EXPECT_TRUE(Shows("Rank3/ThirdRankObject"));
    EXPECT_FALSE(Shows("Rank3/RankText"));
    EXPECT_EQ(TextOf("Rank4/RankText"), "4");
    EXPECT_FALSE(Shows("Rank4/FirstRankObject"));
    EXPECT_EQ(TextOf("Rank1/ScoreText"), "9,990");
    // An entry without a name still reads as somebody's.
    EXPECT_EQ(TextOf("Rank5/NicknameRoot"), "???");
    EXPECT_EQ(TextOf("Rank5/NicknameTagText"), "#0000");

    // Only the pinned copy of the player's row is highlighted, and their own row offers no visit.
    EXPECT_FALSE(Shows("Rank3/MyEntryHighlight"));
    EXPECT_TRUE(Shows("MyEntryCell"));
    EXPECT_TRUE(Shows("MyEntryCell/MyEntryHighlight"));
    EXPECT_EQ(window->MyEntryCell()->Rank(), 3);
    Click("Rank3/CellButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownRank);
    Click("Rank1/CellButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TooltipBubble);
}

TEST_F(TownRankTest, APlayerOutsideTheTopIsPinnedWithTheirOwnScoreAndTheLastBand) {
    Save().Profile().SetNickname("Ann");
    Show(Players(100), 250);
    ASSERT_TRUE(Shows("MyEntryCell"));
    EXPECT_EQ(TextOf("MyEntryCell/RankText"), "250");
    EXPECT_EQ(TextOf("MyEntryCell/NicknameRoot"), "Ann");
    // Beyond the hundredth, the band of everyone who entered.
    EXPECT_EQ(Get<Image>("MyEntryCell/RewardTierImage")->Sprite(),
              Sprite::Load("Art/Sprite/UI/TownRank/spr_ui_icon_rank_reward_4"));
    EXPECT_EQ(Get<Image>("Rank5/RewardTierImage")->Sprite(),
              Sprite::Load("Art/Sprite/UI/TownRank/spr_ui_icon_rank_reward_2"));
}

TEST_F(TownRankTest, NoRankOfTheirOwnHidesThePinnedRowButShowsTheList) {
    const auto window = Show(Players(3), -1);
    EXPECT_FALSE(Shows("MyEntryCell"));
    EXPECT_EQ(window->SpawnedCount(), 3);
}

TEST_F(TownRankTest, RowsComeInBatchesNearTheEndAndFarRowsSwitchOffWithoutMovingOrLayingOutTheList) {
    const auto window = Show(Players(100));
    EXPECT_EQ(window->SpawnedCount(), TownRankWindow::InitialWindow);

    // At the top, the rows far below have their content off; the list keeps its length.
    const auto& cells = window->SpawnedCells();
    EXPECT_TRUE(cells.front()->IsContentActive());
    EXPECT_FALSE(cells.back()->IsContentActive());
    EXPECT_TRUE(Draws("Rank1/ProfileCell"));
    EXPECT_FALSE(Draws("Rank21"));
    const float height = window->Scroll()->Content()->Height();

    int expected = TownRankWindow::InitialWindow;
    while (expected < 100) {
        window->Scroll()->SetVerticalNormalizedPosition(0);
        Tick();
        Tick();
        expected = std::min(100, expected + TownRankWindow::EdgeSpawnBatch);
        ASSERT_EQ(window->SpawnedCount(), expected);
    }
    // The last batch came in below the view; reaching it switches it on.
    window->Scroll()->SetVerticalNormalizedPosition(0);
    Tick();
    Tick();
    EXPECT_TRUE(window->SpawnedCells().back()->IsContentActive());
    EXPECT_FALSE(window->SpawnedCells().front()->IsContentActive());

    // Switching rows off keeps the cells, so going back up changes no length, and lays nothing out again.
    const float fullHeight = window->Scroll()->Content()->Height();
    EXPECT_GT(fullHeight, height);
    const std::uint64_t layouts = LayoutStats::SolvedCount();
    window->Scroll()->SetVerticalNormalizedPosition(1);
    Tick();
    Tick();
    EXPECT_EQ(window->Scroll()->Content()->Height(), fullHeight);
    EXPECT_EQ(window->SpawnedCount(), 100);
    EXPECT_TRUE(window->SpawnedCells().front()->IsContentActive());
    EXPECT_TRUE(Draws("Rank1/ProfileCell"));
    EXPECT_FALSE(Draws("Rank100"));
    EXPECT_EQ(LayoutStats::SolvedCount(), layouts);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class TownVisitTest : public WindowTest {
protected:
    TownVisitTest() {
        AddWindow(WindowIds::Main);
        AllowEmptyScreenRepair();
    }
};

TEST_F(TownVisitTest, AVisitThatBreaksOffAfterTheStackIsClearedTakesThePlayerHome) {
    // With no town loaded to swap out, the visit fails once the stack is already cleared.
    Open(WindowIds::Main);
    Open(WindowIds::TownRank);
    const Task<> visit = TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{});
    // The failure itself is passed on to whoever waits for the visit.
    EXPECT_ANY_THROW(Await(visit));
    Settle();
    EXPECT_TRUE(TestLog::TakeError("렌더 소스 예약을 폐기했습니다"));

    // The way home loads the player's own town, which takes no visit source.
    EXPECT_FALSE(TownRenderContext::HasPending());
    EXPECT_TRUE(TownRenderContext::IsInteractiveContext());
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TownRank));
    const auto loading = UI().GetWindow(WindowIds::Loading);
    EXPECT_TRUE(!loading || !loading->IsVisible());
}

TEST_F(TownVisitTest, AVisitAskedForWhileAnotherIsOnItsWayStartsNothingAndSaysSo) {
    // Two rows' visits tapped one after the other, before the first town has come.
    Open(WindowIds::Main);
    const Task<> first = TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{});
    const Task<> second = TownRankWindow::VisitTownAsync({.Uid = "other", .Nickname = "Other"}, VisitDataDto{});
    EXPECT_NO_THROW(Await(second));
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/TownRank/VisitUnderWay"));
    EXPECT_ANY_THROW(Await(first));
    Settle();
    EXPECT_TRUE(TestLog::TakeError("렌더 소스 예약을 폐기했습니다"));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
}

TEST_F(TownVisitTest, AVisitThatTheGameStartingOverOvertookBarsNoVisitOfTheNextStart) {
    Open(WindowIds::Main);
    const Task<> overtaken = TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{});
    // As the game's start-over does.
    TownRankWindow::ResetVisitsForRestart();
    UI().ResetForRestart();
    // Left where it was, it swaps no town in the new start and takes nobody anywhere.
    EXPECT_THROW(Await(overtaken), CancelledError);
    EXPECT_FALSE(TownRenderContext::HasPending());

    // The next start's visit goes all the way to the host's window; the scene here is no town to take the host's.
    Open(WindowIds::Main);
    Open(WindowIds::TownRank);
    Await(TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{}));
    EXPECT_TRUE(TestLog::TakeError("렌더 소스 예약을 폐기했습니다"));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownVisit);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TownRank));
}

/// The town's gate, with a cat on its way through it, in or out, until it is let through.
struct BusyGate final : Shared, ICatAcquisitionFlow {
    Task<bool> BeginResultAdoptionSequenceAsync(CatSaveRecord, JoinStep) override { co_return false; }
    Task<bool> BeginRescueArrivalSequenceAsync(std::string) override { co_return false; }
    bool IsAcquisitionSequenceActive() const override { return false; }
    bool IsActionRunning() const override { return IsCatWalking || Holds > 0; }
    ScopeGuard HoldGate() override {
        ++Holds;
        return ScopeGuard([this] { --Holds; });
    }

    bool IsCatWalking = true;
    int Holds = 0;
};

// The visit swaps the town out from under a cat walking through its gate, which would break off a new cat's walk-in
// once her ad had been watched: it starts nothing and says why, and goes once the cat is through.
TEST_F(TownVisitTest, AVisitAskedForWhileACatWalksThroughTheGateWaitsUntilItIsThrough) {
    BusyGate gate;
    SceneServices::Register<ICatAcquisitionFlow>(&gate);
    const ScopeGuard unregister([&gate] { SceneServices::Unregister<ICatAcquisitionFlow>(&gate); });
    Open(WindowIds::Main);
    Open(WindowIds::TownRank);
    EXPECT_NO_THROW(Await(TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{})));
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/TownRank/VisitCatAtGate"));
    EXPECT_FALSE(TownRenderContext::HasPending());
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Loading));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownRank);

    // Under way, it clears the stack; with no town loaded here to swap out, it then breaks off and takes the player
    // home.
    gate.IsCatWalking = false;
    const Task<> visit = TownRankWindow::VisitTownAsync({.Uid = "host", .Nickname = "Host"}, VisitDataDto{});
    // From its check on the gate is the visit's: a cat asked in now, whose walk-in the town's unload would break off,
    // is refused, as one is while another walks through, and is asked in again at home.
    EXPECT_EQ(gate.Holds, 1);
    EXPECT_TRUE(gate.IsActionRunning());
    EXPECT_ANY_THROW(Await(visit));
    Settle();
    EXPECT_TRUE(TestLog::TakeError("렌더 소스 예약을 폐기했습니다"));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TownRank));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_EQ(gate.Holds, 0) << "home again, the gate is the town's";
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

class SeasonResultTest : public TownRankTest {
protected:
    Handle<TownRankCompleteWindow> ShowResult(bool isClaimable, std::vector<GameItem> rewards) {
        const auto window = Open<TownRankCompleteWindow>(WindowIds::TownRankComplete);
        auto entries = Players(10);
        entries[6].Uid = MyUid;
        window->SetContext("W1", entries, 7, isClaimable, std::move(rewards));
        Settle();
        return window;
    }

    TownRankSeasonSaveRecord& Season() { return *Save().TownRank().GetOrCreateTownRankSeason("W1"); }
};

TEST_F(SeasonResultTest, TheClaimGrantsTheRewardOnceHoweverFastItIsTapped) {
    Season().Participation = RankParticipationState::Entered;
    const int gems = Save().Gem();
    ShowResult(true, {{GameItemType::Gem, 10}});
    EXPECT_EQ(TextOf("RankRow/RankText"), "#7");
    EXPECT_EQ(TextOf("ResultScoreText"), "9,930");
    EXPECT_TRUE(Shows("ClaimButton"));
    EXPECT_FALSE(Shows("TownRankCompleteWindow/CloseButton"));

    Tap("ClaimButton");
    Tap("ClaimButton");
    Settle();
    EXPECT_EQ(Save().Gem(), gems + 10);
    EXPECT_EQ(Season().RewardState, RankRewardState::Claimed);
    EXPECT_EQ(Season().ClaimedRank, 7);
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::TownRankComplete);
}

/// Where the result waits on the cloud when the game quits: for the week's rows, for the player's own rank (a closed
/// week that she entered, whose rows do not list her), or for the count of players (the rows list her).
QM_ENUM(ResultAwait, Rows, Rank, Players);

class QuitWhileTheCloudAnswersTest : public SeasonResultTest, public testing::WithParamInterface<ResultAwait> {
protected:
    QuitWhileTheCloudAnswersTest() {
        Save().TownRank().GetOrCreateTownRankSeason(Week)->Participation = RankParticipationState::Entered;
        if (GetParam() != ResultAwait::Rank)
            Server().Set(CloudPaths::RankEntries(MyUid) / Week, Json::Object({{"seasonId", Week}, {"score", 500}}));
        RemoteSaveManager::Instance()->ConfigureIdentity(
            {.IsSignedInProvider = [] { return true; }, .UserIdProvider = [uid = MyUid] { return uid; }});
        CloudLink::Current().Intercept = [this](const CloudCall&) {
            ++Calls;
            return CloudFault::None;
        };
    }
    ~QuitWhileTheCloudAnswersTest() override { CloudLink::Current().Intercept = nullptr; }

    const std::string Week = "2026-W23";
    int Calls = 0;
};

TEST_P(QuitWhileTheCloudAnswersTest, OpensNothingAndAsksTheCloudNothingMore) {
    ASSERT_TRUE(Await(RemoteSaveManager::Instance()->InitializeAsync()));
    // Nothing quits: the result opens. Each await asks the cloud once: the rows, her rank where they do not list her,
    // and the count of players.
    Calls = 0;
    ASSERT_TRUE(Await(TownRankCompleteWindow::TryOpenAsync(Week)));
    ASSERT_EQ(Calls, GetParam() == ResultAwait::Rank ? 3 : 2);
    Settle();

    // The game quits once the call of that await is made: its answer comes on a later frame.
    const int asked = GetParam() == ResultAwait::Rows ? 1 : 2;
    Calls = 0;
    const auto opening = TownRankCompleteWindow::TryOpenAsync(Week);
    ASSERT_TRUE(RunUntil([&] { return Calls == asked; }, 5));
    ASSERT_FALSE(opening.IsDone());
    UI().Object().DestroyNow();
    EXPECT_FALSE(Await(opening));
    EXPECT_EQ(Calls, asked);
}

INSTANTIATE_TEST_SUITE_P(EachAwait, QuitWhileTheCloudAnswersTest, testing::ValuesIn(EnumValues<ResultAwait>()),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

TEST_F(SeasonResultTest, AWeekThePlayerSkippedSaysSoAndOffersNothing) {
    ShowResult(false, {});
    EXPECT_TRUE(Shows("NotParticipatedText"));
    EXPECT_FALSE(Shows("ResultGroup"));
    EXPECT_FALSE(Shows("ClaimButton"));
    EXPECT_TRUE(Shows("TownRankCompleteWindow/CloseButton"));
}

}  // namespace
}  // namespace qm
