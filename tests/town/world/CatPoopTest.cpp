/*
 * Follows cat poop from the count in the save to the piles in the town and back. The system takes
 * the larger of the saved count and the number of cats at zero happiness, caps it, and spawns
 * piles on free cells or seats until it is met or room runs out. Cleaning a pile lowers the saved
 * count, rewards happiness and reports the removal; losing one in another way does none of this.
 * The entity tests look at a single pile's ghost look, wisps, flies and bubble, and the last test
 * checks the plain arithmetic. Cats and regions are normally set up before OpenTown, because its
 * tick already spawns.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "support/TestSupport.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/input/TownInteractionModeController.h"
#include "town/poop/CatPoopEffects.h"
#include "town/poop/CatPoopEntity.h"
#include "town/poop/CatPoopSystem.h"
#include "town/rules/care/CatPoopLogic.h"
#include "town/scene/TownSimulationGate.h"
#include "town/world/PlainTown.h"

namespace qm {
namespace {

/// Counts the cleanings that the happiness system is asked to reward.
class RecordingHappiness final : public Component, public IHappinessQuery, public IHappinessGain {
public:
    int GetHappiness(const std::string&) const override { return 0; }
    std::span<const HappinessTimelineEntry> GetHappinessTimeline(const std::string&) const override { return {}; }
    bool IsFeedCooldownActive(const CatBehaviorController&) const override { return false; }
    bool IsFeedCooldownActive(const std::string&) const override { return false; }
    void ApplyPlayGainToAllOwned(const std::string&, int) override {}
    // Adds to the running total and reports whether that total is above zero, so the tests can
    // read how many cleanings were rewarded.
    bool ApplyPoopCleanupGainToAllOwned(int cleanedCount) override { return (Cleaned += cleanedCount) > 0; }
    void ApplyFeedingGainForCat(const std::string&, int) override {}
    void RecordLift(const CatBehaviorController&) override {}

    int Cleaned = 0;

private:
    // Registers under both interfaces, since the services are looked up by interface type.
    // OnDisable takes both back, so that no pointer to this component outlives it there.
    void OnEnable() override {
        SceneServices::Register<IHappinessQuery>(this);
        SceneServices::Register<IHappinessGain>(this);
    }
    void OnDisable() override {
        SceneServices::Unregister<IHappinessQuery>(this);
        SceneServices::Unregister<IHappinessGain>(this);
    }
};

/// The plain town with its third region open, so that cats feel happiness, and its locked strip x = 20 to 29.
class CatPoopTest : public PlainTown {
protected:
    CatPoopTest() {
        GameLogic::Initialize();
        // Region 1 is left out. A test that wants another set must overwrite this before OpenTown.
        Save().Town().SetUnlockedRegionIndices({0, 2, 3});
    }
    ~CatPoopTest() override { GameLogic::Dispose(); }

    // Adds one cat per value, so {0, 0, 50} makes three cats, two of them at zero.
    static void GiveCats(std::initializer_list<int> happiness) {
        for (const int value : happiness) GiveCat()->HappinessValue = value;
    }

    /// The town, its modes, the happiness service and then the poop, in the order in which the scenes bring them.
    CatPoopSystem& OpenTown() {
        LoadTown();
        _modes = Make("<TownInteractionModeController/>")->GetComponent<TownInteractionModeController>();
        _happiness = SceneObject::Create("Happiness")->AddComponent<RecordingHappiness>();
        _poop = Make(R"(<CatPoopSystem poopPrefab="Town/Poop/CatPoop"/>)")->GetComponent<CatPoopSystem>();
        // Subscribed before the first tick, so that no removal goes unrecorded.
        _poop->OnPoopRemoved.Subscribe(_poop.Get(),
                                       [this](const CatPoopRemovedInfo& info) { Removed.push_back(info); });
        Tick();
        return *_poop;
    }

    // The handles are empty until OpenTown has run.
    Handle<TownInteractionModeController> _modes;
    Handle<RecordingHappiness> _happiness;
    Handle<CatPoopSystem> _poop;
    // Collects the reported cleanings in order. A pile that vanishes with its facility is not
    // among them.
    std::vector<CatPoopRemovedInfo> Removed;
};

TEST_F(CatPoopTest, EachCatAtZeroLeavesOnePoopOnOpenGroundAndOnlyCleaningLowersTheCount) {
    GiveCats({0, 0, 0, 50});
    CatPoopSystem& poop = OpenTown();
    ASSERT_EQ(poop.SpawnedPoops().size(), 3u);
    EXPECT_EQ(Save().Town().PoopCount(), 3);
    // Collecting the cells in a set shows up two piles on one cell, as the size would then be
    // below three.
    std::set<std::pair<int, int>> cells;
    for (const auto& pile : poop.SpawnedPoops()) {
        EXPECT_LT(pile->Cell().x, 20) << "the locked strip takes none";
        cells.insert({pile->Cell().x, pile->Cell().y});
        EXPECT_TRUE(pile->SpawnedBubble());
    }
    EXPECT_EQ(cells.size(), 3u);

    // This is the cleaning path, and its three effects are checked next: the saved count, the
    // happiness reward and the report.
    poop.RemovePoop(poop.SpawnedPoops().front());
    EXPECT_EQ(Save().Town().PoopCount(), 2);
    EXPECT_EQ(_happiness->Cleaned, 1);
    ASSERT_EQ(Removed.size(), 1u);
    EXPECT_EQ(Removed[0].RemainingPoopCount, 2);
    EXPECT_FALSE(Removed[0].IsLastPoop());

    // The cats still at zero ask for no more than the count that is saved.
    _happiness->OnOfflineCatchUpCompleted.Raise();
    // The saved count is 2 and three cats are at zero, so the target is the larger, 3. One pile is
    // added to the two standing; the three cats do not bring three more.
    EXPECT_EQ(poop.SpawnedPoops().size(), 3u);
    EXPECT_EQ(Save().Town().PoopCount(), 3);

    // With no cat at zero the target falls back on the saved count, so once that reaches 0 another
    // catch-up brings nothing.
    for (const auto& cat : Save().Cats()) cat->HappinessValue = 5;
    while (!poop.SpawnedPoops().empty()) poop.RemovePoop(poop.SpawnedPoops().front());
    EXPECT_TRUE(Removed.back().IsLastPoop());
    EXPECT_EQ(Save().Town().PoopCount(), 0);
    _happiness->OnOfflineCatchUpCompleted.Raise();
    EXPECT_TRUE(poop.SpawnedPoops().empty());
}

TEST_F(CatPoopTest, ASavedCountComesBackOnFreshCellsAndStopsAtTheMaximum) {
    GiveCats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Twelve cats ask for twelve piles, but the cap is ten, and the capped number is what gets
    // saved.
    EXPECT_EQ(OpenTown().SpawnedPoops().size(), 10u);
    EXPECT_EQ(Save().Town().PoopCount(), 10);

    _poop->Object().SetActive(false);
    EXPECT_TRUE(_poop->SpawnedPoops().empty());
    EXPECT_EQ(Save().Town().PoopCount(), 10) << "leaving the town keeps the count";
    // At 40 the cats no longer ask for any, so the ten that return can come from the saved count
    // alone.
    for (const auto& cat : Save().Cats()) cat->HappinessValue = 40;
    _poop->Object().SetActive(true);
    Tick();
    EXPECT_EQ(_poop->SpawnedPoops().size(), 10u);
}

TEST_F(CatPoopTest, TheWayInAtTheGateStaysClearOfPoop) {
    CatPoopSystem& poop = OpenTown();
    // Scenery over everything but a strip of four open cells beside the six kept clear at (15, 25) to (17, 26).
    Tilemap& scenery = *Land().ObjectTilemap();
    // The strip spans x 14 to 18 and y 25 to 26, ten cells. Less the six kept clear, that leaves x
    // = 14 and x = 18, two cells each.
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 30; ++y) {
            if (x < 14 || x > 18 || y < 25 || y > 26) scenery.SetTile(Cell(x, y), {});
        }
    }
    // The cats come after the scenery, because the opening tick would otherwise have put piles on
    // ground that was still free.
    GiveCats({0, 0, 0, 0, 0, 0, 0, 0});
    _happiness->OnOfflineCatchUpCompleted.Raise();
    ASSERT_EQ(poop.SpawnedPoops().size(), 4u) << "only the four open cells beside the way in";
    for (const auto& pile : poop.SpawnedPoops()) {
        EXPECT_FALSE(Land().IsKeptClear(pile->Cell())) << pile->Cell().x << ", " << pile->Cell().y;
    }
    // The saved count is the target, not the number of piles that found room: eight are owed and
    // four stand.
    EXPECT_EQ(Save().Town().PoopCount(), 8) << "the count keeps its target";
}

TEST_F(CatPoopTest, WithoutHappinessNoPoopComes) {
    // With region 0 alone there is no happiness, so cats at zero ask for nothing and the saved
    // count stays 0.
    Save().Town().SetUnlockedRegionIndices({0});
    GiveCats({0, 0});
    EXPECT_TRUE(OpenTown().SpawnedPoops().empty());
    EXPECT_EQ(Save().Town().PoopCount(), 0);
}

TEST_F(CatPoopTest, TheEditingModesFadeThePoopAndTheResaleModeLeavesIt) {
    GiveCats({0, 0});
    CatPoopSystem& poop = OpenTown();
    // This would also hold for an empty list; the two cats at zero make sure that there are piles
    // to look at.
    const auto allFaint = [&](bool faint) {
        return std::ranges::all_of(poop.SpawnedPoops(),
                                   [&](const auto& pile) { return pile->IsTranslucent() == faint; });
    };
    // The order matters: Resell after Edit and Normal after Paint check that the faint look also
    // comes off again.
    for (const auto [mode, faint] : {std::pair{TownInteractionMode::Edit, true},
                                     {TownInteractionMode::Resell, false},
                                     {TownInteractionMode::Management, true},
                                     {TownInteractionMode::Paint, true},
                                     {TownInteractionMode::Normal, false}}) {
        _modes->SetMode(mode);
        EXPECT_TRUE(allFaint(faint)) << EnumName(mode);
    }
    _modes->SetMode(TownInteractionMode::Edit);
    _happiness->OnOfflineCatchUpCompleted.Raise();
    // Both the saved count and the cats at zero now say 3, so the catch-up adds one pile to the
    // two while the town is in edit mode.
    Save().Town().SetPoopCount(3);
    GiveCats({0});
    _happiness->OnOfflineCatchUpCompleted.Raise();
    EXPECT_EQ(poop.SpawnedPoops().size(), 3u);
    EXPECT_TRUE(allFaint(true)) << "a poop spawned in edit mode is faint at once";
}

TEST_F(CatPoopTest, RemovingAFacilityTakesThePoopOnItsSeatsAndLeavesTheCount) {
    // Cushions over the whole open ground leave only their seats.
    for (int x = 0; x < 20; x += 2) {
        // A cushion covers 2 x 2 cells, so steps of two fill the open 20 x 30 cells without a gap.
        for (int y = 0; y < 30; y += 2) PlaceTile(Cushion, x, y);
    }
    GiveCats({0, 0, 0});
    CatPoopSystem& poop = OpenTown();
    ASSERT_EQ(poop.SpawnedPoops().size(), 3u);
    // Copied out of the list, since the removal below changes the list while the handle is still
    // needed to see that the pile is gone.
    const auto pile = poop.SpawnedPoops().front();
    const auto seat = pile->OwnerTile();
    ASSERT_TRUE(seat);
    // A pile on a seat blocks that slot for as long as it lies there.
    EXPECT_TRUE(seat->IsSlotBlocked(pile->OwnerSlotIndex()));

    ASSERT_TRUE(Placement().TryRemoveAtCell(seat->OriginCell()));
    // The tick lets the removal reach the piles and their destruction finish before the handle is
    // checked.
    Tick();
    EXPECT_FALSE(pile);
    EXPECT_EQ(poop.SpawnedPoops().size(), 2u);
    // The count still says three, so the lost pile remains owed, unlike after a cleaning.
    EXPECT_EQ(Save().Town().PoopCount(), 3);
    EXPECT_TRUE(Removed.empty()) << "nobody cleaned it";

    // Cleaning one on a seat frees the seat.
    const auto next = poop.SpawnedPoops().front();
    // Tile and slot are read before the cleaning, because the pile can no longer be asked
    // afterwards.
    const auto nextSeat = next->OwnerTile();
    const int slot = next->OwnerSlotIndex();
    poop.RemovePoop(next);
    EXPECT_FALSE(nextSeat->IsSlotBlocked(slot));
}

/// One poop as the town makes it, from its shipped template.
class CatPoopEntityTest : public SaveTest {
protected:
    // The world UI is set up before the pile, and the tick lets the pile start up before a test
    // reads its parts or its bubble.
    CatPoopEntityTest() {
        Template::Load("Town/Systems/WorldUi")->Instantiate();
        _pile = Template::Load("Town/Poop/CatPoop")->Instantiate<CatPoopEntity>();
        Tick();
    }

    // Finds the child by its name in the shipped template, as Part does by path, so renaming a
    // child there breaks these tests.
    ParticleSystem& Smell() const { return *_pile->Object().Find("Smell")->GetComponent<ParticleSystem>(); }
    SpriteRenderer& Part(std::string_view path) const {
        return *_pile->Object().Find(path)->GetComponent<SpriteRenderer>();
    }

    Handle<CatPoopEntity> _pile;
};

TEST_F(CatPoopEntityTest, TheGhostLookComesOffExactlyAsItWentOn) {
    // Eight bits would round 201 to 200 on the way back, and 255 to 253.
    Smell().Settings().StartColors = {Color::FromBytes({180, 200, 140, 201}), Colors::White};
    // Live particles carry their own copy of the start colour, so the ghost look has to change and
    // restore both them and the settings. The alphas are kept here to compare byte by byte.
    Smell().Emit(12);
    std::vector<uint8_t> before;
    for (const Particle& particle : Smell().Particles()) before.push_back(particle.StartColor.A);
    const Color body = Part("Body").Color();
    const std::vector<Color> startColors = Smell().Settings().StartColors;

    _pile->SetTranslucent(true);
    _pile->SetTranslucent(true);
    EXPECT_FLOAT_EQ(Part("Body").Color().A, body.A * CatPoopEntity::GhostAlpha) << "twice is once";
    EXPECT_FLOAT_EQ(_pile->Object().Find("Wisps")->GetComponent<CatPoopSmellWisps>()->AlphaScale(), 0.15f);
    // At the ghost look's 0.15 even a start alpha of 255 drops to about 38, so either start colour
    // ends up below 40.
    EXPECT_LT(Smell().Particles()[0].StartColor.A, 40);

    _pile->SetTranslucent(false);
    // Exact equality is meant here. Dividing the faint colour by the factor again would not be
    // sure to give the same value.
    EXPECT_EQ(Part("Body").Color(), body);
    EXPECT_EQ(Smell().Settings().StartColors, startColors);
    std::vector<uint8_t> after;
    for (const Particle& particle : Smell().Particles()) after.push_back(particle.StartColor.A);
    EXPECT_EQ(after, before);
}

TEST_F(CatPoopEntityTest, ThreeWispsRiseInThreeLanesAThirdOfACycleApart) {
    const auto wisps = _pile->Object().Find("Wisps")->GetComponent<CatPoopSmellWisps>();
    // Sets the wisps to a known moment, since the fixture's tick has already run.
    wisps->SetElapsed(0);
    const float lane = 0.1f;
    // The outer lanes lie 0.1 to either side. The tolerance of half a lane leaves room for
    // sideways movement and still tells the lanes apart.
    EXPECT_NEAR(Part("Wisps/Wisp1").Object().LocalPosition().x, -lane, 0.05f);
    EXPECT_NEAR(Part("Wisps/Wisp3").Object().LocalPosition().x, lane, 0.05f);
    EXPECT_FLOAT_EQ(Part("Wisps/Wisp1").Color().A, 0) << "born unseen";
    wisps->SetElapsed(1.2f);
    EXPECT_GT(Part("Wisps/Wisp1").Color().A, 0.5f) << "brightest halfway";
    // The second wisp is at another point of its cycle, so it must be dimmer while the first is at
    // its brightest.
    EXPECT_LT(Part("Wisps/Wisp2").Color().A, Part("Wisps/Wisp1").Color().A);
}

TEST_F(CatPoopEntityTest, ItsFliesAndItsBroomStandStillWhileTheTownIsSuspended) {
    const Vec3 fly = Part("Flies/Fly1").Object().LocalPosition();
    const auto bubble = _pile->SpawnedBubble();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Object().Name(), "CatPoopBubble_CatPoop");
    // The gate is static and not part of the pile, so the test has to open it again before it
    // ends.
    TownSimulationGate::SetSuspended(true);
    // Moved while suspended, so that a bubble still following its pile would give itself away.
    _pile->Object().SetPosition(Vec3(4, 2, 0));
    Tick();
    EXPECT_EQ(Part("Flies/Fly1").Object().LocalPosition(), fly);
    EXPECT_NE(bubble->Object().Position().x, 4);
    TownSimulationGate::SetSuspended(false);
    Tick();
    EXPECT_NE(Part("Flies/Fly1").Object().LocalPosition(), fly);
    // One tick after the gate opens the bubble has caught up and hangs 0.8 above the pile: 2 + 0.8
    // = 2.8.
    EXPECT_EQ(bubble->Object().Position(), Vec3(4, 2.8f, 0));
}

TEST(CatPoopLogic, ReactionsStartInsideTheRadiusAndEndOnlyPastTheMargin) {
    constexpr float Radius = 1.5f, Margin = 0.5f;
    // The rules take squared distances, so the cells are squared here and the radius is passed
    // plain.
    const auto squared = [](float cells) { return cells * cells; };
    EXPECT_TRUE(CatPoopLogic::IsEntering(squared(1.4f), Radius));
    EXPECT_FALSE(CatPoopLogic::IsEntering(squared(1.6f), Radius));
    // Leaving takes more than radius plus margin, 2 cells: 1.9 squared is 3.61, under 4, while 2.1
    // squared is 4.41. The gap between entering and leaving keeps a cat at the edge from
    // flickering between the two.
    EXPECT_FALSE(CatPoopLogic::IsExiting(squared(1.9f), Radius, Margin)) << "still disgusted";
    EXPECT_TRUE(CatPoopLogic::IsExiting(squared(2.1f), Radius, Margin));
    // Taken literally, a margin of -1 would end the reaction at half a cell. Counted as 0 it
    // leaves the limit at 1.5, which 1.6 passes.
    EXPECT_TRUE(CatPoopLogic::IsExiting(squared(1.6f), Radius, -1)) << "a negative margin counts as none";

    TestLog::AllowErrors("[CatPoopLogic]");
    // Each row is saved count, cats at zero, maximum and expected target. The larger of the first
    // two is taken and capped: 4 and 2 give 4, 0 and 12 give 10. A maximum of 0 gives 0, and so
    // does a negative number of cats, even with 2 saved.
    const std::tuple<int, int, int, int> counts[] = {{0, 3, 10, 3}, {0, 12, 10, 10}, {4, 0, 10, 4},
                                                     {4, 2, 10, 4}, {0, 3, 0, 0},    {2, -1, 10, 0}};
    for (const auto& [saved, zero, max, target] : counts)
        EXPECT_EQ(CatPoopLogic::ResolveTargetCount(saved, zero, max), target) << saved << " " << zero << " " << max;
    // A length in cells is multiplied by the cell size, 1.5 * 2 = 3, and a cell size of 0 gives 0.
    EXPECT_EQ(CatPoopLogic::CellsToWorld(1.5f, 2), 3);
    EXPECT_EQ(CatPoopLogic::CellsToWorld(1.5f, 0), 0);
}

}  // namespace
}  // namespace qm
