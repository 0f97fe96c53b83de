/*
 * Tests the end of a level: which cat a cleared level offers, how the result card shows it and
 * takes taps, and what the clear pays in coins and event tokens. One group runs the whole flow: a
 * candidate is resolved, handed to the result flow, and the pending task yields its outcome once a
 * button is tapped. A second group opens the result window alone and sets its state directly to
 * check layout, skins and progress. The last group calls the reward functions on the save with no
 * window of its own. The save is what ties the steps together, so the order in which a test
 * changes it matters.
 */
#include "ui/windows/result/ResultFlow.h"

#include <optional>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/text/Markup.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "logic/GameLogic.h"
#include "support/WindowTest.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/UICatSpine.h"
#include "ui/windows/result/LevelClearRewards.h"
#include "ui/windows/result/ResultWindow.h"

namespace qm {
namespace {

class LevelResult : public WindowTest {
protected:
    // The flow closes the core play window as well as showing the result, so one has to be open
    // first. Tests that expect an empty stack at the end count on this window being gone too.
    LevelResult() {
        AddWindow(WindowIds::PlayArrowCore);
        Open(WindowIds::PlayArrowCore);
    }

    // Resolves the cat before the flow starts and keeps it in Offer, so that a test can compare it
    // with what was granted. The returned task is normally still pending after the one second run:
    // the caller taps a button, then awaits it.
    Task<ResultWindowOutcome> Show(int level) {
        Offer = ResultAdoption::ResolveCandidate(level, "level");
        const auto outcome = ResultFlow::ShowResultWindowAndCloseCoreplayAsync({level, 5, 1000, Offer});
        RunFor(1);
        return outcome;
    }
    // Puts a cat with id 1003 on the bus's missing list, which makes a later ResolveCandidate
    // return a rescue. Call it before Show, or the offer is already chosen.
    static void LoseCat(std::string name) {
        const auto cat = std::make_shared<CatSaveRecord>(1003);
        cat->CatName = std::move(name);
        Save().CatBus().MissingCats().push_back(std::make_shared<MissingCatSaveRecord>(1, 0, cat));
    }

    // Empty until Show fills it; tests that call the flow or the window directly leave it so.
    ResultAdoption::Candidate Offer;
};

// The card's fade-in is its quarter second: its buttons look ready as it ends, counted from the first frame that drew
// the card, and the first tap then acts; every tap before that finds them not ready and does nothing.
TEST_F(LevelResult, TheCardLooksReadyAsItsFadeInEndsAndTakesATapAtOnce) {
    // Calls the flow directly, since Show would run for a second and skip past the fade-in
    // measured here.
    const auto outcome = ResultFlow::ShowResultWindowAndCloseCoreplayAsync({4, 5, 1000, {}});
    ASSERT_TRUE(RunUntil([] { return Named("NoThanksButton") && Named("NoThanksButton")->IsActive(); }));
    const Handle<Button> button = Get<Button>("NoThanksButton");
    const auto isDrawn = [&] { return PressRule::StandSince(button->Object()) <= Time::UnscaledNow(); };
    ASSERT_TRUE(RunUntil(isDrawn));
    const double drawnAt = PressRule::StandSince(button->Object());
    // The one second limit keeps a button that never turns Normal from hanging the test; the time
    // check below then fails instead.
    while (button->Look() != ControlLook::Normal && Time::UnscaledNow() < drawnAt + 1) {
        EXPECT_NE(button->Look(), ControlLook::Held);
        Tick();
    }
    // Time moves in whole frames, so the measured span can miss the exact length by a frame or
    // two.
    EXPECT_NEAR(Time::UnscaledNow() - drawnAt, PressRule::StandSeconds, 2.5 * FrameTime);
    // No Tick stands between the loop and this tap, so it falls at the first moment the button
    // looks Normal.
    TapNow(CenterOf("NoThanksButton"));
    RunFor(1);
    // Checked before the Await, so an ignored tap is reported here with its reason.
    ASSERT_TRUE(outcome.IsDone()) << "a tap on a button drawn ready acts";
    EXPECT_EQ(Await(outcome).HeartAmount, 5);
}

TEST_F(LevelResult, ASessionKeepsItsCatAndALostCatComesFirst) {
    using ResultAdoption::ResolveCandidate;
    EXPECT_EQ(ResolveCandidate(1, "a").Cat->CatId, 1000);
    EXPECT_FALSE(ResolveCandidate(4, "a").Cat);
    const auto first = ResolveCandidate(5, "a");
    EXPECT_TRUE(first.IsNew);
    // Marks the offered cat as adopted once. The session key "a" still returns the same cat, but
    // IsNew is worked out again and turns false.
    Save().CatsDomain().SetAdoptCatAtLeastOnce({first.Cat->CatId});
    EXPECT_EQ(ResolveCandidate(5, "a").Cat, first.Cat);
    EXPECT_FALSE(ResolveCandidate(5, "a").IsNew);
    // Dropping the key makes the next call choose afresh, and the cat now marked as adopted does
    // not come again.
    ResultAdoption::ClearResultAdoptionCandidate("a");
    EXPECT_NE(ResolveCandidate(5, "a").Cat, first.Cat);
    // Session "a" already holds a cat from the call above, yet the lost one replaces it.
    LoseCat("Pebble");
    EXPECT_TRUE(ResolveCandidate(5, "a").IsRescue);
}

TEST_F(LevelResult, AStarterAwayOnTheBusIsNotGrantedAgain) {
    // The town lost its progress while Ash rode the bus, or after she was lost on a trip.
    const auto ash = std::make_shared<CatSaveRecord>(1000);
    ash->CatInstanceId = "ash";
    // Has to run before the slots are read, because at(0) needs a slot to be there.
    Save().InitializeRuntimeState();
    const auto& slot = Save().CatBus().Slots().at(0);
    slot->Passengers.push_back(std::make_shared<CatBusPassengerSaveRecord>(0, ash, true));
    // Departure at 1 and arrival at 2 let the claim below, made at time 2, succeed at the earliest
    // moment.
    slot->DepartedAtEpochSeconds = 1;
    slot->ArrivesAtEpochSeconds = 2;
    // Level 1 would otherwise offer cat 1000, the very id that is riding the bus.
    const auto outcome = Show(1);
    EXPECT_FALSE(Offer.Cat);
    Click("NoThanksButton");
    EXPECT_FALSE(Await(outcome).DidAdoptCat);
    EXPECT_TRUE(Save().PendingRewards().empty());

    // Back from the trip, she is the one Ash of the town.
    ASSERT_EQ(GameLogic::CatBus().ClaimArrival(Save(), 0, 2).Returned.size(), 1u);
    const auto isAsh = [](const auto& cat) { return cat->CatId == 1000; };
    EXPECT_EQ(std::ranges::count_if(Save().Cats(), isAsh), 1);
    EXPECT_TRUE(Save().PendingRewards().empty());

    // Takes her out of the town first, so the missing list is the only place that still knows her.
    std::erase_if(Save().Cats(), isAsh);
    Save().CatBus().MissingCats().push_back(std::make_shared<MissingCatSaveRecord>(1, 0, ash));
    EXPECT_FALSE(ResultAdoption::ResolveCandidate(1, "a").Cat);
}

TEST_F(LevelResult, AFreeCatIsGrantedOnceBeforeTheWindowShows) {
    const auto outcome = Show(3);
    // The reward is already there before any tap. The same count after the tap shows that adopting
    // adds no second one.
    ASSERT_EQ(Save().PendingRewards().size(), 1u);
    Click("AdoptFreeButton");
    EXPECT_TRUE(Await(outcome).DidAdoptCat);
    ASSERT_EQ(Save().PendingRewards().size(), 1u);
    EXPECT_EQ(Save().PendingRewards()[0]->CatInstanceId, Offer.Cat->CatInstanceId);
    EXPECT_TRUE(UI().Stack().empty());
}

TEST_F(LevelResult, TooFewGemsLeaveTheOfferOpenAndADeclinedCatWaitsInTown) {
    Save().Currency().SetFreeGem(5);
    const auto outcome = Show(7);
    Click("AdoptGuaranteedGemButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    // Closes only the confirm window; the result card beneath still takes the tap on LeaveButton.
    Await(UI().Pop());
    Settle();
    Click("LeaveButton");
    EXPECT_FALSE(Await(outcome).DidAdoptCat);
    EXPECT_EQ(Save().Gem(), 5);
    // Passing false records the offer as not adopted, and that is what leaves the cat's id in the
    // pending session.
    ResultAdoption::UpdatePendingCatAdoptSession(Offer, false);
    EXPECT_EQ(PendingCatAdoptSession::CatId(), Offer.Cat->CatId);
}

TEST_F(LevelResult, ACatThatCannotComeCostsNoGems) {
    Save().Currency().SetFreeGem(6);
    LoseCat("Pebble");
    const auto outcome = Show(7);
    // The offer was resolved while the cat was missing. Emptying the list with the card open
    // leaves nothing to bring back, so the adoption fails and the 6 gems must stay.
    Save().CatBus().MissingCats().clear();
    Click("AdoptGuaranteedGemButton");
    EXPECT_FALSE(Await(outcome).DidAdoptCat);
    EXPECT_EQ(Save().Gem(), 6);
    EXPECT_TRUE(TestLog::TakeError("[CatBus"));
}

TEST_F(LevelResult, ACatsNameIsNotMarkup) {
    // The unclosed tag would change the message's style if the name were inserted raw.
    LoseCat("<b>Pebble");
    const auto outcome = Show(7);
    EXPECT_THAT(TextOf("MessageText"), testing::HasSubstr(Markup::Escape("<b>Pebble")));
    Click("LeaveButton");
    Await(outcome);
}

TEST_F(LevelResult, AWindowThatCannotBeSetUpLeavesNothingOnTheScreenAndStillPays) {
    // Opened and popped once so that a window object exists to be damaged; the flow then meets it
    // without its coin label and setup fails.
    const auto window = Open<ResultWindow>(WindowIds::Result);
    Await(UI().Pop(false));
    window->Object().Find("CoinCountText")->Destroy();
    Tick();
    EXPECT_EQ(Await(Show(2)).HeartAmount, 5);
    EXPECT_TRUE(UI().Stack().empty());
    EXPECT_FALSE(UI().IsInputBlocked());
    EXPECT_TRUE(TestLog::TakeError("[SoftLockGuard] ShowResultWindow"));
}

TEST_F(LevelResult, TheBarRunsFromOneOfferToTheNext) {
    const auto window = Open<ResultWindow>(WindowIds::Result);
    // Past the largest level no offer comes, and the bar ends there.
    for (const auto& [level, points, value] :
         {std::tuple{9, "8*9*10", 0.5f}, {11, "11*12131415", 0.f}, {2147483647, "2147483646*2147483647*", 1.f}}) {
        // Level 9 lies between offers at 8 and 10, so the bar stands at (9 - 8) / (10 - 8) = 0.5.
        // Level 11 is itself the start of the stretch to 15, hence 0. At the largest int the
        // stretch ends at that level, and the bar is full without counting past it.
        window->SetNextInviteCatProgress(level);
        RunFor(0.6f);
        std::string shown;
        for (const auto& label : Named("NextInviteCatPointGroup")->GetComponentsInChildren<Label>()) {
            shown += label->Text();
            // A star after a number means its point is lit: "8*9*10" has 8 and 9 lit and 10 still
            // dark.
            if (label->Object().Parent()->Find("pfb_ui_glow_twinkle_particle")->IsActive()) shown += '*';
        }
        EXPECT_EQ(shown, points);
        EXPECT_FLOAT_EQ(Named("NextInviteCatSlider")->GetComponent<Slider>()->Value(), value);
    }
}

TEST_F(LevelResult, TheNextCatIsAShadowLikeTheTownsNewCatTag) {
    const auto window = Open<ResultWindow>(WindowIds::Result);
    window->SetNextInviteCatProgress(4);
    Tick();
    ASSERT_TRUE(Named("NextCatSpine")->IsActive());
    const Skeleton* cat = Get<UICatSpine>("NextCatSpine")->Graphic()->Skeleton();
    ASSERT_NE(cat, nullptr);
    const Skin* shadow = cat->Data().FindSkin("shape/silhouette");
    // An empty silhouette skin would let both loops below pass without comparing anything.
    ASSERT_TRUE(shadow && !(shadow->Attachments.empty() && shadow->Dyes.empty()));
    const Skin& shown = cat->Skin();
    for (const auto& [key, picture] : shadow->Attachments)
        EXPECT_TRUE(shown.Attachments.contains(key) && shown.Attachments.at(key) == picture);
    for (const auto& [slot, dye] : shadow->Dyes) EXPECT_TRUE(shown.Dyes.contains(slot) && shown.Dyes.at(slot) == dye);
}

TEST_F(LevelResult, TheActionWithoutAnAdKeepsItsPlaceOnEveryCardAndAnOfferStandsAboveIt) {
    const auto window = Open<ResultWindow>(WindowIds::Result);
    struct Card {
        bool IsAdopt, HasOffer;
        const char *Stay, *Offer;
    };
    // Filled by the first card; the later ones are measured against it.
    std::optional<float> place;
    for (const auto& [isAdopt, hasOffer, stay, offer] :
         {Card{false, false, "NoThanksButton", nullptr}, Card{false, true, "NoThanksButton", "DoubleHeartButton"},
          Card{true, false, "AdoptFreeButton", nullptr}, Card{true, true, "LeaveButton", "AdoptGuaranteedButton"}}) {
        window->SetDisplayMode(isAdopt);
        window->SetNormalResultButtonState(hasOffer, false);
        window->SetHardResultFreeButtonVisible(!hasOffer);
        window->SetHardResultBusinessModelButtonsVisible(hasOffer);
        // The token item comes and goes with the offer, so its effect on the layout is covered as
        // well.
        window->SetLiveOpsTokenItem(hasOffer, nullptr, 3);
        Tick();
        const float y = CenterOf(stay).y;
        if (!place) place = y;
        EXPECT_NEAR(y, *place, 1) << stay;
        if (offer) EXPECT_GT(CenterOf(offer).y, y + 100) << offer;
    }
}

TEST_F(LevelResult, NoThanksBeforeAnAdDeclinesInLinenAndContinueConfirmsInMint) {
    const auto window = Open<ResultWindow>(WindowIds::Result);
    // Returns to true at the end to show that the linen look comes back after mint.
    for (const bool adFollows : {true, false, true}) {
        window->SetNormalResultButtonState(true, adFollows);
        const std::string felt = adFollows ? "linen" : "mint";
        EXPECT_EQ(Get<Image>("NoThanksButton/Face")->Sprite(), Sprite::Load("UI/Felt/" + felt + "/Large")) << felt;
        EXPECT_EQ(Get<Image>("NoThanksButton/Lip")->Sprite(), Sprite::Load("UI/Felt/" + felt + "/Lip/Large")) << felt;
        EXPECT_EQ(Named("NoThanksAdStateObject")->IsActiveSelf(), adFollows);
    }
    // The tokens the ad would bring sit on its button, clear of the way to the next cat.
    window->SetNextInviteCatProgress(41);
    window->SetLiveOpsBubble(true, "x4");
    Tick();
    EXPECT_FALSE(BoundsOf("LiveOpsBubble").Overlaps(BoundsOf("NextInviteCatPointGroup")));
}

TEST_F(LevelResult, ARunningEventPaysMoreTokensAfterAnAd) {
    EXPECT_FALSE(LevelClearRewards::TryGetActiveLiveOpsEventWithLevelClearToken());
    Save().SetLevel(100000);
    for (const auto& [index, row] : GameDataContainer::LiveOpsEventsByIndex()) {
        LiveOpsEventLogic::DebugSetPeriodOverride(index, DebugPeriodOverride::ForceActive);
    }
    const LiveOpsEventData* event = LevelClearRewards::TryGetActiveLiveOpsEventWithLevelClearToken();
    ASSERT_TRUE(event);
    const struct {
        std::string_view Name;
        int Coins;
        bool IsBoosted, IsQuitAfterTheAd;
    } cards[] = {
        {"no thanks", 5, false, false},
        {"the ad, then the close", 25, true, false},
        // The start pays what the close would have.
        {"the ad, then a quit before the close", 25, true, true},
    };
    for (const auto& card : cards) {
        // Read anew for each card, because the payouts of earlier cards stay in the save.
        const int coins = Save().Coin(), tokens = GameLogic::LiveOpsEvent().GetTokenAmount(event->Index);
        LevelClearRewards::KeepUnpaidLevelClear(100000, 5, "");
        if (card.IsBoosted) LevelClearRewards::RaiseUnpaidLevelClear(100000, card.Coins);
        if (card.IsQuitAfterTheAd) {
            // What the frame wrote, read again by the next start.
            Tick();
            // Reloads the save as a restart would. The call without an amount then pays the stored
            // 25 coins, so the two calls after it must add nothing.
            SaveDataController::Instance()->ResetForRestart();
            LevelClearRewards::PayUnpaidLevelClear();
        }
        LevelClearRewards::PayUnpaidLevelClear(card.Coins);
        // A second close finds no unpaid clear left and pays nothing.
        LevelClearRewards::PayUnpaidLevelClear(card.Coins);
        EXPECT_EQ(Save().Coin() - coins, card.Coins) << card.Name;
        EXPECT_EQ(GameLogic::LiveOpsEvent().GetTokenAmount(event->Index) - tokens,
                  card.IsBoosted ? event->LevelClearTokenAdBoostedAmount : event->LevelClearTokenAmount)
            << card.Name;
    }
    // An ad on another level's card raises nothing.
    LevelClearRewards::KeepUnpaidLevelClear(100000, 5, "");
    // The kept clear is for level 100000, so a raise for 99999 leaves both its 5 coins and its
    // boost flag alone.
    LevelClearRewards::RaiseUnpaidLevelClear(99999, 25);
    ASSERT_TRUE(Save().Progress().UnpaidLevelClear());
    EXPECT_EQ(Save().Progress().UnpaidLevelClear()->Coins, 5);
    EXPECT_FALSE(Save().Progress().UnpaidLevelClear()->IsAdBoosted);
}

TEST_F(LevelResult, AClearKeptOverOneStillUnpaidPaysThatOneFirstAndEachOnce) {
    // The first card never closed, as when something else took it away: the next clear pays it as it stood.
    const int before = Save().Coin();
    LevelClearRewards::KeepUnpaidLevelClear(20, 5, "");
    // Only one unpaid clear is held at a time, so keeping level 21 pays level 20's 5 coins at
    // once.
    LevelClearRewards::KeepUnpaidLevelClear(21, 1, "");
    EXPECT_EQ(Save().Coin(), before + 5);
    ASSERT_TRUE(Save().Progress().UnpaidLevelClear());
    EXPECT_EQ(Save().Progress().UnpaidLevelClear()->Level, 21);
    // The second card's ad doubled its coin.
    LevelClearRewards::PayUnpaidLevelClear(2);
    // The call above paid the 2 coins it was given, not the 1 that was kept, and emptied the
    // record. This one adds nothing, so the total is 5 + 2 = 7.
    LevelClearRewards::PayUnpaidLevelClear();
    EXPECT_EQ(Save().Coin(), before + 7);
    EXPECT_FALSE(Save().Progress().UnpaidLevelClear());
}

}  // namespace
}  // namespace qm
