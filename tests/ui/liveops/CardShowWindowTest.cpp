#include <gmock/gmock.h>

#include "data/savedata/events/CardShowProgress.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "events/cardshow/CardShowEventLogic.h"
#include "events/cardshow/windows/CardShowBoard.h"
#include "events/cardshow/windows/CardShowCardCell.h"
#include "events/cardshow/windows/LiveOpsEventWindow_4.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/windows/LiveOpsEventCells.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/text/TextUtils.h"
#include "support/WindowTest.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

/// The Card Show of 10 June 2026 with its slot open and the window shown over the main screen.
class CardShowWindow : public WindowTest {
protected:
    explicit CardShowWindow(TableTexts tables = {}) : WindowTest(WithSlotOpen(std::move(tables))) {
        Clock::SetUtcNow(*DateTime::TryParseUtc("2026-06-10T12:00:00Z"));
        AddWindow(WindowIds::Main);
        Open(WindowIds::Main);
    }

    void OpenShow(int wands) {
        Frame.AddToken(Rules.EventIndex, wands);
        Window = Open<LiveOpsEventWindow_4>(WindowIds::LiveOpsEvent4);
        ASSERT_TRUE(Window && Window->Board());
        ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy(); }));
    }
    CardShowBoard& Board() const { return *Window->Board(); }
    std::shared_ptr<CardShowProgress> Progress() const {
        return Frame.FindProgress<CardShowProgress>(Rules.EventIndex);
    }
    /// Turns face-down cards, first to last, until `done` holds after a turn.
    void TurnUntil(const std::function<bool()>& done) {
        for (int card = 0; card < std::ssize(Rules.GetCardStates()) && !done(); ++card) {
            if (Rules.CanFlipCard(card)) Rules.FlipCard(card);
        }
    }
    /// The face-down card that hides an ace, or else one that hides none.
    int FaceDownCard(bool isAce) const {
        for (int card = 0; card < Progress()->CardCount(); ++card) {
            if (Progress()->GetCardState(card) == CardShowCardState::Unrevealed &&
                Progress()->GetIsTargetCard(card) == isAce)
                return card;
        }
        return -1;
    }
    static SpriteRef CardBack() { return Sprite::Load("Art/Sprite/LiveOpsEvent/4_CardShow/spr_card_back"); }
    bool IsLayoutOn() const { return Board().CellRoot()->GetComponent<LayoutGroup>()->IsEnabled(); }

    /// As a finger would: through the card's button, the board and the window.
    void TapCard(int card) const { Board().Cells()[card]->Object().GetComponentInChildren<Button>()->OnClick.Raise(); }
    bool IsAcquiredShown(int stage) const {
        return Window->RewardCells()[stage - 1]->Object().Find("AcquiredObject")->IsActiveSelf();
    }

    LiveOpsEventLogic& Frame = GameLogic::LiveOpsEvent();
    CardShowEventLogic& Rules = GameLogic::CardShow();
    Handle<LiveOpsEventWindow_4> Window;

private:
    static TableTexts WithSlotOpen(TableTexts tables) {
        tables.emplace("data_feature_unlock",
                       "UnlockFeature,ConditionType,ConditionValue\nLiveOpsEventSlot1,Always,0\nSeasonPass,Always,0\n");
        return tables;
    }
};

/// Stage 1 takes three aces from tables of two, so the last of them leaves its table with an ace for stage 2.
class CardShowCarriedTable : public CardShowWindow {
protected:
    CardShowCarriedTable()
        : CardShowWindow({{"data_liveops_cardshow_stage",
                           "Stage,CardCount,BoardTargetCount,StageTargetCount\n1,6,2,3\n2,9,3,6\n"}}) {}
};

TEST_F(CardShowWindow, DealsTheNextStagesLargerTableAtTheShufflesResetPoint) {
    OpenShow(100);
    ASSERT_EQ(Board().Cells().size(), 6u);
    bool wasReset = false;
    const Subscription watch = Board().OnShuffleReset.Watch([&] { wasReset = true; });

    // Stage 1 is cleared by the last ace of its only table, so the shuffle deals stage 2's nine cards.
    TurnUntil([&] { return Rules.GetCurrentStage() == 2; });
    ASSERT_EQ(Rules.GetCardStates().size(), 9u);
    EXPECT_EQ(Board().Cells().size(), 6u) << "the old cells stay until the cards are gathered";
    ASSERT_TRUE(RunUntil([&] { return wasReset; }));
    ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy(); }));

    // Nine cells, each at its own place in the grid, face down and clickable, with the layout back on.
    ASSERT_EQ(Board().Cells().size(), 9u);
    EXPECT_TRUE(IsLayoutOn());
    std::vector<Vec2> homes;
    for (const auto& cell : Board().Cells()) {
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Rect()->AnchoredPosition(), cell->HomeAnchoredPosition());
        EXPECT_EQ(cell->CardImage()->Sprite(), CardBack());
        homes.push_back(cell->HomeAnchoredPosition());
    }
    std::ranges::sort(homes, [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(std::ranges::adjacent_find(homes), homes.end());

    // And every one of them can be turned: the new table's last card too.
    TapCard(8);
    EXPECT_NE(Progress()->GetCardState(8), CardShowCardState::Unrevealed);
}

TEST_F(CardShowWindow, APrizeWhoseTableIsUsedUpPaysAtTheShufflesResetPoint) {
    OpenShow(100);
    bool wasReset = false;
    const Subscription watch = Board().OnShuffleReset.Watch([&] {
        wasReset = true;
        EXPECT_FALSE(IsAcquiredShown(1));
    });
    TurnUntil([&] { return Rules.GetCurrentStage() == 2; });
    ASSERT_TRUE(RunUntil([&] { return wasReset; }));
    // The prize's effect starts at the reset point; the stage's tick follows it 1.2 s later.
    RunFor(1.0f);
    EXPECT_FALSE(IsAcquiredShown(1));
    RunFor(0.3f);
    EXPECT_TRUE(IsAcquiredShown(1));
}

TEST_F(CardShowCarriedTable, APrizeOnATableThatStaysPaysAfterTheReveal) {
    OpenShow(100);
    bool wasReset = false;
    const Subscription watch = Board().OnShuffleReset.Watch([&] { wasReset = true; });
    Rules.FlipCard(0);
    ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy(); }));
    // The first table's two aces, then one of the second's: three clear the stage with an ace left to find.
    while (Rules.GetCurrentStage() == 1) {
        ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy(); }));
        wasReset = false;
        TapCard(FaceDownCard(true));
    }
    // The golden reveal lasts about 0.8 s, and the tick comes 1.2 s after the prize's effect.
    RunFor(1.7f);
    EXPECT_FALSE(IsAcquiredShown(1));
    RunFor(0.6f);
    EXPECT_TRUE(IsAcquiredShown(1));
    EXPECT_FALSE(wasReset);
    EXPECT_EQ(Board().Cells().size(), 6u);
    EXPECT_GE(FaceDownCard(true), 0);
}

// A prize lands on the counter with its coins: until the first of them arrives the counter shows what it showed.
TEST_F(CardShowWindow, TheCoinCounterCountsAStagesPrizeAsItsCoinsLand) {
    OpenShow(100);
    const auto shown = [] { return TextOf("PrizeCounters/CoinCounter/Currency (Coin)/AmountText"); };
    const std::string before = shown();
    const auto coins = [] { return GameItemLogic::TryGetOwnedAmount(Save(), GameItemType::Coin).value_or(0); };
    const int owned = coins();
    TurnUntil([&] { return Rules.GetCurrentStage() == 2; });
    ASSERT_GT(coins(), owned);
    // The table is used up: the shuffle gathers the cards, then the coins fly from the stage's cell.
    bool flying = false;
    ASSERT_TRUE(RunUntil([&] {
        flying = flying || CollectEffectManager::Instance()->IsPlaying();
        EXPECT_TRUE(flying || shown() == before) << "counted before its coins set off";
        return shown() != before;
    }));
    EXPECT_TRUE(flying);
    EXPECT_EQ(shown(), TextUtils::FormatNumber(coins()));
}

TEST_F(CardShowWindow, HoldsTapsFromTheLastAcesRevealToTheEndOfTheShuffle) {
    OpenShow(100);
    // The first turn deals the first table; of its two aces, the first holds nothing, and neither does a miss.
    Rules.FlipCard(0);
    EXPECT_FALSE(Board().IsBusy());
    while (Rules.GetRemainingBoardTargetCount() > 1) {
        Rules.FlipCard(FaceDownCard(true));
        EXPECT_FALSE(Board().IsBusy());
    }
    if (FaceDownCard(false) >= 0) Rules.FlipCard(FaceDownCard(false));
    EXPECT_FALSE(Board().IsBusy());

    Rules.FlipCard(FaceDownCard(true));
    EXPECT_TRUE(Board().IsBusy());
    const int wandsBefore = Frame.GetTokenAmount(Rules.EventIndex);
    bool sawLayoutOff = false;
    bool heldThroughout = true;
    const Task<> shuffle = Board().AnimationTail();
    while (!shuffle.IsDone()) {
        heldThroughout &= Board().IsBusy();
        sawLayoutOff |= !IsLayoutOn();
        // A tap on any card meanwhile spends nothing.
        TapCard(0);
        Tick();
    }
    EXPECT_TRUE(heldThroughout);
    EXPECT_TRUE(sawLayoutOff);
    EXPECT_TRUE(IsLayoutOn());
    EXPECT_EQ(Frame.GetTokenAmount(Rules.EventIndex), wandsBefore);
    EXPECT_FALSE(Board().IsBusy());
    EXPECT_EQ(Board().BusyCount(), 0);
}

TEST_F(CardShowWindow, ASequenceFromBeforeAClearNeverReleasesALaterHold) {
    OpenShow(100);
    Board().PlayShuffle();
    RunFor(0.3f);
    ASSERT_TRUE(Board().IsBusy());
    Board().Clear();
    EXPECT_EQ(Board().BusyCount(), 0);
    EXPECT_TRUE(IsLayoutOn());

    // The old shuffle runs on and ends first; the new one must hold the table until its own end.
    Board().PlayShuffle();
    const Task<> later = Board().AnimationTail();
    bool heldThroughout = true;
    while (!later.IsDone()) {
        heldThroughout &= Board().BusyCount() == 1;
        Tick();
    }
    EXPECT_TRUE(heldThroughout);
    RunFor(1);
    EXPECT_EQ(Board().BusyCount(), 0);
    EXPECT_TRUE(IsLayoutOn());
}

TEST_F(CardShowWindow, TheQueuesTailCanBeAwaitedAgainAndAFailedStepDoesNotStopIt) {
    OpenShow(100);
    bool ran = false;
    Board().RunAfterAnimations([] { throw std::runtime_error("a step that fails"); });
    Board().RunAfterAnimations([&] { ran = true; });
    const Task<> tail = Board().AnimationTail();
    ASSERT_TRUE(RunUntil([&] { return tail.IsDone(); }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(tail.IsFailed());
    EXPECT_TRUE(tail.IsDone()) << "a finished tail stays finished for every later waiter";
}

TEST_F(CardShowWindow, ReopeningAFinishedShowShowsEveryBackAndTheBunnysFinish) {
    OpenShow(400);
    while (!Rules.IsEventCompleted()) {
        TurnUntil([&] { return Board().IsBusy() || Rules.IsEventCompleted(); });
        ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy(); }));
    }
    ASSERT_TRUE(RunUntil([&] { return !Board().IsBusy() && Board().AnimationTail().IsDone(); }));
    EXPECT_TRUE(Named("CompleteTxt")->IsActive());
    EXPECT_FALSE(Named("CurrentRewardArrow")->IsActive());
    Window->ClosePopAsync().Forget();
    Settle();

    OpenShow(0);
    EXPECT_EQ(Board().Cells().size(), Rules.GetCardStates().size());
    for (const auto& cell : Board().Cells()) {
        EXPECT_EQ(cell->CardImage()->Sprite(), CardBack());
        EXPECT_FALSE(cell->Object().GetComponentInChildren<Button>()->IsInteractable());
    }
    const auto track = Window->BunnyHat()->State()->Current(0);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->AnimationName(), "behavior@finish_1shot");
    EXPECT_TRUE(Named("CompleteTxt")->IsActive());
}

// The wand count used to sit small in the header, far above the cards, so that its shake and red flash for a turn
// without a wand went unseen.
TEST_F(CardShowWindow, AsksForAWandByALargeCountOnTheTablesEdge) {
    OpenShow(0);
    const auto wands = Get<Label>("TokenAmountText");
    const Rect count = wands->Rect().ScreenBounds();
    const Rect table = Get<UIRect>("TableFelt")->ScreenBounds();
    EXPECT_GE(wands->FontSize(), 1.4f * Get<Label>("RemainingTargetText")->FontSize());
    EXPECT_TRUE(table.Min.x <= count.Min.x && count.Max.x <= table.Max.x) << "over the table";
    EXPECT_LT(std::abs(count.Center().y - table.Max.y), count.Height()) << "on its top edge";

    const Color rest = wands->Color();
    TapCard(0);
    EXPECT_TRUE(RunUntil([&] { return wands->Color().R > rest.R && wands->Color().G < rest.G; }, 0.3f))
        << "it flashes red";
    RunFor(1);
    EXPECT_EQ(wands->Color(), rest);
    EXPECT_EQ(Progress()->GetCardState(0), CardShowCardState::Unrevealed);
}

/// One card, alone on a canvas.
class CardShowCard : public CanvasTest {
protected:
    CardShowCard() {
        Show(R"(<CardShowCardCell name="Card" size="150 200" cardImage="CardImage" shineSweepBand="Band">
                  <Image name="CardImage" size="80 200"/><Object name="Band" size="40 300"/>
                </CardShowCardCell>)");
        Card = Get<CardShowCardCell>("Card");
    }
    Handle<CardShowCardCell> Card;
};

TEST_F(CardShowCard, AReplacedMoveReleasesItsCallerAtOnce) {
    const Task<> first = Card->MoveToAsync({200, 0}, 1, 0, Easing::Linear);
    RunFor(0.2f);
    ASSERT_FALSE(first.IsDone());
    const Task<> second = Card->MoveToAsync({-200, 0}, 0.3f, 0, Easing::Linear);
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    ASSERT_TRUE(RunUntil([&] { return second.IsDone(); }));
    EXPECT_EQ(Card->Rect()->AnchoredPosition(), Vec2(-200, 0));
}

TEST_F(CardShowCard, TurnsAboutItsUprightAxisAndSwapsTheFaceEdgeOn) {
    const SpriteRef ace = Sprite::Load("Art/Sprite/LiveOpsEvent/4_CardShow/spr_card_gold_ace");
    const Task<> turn = Card->PlayFlipAsync(ace, Colors::White, true, 0.25f, 1);
    EXPECT_TRUE(Card->IsFlipping());
    RunFor(0.1f);
    const float angle = Card->Object().LocalRotation().y;
    EXPECT_GT(angle, 10);
    EXPECT_EQ(Card->Object().LocalRotation().z, 0);
    // Drawn as a squash: the card is narrower on screen, not turned in its plane.
    EXPECT_LT(Card->Rect()->WorldBounds().Width(), Card->Rect()->Width() * Card->Object().WorldScale().x * 0.99f);
    EXPECT_NE(Card->CardImage()->Sprite(), ace);
    ASSERT_TRUE(RunUntil([&] { return turn.IsDone(); }));
    EXPECT_EQ(Card->CardImage()->Sprite(), ace);
    EXPECT_EQ(Card->Object().LocalRotation(), Vec3(0));
    EXPECT_EQ(Card->Object().LocalScale(), Vec3(1)) << "a turn to scale 1 plays no scale tween";
    EXPECT_FALSE(Card->IsFlipping());
}

TEST_F(CardShowCard, SweepsTheShineOneAndAHalfWidthsEachWay) {
    for (const auto [width, extent] : {std::pair{80.f, 180.f}, {300.f, 450.f}}) {
        UIRect::Of(Card->CardImage()->Object())->SetSize({width, 200});
        EXPECT_EQ(Card->ShineSweepExtent(), extent) << width;
    }
}

}  // namespace
}  // namespace qm
