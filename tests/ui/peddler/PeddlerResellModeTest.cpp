/*
 * Tests the peddler's resale mode: which placed pieces get a price label, where the arrows and the
 * tutorial lead, and how pending pieces are placed one by one as the mode opens. The choosing
 * rules are static functions fed with hand-made records. The entry show runs over registered
 * placement and camera services, and is measured by unscaled time and by the window's alpha. While
 * the show or a framing runs, the window steps aside: it turns invisible and the camera's input is
 * locked, and both must come back however that ends.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/items/PendingRewardProcessor.h"
#include "support/StillTownCamera.h"
#include "support/WindowTest.h"
#include "town/placement/ITownPlacement.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/peddler/PeddlerResellModeWindow.h"
#include "ui/windows/peddler/PeddlerResellPriceLabel.h"
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

namespace qm {
namespace {

using Placement = TownTilePlacementSaveRecord;
using Window = PeddlerResellModeWindow;

// Takes the object id and cell of each piece and names the record after them, so a piece of 1000
// at (0, 3) reads "1000@0,3" in the checks below. The records start at level 1, and tests change
// level or state afterwards.
RecordList<Placement> Placements(std::initializer_list<std::tuple<int, int, int>> objects) {
    RecordList<Placement> placements;
    for (const auto& [tileObjectId, x, y] : objects) {
        placements.push_back(std::make_shared<Placement>(tileObjectId, x, y, false));
        placements.back()->InstanceId = fmt::format("{}@{},{}", tileObjectId, x, y);
        placements.back()->Level = 1;
    }
    return placements;
}

/// Each object's footprint centre is its cell, one world unit to a cell.
class GridPlacement final : public ITownPlacement {
public:
    std::optional<Vec3Int> TryAutoPlace(int, std::optional<Vec3Int>, int) override { return {}; }
    bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int) override { return false; }
    Vec3 CellToWorld(Vec3Int cell) const override { return Vec3(cell); }
    std::optional<Vec3> TryGetFootprintCenterWorld(int, bool, Vec3Int origin) const override { return Vec3(origin); }
    bool TryRemoveAtCell(Vec3Int, TileObjectLayer, bool) override { return false; }
};

TEST(ResaleEntryCinematic, EasesTheHoldDownWithARealDivision) {
    // A whole-number division would hold the second and third for a full second too.
    for (const auto& [position, milliseconds] : {std::pair(0, 1000), {1, 934}, {2, 750}, {3, 500}, {9, 500}})
        EXPECT_EQ(std::lround(PendingTileObjectInstall::HoldTime(position) * 1000), milliseconds) << position;
}

// The arguments are the time, the camera's position and its zoom. A look needs 0.2 s since the one
// before, and it asks for a refresh when the position or the zoom has changed clearly: 0.3 is too
// little in these cases and 0.4 is enough.
TEST(ResalePriceLabels, LookAtTheCameraEveryFifthOfASecondAndOnlyAfterAClearMove) {
    PriceLabelCameraWatch watch;
    EXPECT_FALSE(watch.ShouldRefresh(0, {0.3f, 0, 0}, 0));
    EXPECT_FALSE(watch.ShouldRefresh(0.15, {5, 0, 0}, 0)) << "looked again before 0.2 s";
    EXPECT_TRUE(watch.ShouldRefresh(0.25, {0.4f, 0, 0}, 0));
    // Moved by 0.3 and zoomed by 0.3 at once. The two are not added up, so neither counts as a
    // clear change.
    EXPECT_FALSE(watch.ShouldRefresh(0.5, {0.4f, 0.3f, 0}, 0.3f));
    // Measured from the zoom of 0 at the last refresh. Had the refused look at 0.3 become the new
    // reference, this step would be just 0.1 and no refresh would follow.
    EXPECT_TRUE(watch.ShouldRefresh(0.75, {0.4f, 0, 0}, 0.4f)) << "a zoom counts too";
    EXPECT_FALSE(watch.ShouldRefresh(1, {0.4f, 0, 0}, 0.4f)) << "a still camera";
}

// Unlocks the regions and registers a bare window under the confirm id. The fixtures for the entry
// show build on this one.
class ResaleMode : public WindowTest {
protected:
    ResaleMode() {
        Save().Town().SetUnlockedRegionIndices({0, 1, 2});
        AddWindow(WindowIds::Confirm);
    }
};

TEST_F(ResaleMode, LabelsTheTwentySellablePiecesNearestTheMiddleOfTheScreen) {
    // 25 cushions in a row through the middle, and near it a floor, a piece being upgraded and one without a price.
    RecordList<Placement> placements = Placements({{1033, 0, 0}, {1000, 1, 0}, {2000, 0, 1}});
    // This piece has a price and stands close to the middle, so its state alone is what keeps it
    // out.
    placements[1]->State = TileObjectState::Upgrading;
    for (int x = -12; x <= 12; ++x) placements.push_back(Placements({{1000, x, 3}}).front());

    // The camera stands at height 3, the row's own y, so the cushion at x 0 is in the very middle
    // of the screen.
    const auto camera = Make(R"(<Camera orthographicSize="20" position="0 3 -10"/>)")->GetComponent<Camera>();
    std::vector<Window::PriceLabelCandidate> chosen;
    Window::ChoosePriceLabelCandidates(placements, TileObjectLayer::Object, GridPlacement(), camera.Get(),
                                       Vec2(camera->PixelSize()), chosen);

    ASSERT_EQ(chosen.size(), 20u);
    EXPECT_EQ(chosen.front().InstanceId, "1000@0,3");
    for (const auto& candidate : chosen) {
        // The cushions from -9 to 9 make 19, and the twentieth is one of the two at distance 10.
        // Those two are equally far away, so the check bounds the distance and does not name the
        // side.
        EXPECT_LE(std::abs(candidate.CenterWorld.x), 10) << candidate.InstanceId;
        EXPECT_EQ(candidate.Price, 6);
    }
    EXPECT_TRUE(std::ranges::is_sorted(chosen, {}, &Window::PriceLabelCandidate::ScreenDistanceSqr));

    // The same vector is passed again. Its size of 1 afterwards shows that the earlier twenty are
    // replaced and not added to.
    Window::ChoosePriceLabelCandidates(placements, TileObjectLayer::Floor, GridPlacement(), camera.Get(),
                                       Vec2(camera->PixelSize()), chosen);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().InstanceId, "1033@0,0");
}

// The records are not in the order of the diagonal: the piece at 20 comes before the one at 10.
// Distance along the direction must therefore decide, not the place in the list.
TEST_F(ResaleMode, ArrowsGoToTheNearestPieceAheadAndWrapRoundToTheFarthestBehind) {
    // On screen, one pixel to a cell: the cushions at 0, 10, 20 and 30 along the north-east diagonal.
    RecordList<Placement> placements =
        Placements({{1000, 0, 0}, {1000, 20, 20}, {1000, 10, 10}, {1000, 30, 30}, {1033, 5, 5}, {2000, 6, 6}});
    const auto screen = [](const Placement& it) -> std::optional<Vec2> { return Vec2(it.CellX, it.CellY); };
    const auto walk = [&](const Placement& from, Vec2 direction) {
        // The target is a plain pointer into the records and may be null, which reads as "none"
        // here.
        const Placement* next =
            Window::FindNavigationTarget(placements, from, direction, TileObjectLayer::Object, screen);
        return next ? next->InstanceId : "none";
    };
    const Vec2 northEast = Window::NorthEastScreenDirection;
    EXPECT_EQ(walk(*placements[0], northEast), "1000@10,10") << "the floor and the unpriced piece are skipped";
    // Nothing lies ahead of the piece at 30, so the search wraps to the farthest one behind, at 0.
    // The next check wraps the other way, from 0 to 30.
    EXPECT_EQ(walk(*placements[3], northEast), "1000@0,0");
    EXPECT_EQ(walk(*placements[0], -northEast), "1000@30,30");
    EXPECT_EQ(walk(*placements[1], -northEast), "1000@10,10");

    const RecordList<Placement> alone = Placements({{1000, 0, 0}, {1033, 1, 1}});
    // With no other sellable piece on the layer, the result is null and not the starting piece
    // itself.
    EXPECT_EQ(Window::FindNavigationTarget(alone, *alone[0], northEast, TileObjectLayer::Object, screen), nullptr);
}

// Four pieces, of which the last is the target. The 1000 is passed over although it is at level 1
// and free, the second piece is at level 2, and the third is being upgraded.
TEST_F(ResaleMode, TheTutorialPointsAtTheFirstSellableFreePieceOfTheFirstLevel) {
    RecordList<Placement> placements = Placements({{1000, 0, 0}, {1027, 1, 0}, {1027, 2, 0}, {1027, 3, 0}});
    placements[1]->Level = 2;
    placements[2]->State = TileObjectState::Upgrading;
    EXPECT_EQ(Window::FindTutorialTarget(placements), placements[3].get());
    placements[3]->Level = 0;
    EXPECT_EQ(Window::FindTutorialTarget(placements), placements[3].get()) << "level 0 counts as the first";
    // Takes away the one piece that qualified, so the three that were passed over remain and the
    // result is null.
    placements.pop_back();
    EXPECT_EQ(Window::FindTutorialTarget(placements), nullptr);
}

/// A camera that remembers whether the player's hands are off it, and fails every framing.
class FailingCamera final : public StillTownCamera {
public:
    bool IsInputLocked = false;

    void SetExternalInputLocked(bool isLocked) override { IsInputLocked = isLocked; }
    // Not a coroutine, so the error leaves the call itself before there is a task to await. The
    // caller's guard has to cover the call as well as the wait.
    Task<> FrameWorldAreaAsync(Vec2, Vec2, float, Seconds, CancellationToken) override {
        throw Error("the camera has no town to frame");
    }
};

// The guard lives in the coroutine's frame, so the window and the camera stay aside across the
// wait and are given back when the frame unwinds, by a normal end or by an exception. The handles
// are taken by value, as references could outlive what they refer to while the task is suspended.
Task<> FrameAsideAsync(Handle<UIWindow> window, Handle<ITownCamera> camera) {
    const ScopeGuard aside = StepAsideFor(window, camera);
    co_await camera->FrameWorldAreaAsync({0, 0}, {3, 3}, 1.5f, 2);
}

TEST_F(ResaleMode, SteppingAsideGivesTheWindowAndTheCameraBackWhenTheFramingFails) {
    ASSERT_TRUE(FirstEntryGuide::TryConsume(TownFacilityEntry::PeddlerGuideKey));
    const auto window = Open(WindowIds::PeddlerResellMode);
    ASSERT_TRUE(window);
    FailingCamera camera;
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::PeddlerResellMode);
    // The error passes through the guard and comes out at the wait. The checks that follow then
    // find the input unlocked and the window visible and interactable again.
    EXPECT_THROW(Await(FrameAsideAsync(window, Handle<ITownCamera>(&camera))), Error);
    EXPECT_FALSE(camera.IsInputLocked);
    EXPECT_EQ(window->WindowGroup()->Alpha(), 1);
    EXPECT_TRUE(window->IsInteractable());

    // Covered meanwhile, it shows again but leaves the input to the window on top.
    ScopeGuard aside = StepAsideFor(window, Handle<ITownCamera>(&camera));
    EXPECT_EQ(window->WindowGroup()->Alpha(), 0);
    EXPECT_TRUE(camera.IsInputLocked);
    AddWindow("Cover");
    Open("Cover");
    // Run by hand while the cover is on top. Visibility and the camera come back at once, but the
    // window stays closed to input, since taking input now would let it compete with the cover.
    aside.Run();
    EXPECT_EQ(window->WindowGroup()->Alpha(), 1);
    EXPECT_FALSE(window->IsInteractable());
    EXPECT_FALSE(camera.IsInputLocked);
}

/// Places each object on the next free cell along a row, and can be full.
class RowPlacement final : public Tracked, public ITownPlacement {
public:
    std::vector<std::pair<int, int>> Placed;  // the object and its palette
    bool IsFull = false;

    // Refuses id 9999, or any object once full, before anything is logged, so Placed holds just
    // the successes. Otherwise the cell is one to the right of the one asked for, or (1, 0, 0)
    // when none was given.
    std::optional<Vec3Int> TryAutoPlace(int tileObjectId, std::optional<Vec3Int> nearCell, int paletteId) override {
        if (IsFull || tileObjectId == 9999) return std::nullopt;
        Placed.emplace_back(tileObjectId, paletteId);
        return nearCell.value_or(Vec3Int(0)) + Vec3Int(1, 0, 0);
    }
    bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int) override { return false; }
    Vec3 CellToWorld(Vec3Int cell) const override { return Vec3(cell); }
    std::optional<Vec3> TryGetFootprintCenterWorld(int, bool, Vec3Int origin) const override { return Vec3(origin); }
    bool TryRemoveAtCell(Vec3Int, TileObjectLayer, bool) override { return false; }
};

// A bare window named Stand plays the part of the window that steps aside, so the show can be
// tested without the resale mode's own content. The camera's framing adds no noticeable time,
// which leaves the holds as the whole duration.
class ResaleEntry : public ResaleMode {
protected:
    ResaleEntry() {
        SceneServices::Register<ITownPlacement>(&_placement);
        SceneServices::Register<ITownCamera>(&_camera);
        AddWindow("Stand");
        _window = Open("Stand");
    }
    // The services point at this fixture's members, so they are withdrawn here, before the members
    // are destroyed.
    ~ResaleEntry() override {
        SceneServices::Unregister<ITownPlacement>(&_placement);
        SceneServices::Unregister<ITownCamera>(&_camera);
    }
    // Each id becomes a separate pending reward of one piece with palette 7, the number the
    // placement log is checked for.
    void AddPending(std::initializer_list<int> tileObjectIds) {
        for (const int id : tileObjectIds)
            Save().PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, id, 7);
    }

    RowPlacement _placement;
    StillTownCamera _camera;
    Handle<UIWindow> _window;
};

TEST_F(ResaleEntry, PlacesThePendingPiecesOneByOneWithAHoldThatEasesDown) {
    // 9999 is the id that RowPlacement refuses. It sits at position 1, so the hold of 0.934 s is
    // the one missing from the expected sum of 2.75 s.
    AddPending({1000, 9999, 1001, 1002, 1003});
    const double start = Time::UnscaledNow();
    const Task<bool> entry = PendingTileObjectInstall::RunAsync(_window);
    // No frame has run since the call, so the window hides as soon as the show starts and not one
    // frame later.
    EXPECT_EQ(_window->WindowGroup()->Alpha(), 0);
    EXPECT_TRUE(Await(entry));
    // The second record could not be placed, but counts: the holds are those of the 1st, 3rd, 4th and 5th.
    EXPECT_NEAR(Time::UnscaledNow() - start, 1.000 + 0.750 + 0.500 + 0.500, 0.05);
    EXPECT_EQ(_placement.Placed.size(), 4u);
    EXPECT_EQ(_placement.Placed.front(), std::pair(1000, 7)) << "with the palette of its record";
    // A refused piece stays among the pending rewards and raises the error flag, while the four
    // that were placed have left the list.
    EXPECT_EQ(PendingRewardProcessor::GetPendingByType(GameItemType::TileObject).size(), 1u) << "the refused one waits";
    EXPECT_TRUE(PendingRewardProcessor::HasErrors());
    EXPECT_EQ(_window->WindowGroup()->Alpha(), 1);
}

TEST_F(ResaleEntry, ATapPlacesTheRestAtOnce) {
    AddPending({1000, 1001, 1002, 1003});
    const double start = Time::UnscaledNow();
    const Task<bool> entry = PendingTileObjectInstall::RunAsync(_window);
    RunFor(0.3f);
    TapNow(Vec2(100, 100));
    EXPECT_TRUE(Await(entry));
    EXPECT_LT(Time::UnscaledNow() - start, 0.6);
    EXPECT_EQ(_placement.Placed.size(), 4u);
}

// Taps that follow closely on one another count as one burst, and a burst begun on the card may
// not skip the show that comes after it. The tap counts as a skip once there has been a pause.
TEST_F(ResaleEntry, TheLastTapsOfABurstMeantForACardThatHasGoneSkipNothing) {
    AddWindow("Card", R"(<UIWindow><Button name="Close" anchor="stretch"/></UIWindow>)");
    Open("Card");
    // The button is stretched over the card, so the tap at (100, 100) lands on it. PopIfTop makes
    // a repeated tap harmless once the card is no longer on top.
    const Subscription closes = Get<Button>("Card/Close")->OnClick.Watch([] { return UI().PopIfTop("Card"); });
    AddPending({1000, 1001, 1002, 1003});
    TapNow(Vec2(100, 100));
    // Waits for the navigation to end as well as for the card to go, so the show starts with the
    // stand window alone in view.
    ASSERT_TRUE(RunUntil([] { return !UI().IsNavigating() && !UI().IsWindowInStack("Card"); }));
    const double gone = Time::UnscaledNow();
    const Task<bool> entry = PendingTileObjectInstall::RunAsync(_window);
    // The burst goes on where the card was, as the show begins.
    TapNow(Vec2(100, 100));
    RunFor(0.3f);
    TapNow(Vec2(100, 100));
    // Just the first piece is down: neither the tap at the start nor the one 0.3 s later ended its
    // hold of one second.
    EXPECT_EQ(_placement.Placed.size(), 1u) << "the burst skipped the show";
    // A pause of this length ends the burst. The show must still be running afterwards, or the
    // next tap would have nothing left to skip.
    RunFor(PressRule::RunGapSeconds);
    ASSERT_FALSE(entry.IsDone());
    TapNow(Vec2(100, 100));
    EXPECT_TRUE(Await(entry));
    EXPECT_LT(Time::UnscaledNow() - gone, 1.2);
    EXPECT_EQ(_placement.Placed.size(), 4u);
}

// The result is false when there was nothing to place and also when the town is full and takes
// nothing. In both cases the window has to be visible at the end.
TEST_F(ResaleEntry, WithNothingPendingTheWindowStaysAsItIs) {
    EXPECT_FALSE(Await(PendingTileObjectInstall::RunAsync(_window)));
    _placement.IsFull = true;
    AddPending({1000});
    EXPECT_FALSE(Await(PendingTileObjectInstall::RunAsync(_window)));
    EXPECT_EQ(_window->WindowGroup()->Alpha(), 1);
}

/// A camera that takes half a second over each framing, as the town's does.
class SlowCamera final : public StillTownCamera {
public:
    int Framings = 0;

    // Counts the framing as it begins, then waits in unscaled time. The token is handed on to the
    // wait, so a skip reaches it too.
    Task<> FrameWorldAreaAsync(Vec2, Vec2, float, Seconds, CancellationToken skip) override {
        ++Framings;
        return DelayUnscaled(0.5f, skip);
    }
};

/// The resale mode itself, shown with its fade, over a town whose camera takes its time.
class ResaleEntryOnScreen : public ResaleMode {
protected:
    // Registers the services but opens nothing, because the tests watch the window from the very
    // moment it is pushed.
    ResaleEntryOnScreen() {
        SceneServices::Register<ITownPlacement>(&_placement);
        SceneServices::Register<ITownCamera>(&_camera);
        FirstEntryGuide::TryConsume(TownFacilityEntry::PeddlerGuideKey);
    }
    ~ResaleEntryOnScreen() override {
        SceneServices::Unregister<ITownPlacement>(&_placement);
        SceneServices::Unregister<ITownCamera>(&_camera);
    }

    /// The window's alpha frame by frame from its push, as runs of one value and how long each lasted.
    std::vector<std::pair<float, float>> WatchAlphaFromPush(Seconds duration) {
        const auto push = UI().Push(WindowIds::PeddlerResellMode);
        std::vector<std::pair<float, float>> runs;
        // The alpha is read before each tick, so the first sample is taken before any frame has
        // run. A missing window reads as -1 and makes a run of its own. A visible fade would add a
        // new run at nearly every step, which is how two runs prove that there was none.
        for (int frame = 0; frame < CeilToInt(duration / FrameTime); ++frame) {
            const auto window = UI().GetWindow(WindowIds::PeddlerResellMode);
            const float alpha = window ? window->WindowGroup()->Alpha() : -1;
            if (runs.empty() || runs.back().first != alpha) runs.emplace_back(alpha, 0.f);
            runs.back().second += FrameTime;
            Tick();
        }
        // The push must have ended within the watched time, or the runs would describe an entry
        // that was cut off.
        EXPECT_TRUE(push.IsDone());
        return runs;
    }

    RowPlacement _placement;
    SlowCamera _camera;
};

TEST_F(ResaleEntryOnScreen, TheWindowStaysOutOfSightWhileTheCameraShowsTheTownThroughItsFadeIn) {
    // The first placement's showing: half a second of framing and a second's hold.
    Save().PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, 1000, 0);
    auto runs = WatchAlphaFromPush(2);
    ASSERT_EQ(runs.size(), 2u) << "the alpha moved on its own " << runs.size() - 1 << " times";
    EXPECT_EQ(runs[0].first, 0);
    // Half a second of framing and the first hold of one second. The window's own fade-in must not
    // show through during that time.
    EXPECT_NEAR(runs[0].second, 1.5, 0.05);
    EXPECT_EQ(runs[1].first, 1);
    EXPECT_EQ(_camera.Framings, 1);
    EXPECT_TRUE(UI().GetWindow(WindowIds::PeddlerResellMode)->IsInteractable());

    // At the next show, the tutorial's framing of its piece.
    Await(UI().Pop());
    Settle();
    ASSERT_TRUE(GameLogic::TutorialProgress().TryMarkTutorialCompleted(GameConstants::TutorialPeddlerBuyIndex));
    ASSERT_TRUE(GameLogic::TutorialProgress().IsPeddlerResellTutorialActive());
    // The reward from the first show has been placed, so nothing is pending now. This single 1027
    // at level 1 is the tutorial's target, and its framing has no hold after it, which makes 0.5
    // s.
    Save().PlacedTiles() = Placements({{1027, 4, 4}});
    runs = WatchAlphaFromPush(1);
    ASSERT_EQ(runs.size(), 2u) << "the alpha moved on its own " << runs.size() - 1 << " times";
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_NEAR(runs[0].second, 0.5, 0.05);
    EXPECT_EQ(runs[1].first, 1);
    // The count runs on from the first show, so the tutorial's framing makes it two.
    EXPECT_EQ(_camera.Framings, 2);
}

// The window is aside for about 1.5 s of the 2 s watched, half a second of framing and one of
// holding. The rest is left for it to come back and for the two cushions to get their labels
// again.
TEST_F(ResaleEntryOnScreen, ThePricesLeaveWhileTheModeStepsAsideForAPieceAndComeBackWithIt) {
    // They stand in the town, outside the window's canvas: the window's fade alone would leave them over the piece.
    Save().PlacedTiles() = Placements({{1000, 0, 0}, {1000, 2, 0}});
    Save().PendingRewardsDomain().AddPendingReward(GameItemType::TileObject, 1, 1000, 0);
    const auto push = UI().Push(WindowIds::PeddlerResellMode);
    const auto shownPrices = [] { return Scenes::FindComponents<PeddlerResellPriceLabel>().size(); };
    int asideFrames = 0, asideFramesWithPrices = 0;
    for (int frame = 0; frame < CeilToInt(2 / FrameTime); ++frame) {
        Tick();
        const auto window = UI().GetWindow(WindowIds::PeddlerResellMode);
        // Frames before the window exists or after it has come back are passed over. In those,
        // labels may rightly be in the scene.
        if (!window || !window->IsSteppedAside()) continue;
        ++asideFrames;
        asideFramesWithPrices += shownPrices() > 0;
    }
    EXPECT_TRUE(push.IsDone());
    // Without this the next check would pass even if the window had never stepped aside.
    EXPECT_GT(asideFrames, 0);
    EXPECT_EQ(asideFramesWithPrices, 0) << "of " << asideFrames << " frames aside";
    EXPECT_EQ(shownPrices(), 2u);
}

}  // namespace
}  // namespace qm
