/*
 * Covers how cats enter and leave the town, what they are called and wear, and how often they can
 * be played with. Adoption goes through one gate that checks room and identity and also keeps the
 * adopted kinds, unread marks and analytics up to date. Costumes are limited by the copies owned,
 * and a toy's tickets by its level, its ads and a daily reset that the tests raise by hand. The
 * fixture loads its tables first and then initializes GameplayLogic, whose services the tests
 * share with GameLogic.
 */
#include <gtest/gtest.h>

#include "analytics/providers/AdjustFunnelEvents.h"
#include "app/time/TimeManager.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/render/draw/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/BuffLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/reddot/RedDotController.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/cats/CatFavoriteLogic.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatPlayActionLogic.h"
#include "town/rules/cats/CatPlayActionRedDotService.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"

namespace qm {
namespace {

class CatRulesTest : public RulesTest {
protected:
    static constexpr int Yarn = 1000, Rod = 1001;

    // Yarn opens at level 6 and Rod at 13, so a test can hold one toy open and the other locked.
    // The buff's 2.5 is fractional, and the ticket tests show that it counts as 2.
    CatRulesTest()
        : RulesTest({{"data_cat_play_action", "Index,Name,RequiredLevel\n1000,Yarn,6\n1001,Rod,13"},
                     {"data_buff", "Index,SourceType,Param0\n1001,SeasonPass,2.5"},
                     {"data_feature_unlock",
                      "UnlockFeature,ConditionType\nSeasonPass,Always\nOwnedCat,Always\nCodexBook,Always"}}) {
        GameplayLogic::Initialize();
    }

    static CatSpawnLogic& Spawn() { return GameplayLogic::CatSpawn(); }
    static CatPlayActionLogic& Play() { return GameplayLogic::CatPlayAction(); }
};

TEST_F(CatRulesTest, LevelsOfferEveryStageKindOnceBeforeAnyAgain) {
    std::set<int> stageKinds;
    for (const auto& [id, kind] : GameDataContainer::CatsByIndex()) {
        if (kind.IsStageCat()) stageKinds.insert(id);
    }
    // One kind sits in the queue of missing cats and the next in a pending reward. Neither is in
    // the town's list, but both must count as held, or they would be offered a second time.
    const int missingKind = *stageKinds.begin(), waitingKind = *std::next(stageKinds.begin());
    // Rooms for every kind.
    Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3});
    Save().CatBus().MissingCats().push_back(std::make_shared<MissingCatSaveRecord>(
        MissingCatSaveRecord{1, 1, std::make_shared<CatSaveRecord>(missingKind)}));
    // Taken home from a full town, it waits for room.
    Save().PendingRewardsDomain().AddPendingReward(GameItemType::Cat, 1, waitingKind);

    std::set<int> held{missingKind, waitingKind};
    while (held != stageKinds) {
        const auto cat = Spawn().TryCreateAdoptionOpportunityCatSaveData(Save());
        // The insert fails when a kind is offered twice, and the assertion then ends the test.
        // Each pass therefore adds a new kind, which also guarantees that the loop ends.
        ASSERT_TRUE(stageKinds.contains(cat->CatId) && held.insert(cat->CatId).second) << cat->CatId;
        // The cat has to move in before the next offer, because the offers are chosen by what the
        // town already holds.
        ASSERT_TRUE(Spawn().TryAddOwnedCat(Save(), cat));
    }
    // With every kind held, the pick still returns a stage kind and does not come back empty.
    EXPECT_TRUE(stageKinds.contains(Spawn().TryPickAdoptionOpportunityCatId(Save()).value()));
}

// A town past its rooms could never be restored from its backup, so no cat comes in while it is full; one lost on a
// trip takes back its own place all the same.
TEST_F(CatRulesTest, AFullTownTakesNoCatUntilNewLandMakesRoomButAMissingCatStillComesHome) {
    Save().Town().SetUnlockedRegionIndices({0});
    // The assertion also guards the loop: if a cat were refused while room is reported, the count
    // would never rise and the loop would not end.
    while (Spawn().HasAvailableCatCapacity(Save(), 1))
        ASSERT_TRUE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1000)));
    ASSERT_EQ(Save().Cats().size(), 6u);
    const std::string full = Save().Serialize();
    EXPECT_FALSE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1001)));
    // A refusal must leave no trace, such as a kind marked as adopted, so the whole save is
    // compared.
    EXPECT_EQ(Save().Serialize(), full);

    const auto missing = std::make_shared<CatSaveRecord>(1002);
    missing->EnsureDefaults();
    // The record goes straight into the queue of missing cats, without a bus trip, because only
    // the way home matters here.
    Save().CatBus().MissingCats().push_back(std::make_shared<MissingCatSaveRecord>(1, 1, missing));
    EXPECT_EQ(GameLogic::CatBus().TryRescueHead(Save(), missing->CatInstanceId), missing);
    // Seven cats now live in six rooms. The rescue skips the room check, while asking for one more
    // place still fails.
    EXPECT_EQ(Save().Cats().size(), 7u);
    EXPECT_FALSE(Spawn().HasAvailableCatCapacity(Save(), 1));
    EXPECT_TRUE(Spawn().HasAvailableCatCapacity(Save(), 0)) << "even past its rooms";

    // Town Hall Square's four rooms: the town holds seven of ten.
    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_TRUE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1001)));
    EXPECT_EQ(Save().Cats().size(), 8u);
}

// Where a kind comes a second time, the newcomer is offered a name of its own, so that no list shows two alike.
TEST_F(CatRulesTest, ASecondCatOfAKindIsOfferedANameOfItsOwn) {
    const std::string kind = GetCatName(1000);
    // With an empty name the comparisons below would say little, so the test stops here.
    ASSERT_FALSE(kind.empty());
    const auto first = std::make_shared<CatSaveRecord>(1000), second = std::make_shared<CatSaveRecord>(1000);
    const auto third = std::make_shared<CatSaveRecord>(1000);
    EXPECT_EQ(SuggestCatName(Save(), *first), kind);
    Spawn().TryAddOwnedCat(Save(), first);
    EXPECT_EQ(SuggestCatName(Save(), *first), kind) << "its own name is not its rival";
    // The first cat was given no CatName in this test, yet it already takes the plain name of its
    // kind.
    EXPECT_EQ(SuggestCatName(Save(), *second), kind + " 2");
    second->CatName = kind + " 2";
    Spawn().TryAddOwnedCat(Save(), second);
    // Both the plain name and the one ending in 2 are taken by cats in the town, so the count goes
    // on to 3.
    EXPECT_EQ(SuggestCatName(Save(), *third), kind + " 3");
    third->CatName = "Pudding";
    // A name the cat already has is kept as it is when no other cat bears it.
    EXPECT_EQ(SuggestCatName(Save(), *third), "Pudding");
}

TEST_F(CatRulesTest, ACatIsAdoptedOnceAndItsKindRememberedAfterItLeaves) {
    const auto analytics = RecordedAnalytics::Install();
    const auto cat = std::make_shared<CatSaveRecord>(1000);
    EXPECT_TRUE(Spawn().TryAddOwnedCat(Save(), cat));
    // The copy is a separate record but carries the same instance id, and it is the id that makes
    // it a duplicate. A new cat of the same kind is accepted further down.
    EXPECT_FALSE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(*cat)));

    CatSpawnLogic::RecordCoinTotalByInstanceId(cat->CatInstanceId, 4);
    // A negative total is ignored and leaves the 4 in place.
    CatSpawnLogic::RecordCoinTotalByInstanceId(cat->CatInstanceId, -1);
    EXPECT_EQ(cat->CoinTotal, 4);
    EXPECT_EQ(CatFavoriteLogic::TryToggleFavorite(Save(), cat->CatInstanceId), true);

    EXPECT_EQ(Spawn().TryRemoveOwnedCatByInstanceId(Save(), cat->CatInstanceId), cat);
    // The toggle returns the new state, or nothing when no cat has that id, which is different
    // from false.
    EXPECT_EQ(CatFavoriteLogic::TryToggleFavorite(Save(), cat->CatInstanceId), std::nullopt);
    // The mark is cleared while no cat of kind 1000 is at home. The next one lights only its own
    // badge in the owned list, because its kind was met before; 1001 is new and lights the codex
    // too.
    CodexBookRedDotService::ClearCodexBookCatUnread(1000, false);
    EXPECT_TRUE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1000)));
    EXPECT_TRUE(OwnedCatRedDotService::IsOwnedCatUnread(Save().Cats().back()->CatInstanceId));
    EXPECT_TRUE(Spawn().TryAddOwnedCat(Save(), std::make_shared<CatSaveRecord>(1001)));
    // The list keeps kind 1000 after its cat has left and does not add it twice.
    EXPECT_EQ(Save().CatsDomain().AdoptCatAtLeastOnce(), (std::vector{1000, 1001}));
    EXPECT_FALSE(CodexBookRedDotService::IsCodexBookCatUnread(1000));
    EXPECT_TRUE(CodexBookRedDotService::IsCodexBookCatUnread(1001));
    // Three adoptions succeed in this test, but the event is sent for only one of them.
    EXPECT_EQ(analytics->Count(AdjustFunnelEvents::TryGetRegionEvent(0).value()), 1);
}

TEST_F(CatRulesTest, ACatsTopIsThatOfWhatDrawsIt) {
    const auto cat = Make(R"(<SpriteRenderer sprite="Cats/Portraits/1000"/>)");
    cat->SetPosition(Vec3(3, 4, 5));
    const auto picture = cat->GetComponent<Renderer>();
    // Across and up, the point comes from the picture's bounds; its depth is the cat's own z.
    EXPECT_EQ(CatSpawnLogic::ResolveCatTopWorldPosition(cat),
              Vec3(picture->Bounds().Center().x, picture->Bounds().Max.y, 5));
    picture->SetEnabled(false);
    // A disabled renderer does not count. The top then falls back to a fixed 1.2 above the cat's
    // position, 4 + 1.2.
    EXPECT_FLOAT_EQ(CatSpawnLogic::ResolveCatTopWorldPosition(cat).y, 5.2f);
}

TEST_F(CatRulesTest, AHeldOfferNeverRepeatsItsPhrase) {
    int changes = 0;
    // The callback refers to the local counter. The watch is declared after it and so is destroyed
    // first, which keeps the reference valid.
    const auto watch = PendingCatAdoptSession::OnChanged().Watch([&] { ++changes; });
    PendingCatAdoptSession::Hold(0);
    // An offer of cat 0 is no offer, so nobody is notified.
    EXPECT_EQ(changes, 0);

    std::set<int> phrases;
    // The loop has no step of its own: each Hold raises the counter, even for the same cat. The
    // starting value of -1 matches no phrase, so the first comparison passes.
    for (int previous = -1; changes < 100;) {
        PendingCatAdoptSession::Hold(1000);
        const int phrase = PendingCatAdoptSession::PhraseIndex();
        // The exchange stores the current phrase and hands back the one before it, so each phrase
        // is compared with its predecessor.
        ASSERT_NE(phrase, std::exchange(previous, phrase));
        phrases.insert(phrase);
    }
    EXPECT_EQ(phrases, (std::set{0, 1, 2, 3}));

    PendingCatAdoptSession::HoldRescue(1000, "");
    EXPECT_FALSE(PendingCatAdoptSession::HasCandidate());
    // This last call leaves the session without a candidate, and that counts as one more change
    // after the hundred above.
    EXPECT_EQ(changes, 101);
}

TEST_F(CatRulesTest, ACopyOfACostumeIsWornByOneCatAtATime) {
    constexpr int Hat = 1001, Bow = 1002;
    CatSkinLogic& wardrobe = GameLogic::CatSkin();
    const auto first = GiveCat(), second = GiveCat();
    EXPECT_FALSE(wardrobe.TryEquipSkin(Save(), *first, Hat));
    Save().CatsDomain().SetCatSkin({{Hat, 1}, {Bow, 1}});

    EXPECT_TRUE(wardrobe.TryEquipSkin(Save(), *first, Hat));
    // Putting on what the cat already wears is refused, so a true result means that something has
    // changed.
    EXPECT_FALSE(wardrobe.TryEquipSkin(Save(), *first, Hat));
    EXPECT_FALSE(wardrobe.TryEquipSkin(Save(), *second, Hat));
    // The cat asking is left out of the count. For the second cat the only hat is on someone else;
    // for the first it is on its own head, so it is not used up.
    EXPECT_TRUE(wardrobe.IsSkinFullyUsedExcludingCat(Save(), second->CatInstanceId, Hat));
    EXPECT_FALSE(wardrobe.IsSkinFullyUsedExcludingCat(Save(), first->CatInstanceId, Hat));

    // Both costumes belong on the head, so the bow replaces the hat and frees its one copy for the
    // second cat.
    EXPECT_TRUE(wardrobe.TryEquipSkin(Save(), *first, Bow));
    EXPECT_EQ(CatSkinLogic::GetAllEquippedSkinIds(*first), std::vector{Bow});
    EXPECT_TRUE(wardrobe.TryEquipSkin(Save(), *second, Hat));
    EXPECT_TRUE(wardrobe.TryUnequipSkin(Save(), *first, CatSkinSlotType::Head));
    EXPECT_EQ(wardrobe.GetAvailableCount(Save(), Bow), 1);
    // Owned copies are counted whether they are worn or not: the hat is on the second cat and the
    // bow on nobody.
    EXPECT_EQ(wardrobe.CountOwnedSkinsInSlot(Save(), CatSkinSlotType::Head), 2);
    EXPECT_TRUE(std::ranges::none_of(wardrobe.GetSkinsBySlot(CatSkinSlotType::Head), &CatSkinData::IsSystemOnly));
}

TEST_F(CatRulesTest, ADayOfPlayGoesThroughTicketsAndThenAds) {
    using enum CatPlayActionEntryState;
    const auto play = [] {
        return GameLogic::Reward().SpendGameItem({GameItemType::CatPlayAction, 1, Yarn},
                                                 GameItemSource::CatPlayActionClear);
    };
    EXPECT_EQ(Play().ResolveEntryState(Yarn), Locked);
    Save().SetLevel(6);
    EXPECT_EQ(Play().ResolveEntryState(Yarn), Ticket);
    // The first day's allowance is two tickets, and both plays must succeed to reach the ad stage.
    EXPECT_TRUE(play() && play());

    for (int ad = 0; ad < 2; ++ad) {
        EXPECT_EQ(Play().ResolveEntryState(Yarn), Ad);
        // Watching an ad takes two calls: one uses up a watch for the day, the other hands out the
        // ticket that the next play spends. With only the second, ads would never run out.
        Play().ConsumeAdWatch(Yarn);
        Play().GrantAdEntryTicket(Yarn);
        EXPECT_TRUE(play());
    }
    EXPECT_EQ(Play().ResolveEntryState(Yarn), Exhausted);

    TimeManager::OnDailyReset().Raise();
    EXPECT_EQ(Play().GetTicketCount(Yarn), 2);
    EXPECT_EQ(Play().GetRemainingAdWatchCount(Yarn), 2);
    // Rod is locked at level 6, so the daily reset gives it nothing.
    EXPECT_EQ(Play().GetTicketCount(Rod), 0);
}

TEST_F(CatRulesTest, AToysBadgeLightsWhenItGainsTicketsAndNotAgainUntilItDoes) {
    // The nodes are set up before the level rises, because the badge has to see Yarn gain its
    // first tickets.
    CatPlayActionRedDotService::InitializeRuntimeNodes();
    const auto badge = RedDotController::Instance()->GetNode(CatPlayActionRedDotPath::CatPlayAction);
    Save().SetLevel(6);
    EXPECT_EQ(badge->DotCount(), 1);

    CatPlayActionRedDotService::ClearAllActions();
    // Yarn still has its full two tickets, so this reset adds none and the badge stays dark.
    // Spending one does not light it either, but the next reset brings the count from one back to
    // two, and that gain does.
    TimeManager::OnDailyReset().Raise();
    GameLogic::Reward().SpendGameItem({GameItemType::CatPlayAction, 1, Yarn}, GameItemSource::CatPlayActionClear);
    EXPECT_EQ(badge->DotCount(), 0);
    TimeManager::OnDailyReset().Raise();
    EXPECT_EQ(badge->DotCount(), 1);
}

TEST_F(CatRulesTest, TheBuffRaisesTheDailyTicketsButNotAToysFirstOnes) {
    Save().SetLevel(6);
    GameLogic::SeasonPass().SyncSeasonOnEntry();
    GameLogic::Buff().Grant(BuffIds::CatPlayActionDailyExtra);
    // Yarn holds its two first tickets, and granting the buff adds two at once.
    EXPECT_EQ(Play().GetTicketCount(Yarn), 4);
    Play().GrantAdEntryTicket(Yarn);

    Save().SetLevel(13);
    // Rod opens while the buff is active but still starts with two; only the next reset brings it
    // to four.
    EXPECT_EQ(Play().GetTicketCount(Rod), 2);
    TimeManager::OnDailyReset().Raise();
    EXPECT_EQ(Play().GetTicketCount(Rod), 4);
    // Yarn had four tickets and one from an ad. The reset fills up to four but takes nothing away
    // from a toy that has more.
    EXPECT_EQ(Play().GetTicketCount(Yarn), 5);
}

}  // namespace
}  // namespace qm
