/*
 * Plays the shipped town with simulated fingers, wheel turns and calls, and reads the outcome from
 * the screen, the save and the window stack. TownByHand loads the town before a body runs and can
 * point the camera at a place. Tests of who gets a tap replace the shipped interaction with a
 * small rig, where Listener writes down in order what the router offers. The camera's exact
 * figures are held in a table of cases. Much here hangs on timing, so the waits between a gesture
 * and its check are part of what is tested.
 */
#include <bit>
#include <functional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/RegionData.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Layers.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "support/WindowTest.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/TownCameraController.h"
#include "town/input/TownPointerInputRouter.h"
#include "town/land/TownTilemapSystem.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/scene/TownSimulationGate.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/stack/ITownSuspend.h"
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

namespace qm {
namespace {

/// Writes down what the router offers it, and takes the one gesture that it is told to.
class Listener final : public Component, public ITownCatInput, public ITownEditInput {
public:
    // Empties the record as it hands it over, so the next check sees only what came after this
    // one.
    std::string TakeHeard() { return std::exchange(_heard, {}); }

    // The word of the gesture to accept. Left empty it matches none, and a tap then goes through
    // all the handlers.
    std::string Takes;
    bool IsEditing = false;

private:
    // The word is written whether or not the gesture is taken, so the record shows the handlers
    // that were passed over as well as the one that accepted.
    bool Hear(const std::string& what) {
        _heard += what + " ";
        return what == Takes;
    }

    // Answers without writing anything down, so a press by itself leaves no word in the record.
    bool TryBeginCatPointerDown(Vec3) override { return Takes == "press"; }
    void BeginCatDrag(Vec3, Handle<TownCameraController>) override { Hear("lift"); }
    bool IsCatDragActive() const override { return true; }
    void UpdateCatDrag(Vec3) override {}
    void EndCatDrag(Vec3, Vec3Int) override { Hear("drop"); }
    void ResetCatDragTracking() override { Hear("reset"); }
    bool TryHandleManagementModeTap(Vec3Int, Vec3) override { return Hear("manage"); }
    bool TryHandleResellModeTap(Vec3Int, Vec3) override { return Hear("resell"); }
    bool TryHandlePaintModeTap(Vec3Int, Vec3) override { return Hear("paint"); }
    bool TryHandleCatTap(Vec3, Handle<TownCameraController>) override { return Hear("cat"); }
    bool TryHandleTileObjectTap(Vec3Int) override { return Hear("object"); }
    bool TryHandleCommandTap(Vec3, Vec3Int) override { return Hear("command"); }
    bool TryClearFocus(Handle<TownCameraController>) override { return Hear("clear"); }
    bool IsEditMode() const override { return IsEditing; }
    bool IsEditDragActive() const override { return false; }
    // Written as the finger comes down, whereas the tap handlers above are offered a finished tap.
    void HandleEditModePointerDown(Vec2, int, Vec3Int, Vec3) override { Hear("edit"); }
    void HandlePointerMove(Vec2, int, Vec3Int, Vec3) override {}
    void HandlePointerUp(Vec2, int) override {}
    void RefreshDragPreviewToCell(Vec3Int, Vec3) override {}
    bool TryHandleNonEditTap(Vec3Int) override { return Hear("editor"); }

    std::string _heard;
};

/// The shipped town under a real finger.
class TownByHand : public WindowTest {
protected:
    TownByHand() { LoadTown(); }

    void LoadTown() {
        // The old town goes first, so that names looked up afterwards cannot lead to an object of
        // the town before.
        if (const auto town = Scenes::Find(SceneName::Town)) Scenes::Unload(town);
        Scenes::Load(SceneName::Town);
        Tick(3);
    }
    // The area is 1 wide and 10 high, so on an upright screen its height decides the view: half of
    // 10 gives a size of 5.
    void LookAt(Vec2 point) { View().FrameWorldAreaOnce(point, {1, 10}, true, 1); }
    Listener& Listen() {
        // The shipped interaction is removed at once, since otherwise it would act on the same
        // taps as the rig below. The rig has ground from -40 to 40 on both axes, so a tap in the
        // middle meets land, and its camera does not pan under a drag.
        Named("Interaction")->DestroyNow();
        const auto root = Make(R"(
            <Object>
              <TownPointerInputSystem/><TownInteractionModeController/>
              <TownPointerInputRouter tilemapSystem="Plot" targetCamera="Eye"/>
              <TownTilemapSystem name="Plot">
                <Grid/>
                <Tilemap name="GroundTilemap"><fill from="-40 -40" to="40 40" tiles="Particles/Dot"/></Tilemap>
                <Tilemap name="ObjectTilemap"/>
              </TownTilemapSystem>
              <Camera name="Eye"><TownCameraController tilemapSystem="Plot" enablePan="false"/></Camera>
            </Object>)");
        // Added after the rest of the rig was built, so the router has to look for its handlers
        // again before it can find this one.
        Listener& listener = *root->AddComponent<Listener>();
        root->GetComponent<TownPointerInputRouter>()->RefreshBindings();
        Tick();
        return listener;
    }

    static TownCameraController& View() { return *Get<TownCameraController>("TownCamera"); }
    static Vec2 ViewCenter() { return View().Object().Position(); }
    static TownTilemapSystem& Land() { return *Get<TownTilemapSystem>("Land"); }
};

TEST_F(TownByHand, BuysARegionThroughItsBubbleAndKeepsIt) {
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    Click("UnlockRegionBubble_1/Button");
    Click("BuyRegionWindow/CancelButton");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyRegion));

    // Four coins are too few for the price of 5, so a message comes up in place of a sale and the
    // region stays locked.
    Save().SetCoin(4);
    Click("UnlockRegionBubble_1/Button");
    Click("BuyRegionWindow/ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_FALSE(Save().HasUnlockedRegion(1));
    Await(UI().Pop(false));
    Settle();

    Save().SetCoin(20);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_EQ(TextOf("BuyRegionWindow/TitleText"), "Town Hall Square");
    // Two presses in a row on the same button must buy once: 20 coins become 15, not 10.
    Tap("BuyRegionWindow/ConfirmButton");
    Click("BuyRegionWindow/ConfirmButton");
    EXPECT_EQ(Save().Coin(), 15);
    EXPECT_FALSE(Named("UnlockRegionBubble_1"));
    EXPECT_TRUE(Named("UnlockRegionBubble_2"));

    // Loaded again from the save, the bought region has no block left, while region 2 still has
    // its own.
    LoadTown();
    EXPECT_FALSE(Land().IsRegionRegistered(1));
    EXPECT_TRUE(Land().IsRegionRegistered(2));
}

TEST_F(TownByHand, EveryPresetStandsInItsOwnRegion) {
    for (const auto& [region, presets] : GameDataContainer::RegionPresetTilesByRegionId()) {
        for (const RegionPresetTileData& preset : presets) {
            const Vec3Int near(preset.GridX, preset.GridY, 0);
            const Vec2Int size = *TownPlacementSystem::TryGetFootprintSize(preset.TileObjectId, false);
            // The footprint's first cell and the one diagonally opposite. For an object of 3 by 2
            // at (22, 2) these are (22, 2) and (24, 3). A cell under no block counts as region 0,
            // the land that is open from the start.
            for (const Vec3Int cell : {near, near + Vec3Int(size - 1, 0)}) {
                EXPECT_TRUE(Land().HasGroundTile(cell));
                EXPECT_EQ(Land().GetRegionBlockIndexAtCell(cell).value_or(0), region) << preset.TileObjectId;
            }
        }
    }
}

TEST_F(TownByHand, ADragPansFromABubbleButNotFromAButtonAndSpringsBackAtTheEdge) {
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    const Vec2 start = ViewCenter();
    Show(R"(<Button name="Hud" anchor="top" size="400"/>)");
    // A drag that begins on a screen button belongs to that button, so the view must not move at
    // all.
    Drag(CenterOf("Hud"), {0, -600});
    Release();
    RunFor(1);
    EXPECT_NEAR(glm::distance(ViewCenter(), start), 0, 0.01f);

    // The first fifth passes the threshold; the rest is two units at this size.
    Drag(CenterOf("UnlockRegionBubble_1/Button"), {480, 0});
    Release();
    RunFor(1);
    EXPECT_NEAR(ViewCenter().x, start.x - 2, 0.02f);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyRegion));

    // Pushed far past the land, the view comes to rest with its left edge 1.5 units outside the
    // ground.
    View().ApplyExternalPan({-100, 0});
    RunFor(3);
    EXPECT_NEAR(View().TargetCamera()->WorldRect().Min.x, Land().GroundTilemap()->Bounds().Min.x - 1.5f, 0.03f);
}

TEST_F(TownByHand, ZoomsWithinLimitsThatGrowWithTheTown) {
    // Negative notches zoom out. The wait lets the view finish easing, so the size returned is the
    // one it settles on.
    const auto zoomBy = [&](float notches) {
        InputFeed::Wheel(Middle, notches);
        RunFor(1.5f);
        return View().CurrentOrthoSize();
    };
    EXPECT_NEAR(zoomBy(-50), 8, 0.01f);
    // The widest view follows the regions in the save: 8 for the town as it starts, 10 once region
    // 1 is open as well.
    Save().Town().SetUnlockedRegionIndices({0, 1});
    EXPECT_NEAR(zoomBy(-50), 10, 0.01f);
    // While the lock is on, even 50 notches inward change nothing.
    View().SetExternalInputLocked(true);
    EXPECT_NEAR(zoomBy(50), 10, 0.01f);
    View().SetExternalInputLocked(false);

    // The fingers go from 50 to 530 apart, which is more than enough to reach the closest view, 3.
    // A pinch is followed without easing, so the size is read at once and compared exactly.
    Press(Middle, 0);
    Press(Middle + Vec2(50, 0), 1);
    MoveTo(Middle + Vec2(530, 0), 1);
    EXPECT_EQ(View().CurrentOrthoSize(), 3);
    Release(0);
    Release(1);
    RunFor(0.5f);

    // The desktop's wheel stands for the pinch: six notches reach across the whole range, as a pinch would.
    for (int notch = 0; notch < 6; ++notch) {
        InputFeed::Wheel(Middle, -1);
        RunFor(0.1f);
    }
    // No further notches: this just waits for the last of the six to settle.
    EXPECT_NEAR(zoomBy(0), 10, 0.01f);
}

// Every finger's press is judged as it comes down, whether or not the camera reads gestures then: one refused, while
// the camera was held, pinches nothing with a second finger once the camera is free.
TEST_F(TownByHand, AFingerRefusedAsItCameDownStartsNoPinch) {
    const float size = View().CurrentOrthoSize();
    const auto pinch = [&] {
        Press(Middle + Vec2(50, 0), 1);
        MoveTo(Middle + Vec2(530, 0), 1);
        return View().CurrentOrthoSize();
    };
    // The camera has to be locked before the finger comes down, for it is the moment of the press
    // that is judged.
    View().SetExternalInputLocked(true);
    {
        // The guard covers this one press and ends with the block, before the camera is freed. The
        // second finger is then judged in the ordinary way.
        const ScopeGuard asking = PressRule::Asking(Time::UnscaledNow());
        PressNow(Middle, 0);
    }
    View().SetExternalInputLocked(false);
    EXPECT_EQ(pinch(), size);
    // Both fingers must be up before the second half, so that finger 0 comes down afresh and is
    // accepted this time.
    Release(0);
    Release(1);

    Press(Middle, 0);
    EXPECT_LT(pinch(), size) << "the first finger taken and the second beside it, the fingers pinch";
}

// Declared ahead because a case holds a function that takes the fixture, and the fixture in turn
// is parameterized by the case.
class TownCameraFigures;

/// Where the town's camera stands after a hand or a call has had it for some frames, as it stood before its sums moved
/// to the engine: centre, size and widest size, each to the last bit.
struct TownCameraCase {
    const char* Name;
    std::function<void(TownCameraFigures&)> Act;
    // Frames to let pass after Act. With 0 the figures are read straight after the call, before
    // any easing.
    int Frames;
    Vec2 Eye;
    float Zoom;
    float Widest;

    // GoogleTest finds this by its name and prints the case by it; without it a failure would show
    // the struct's raw bytes.
    friend void PrintTo(const TownCameraCase& row, std::ostream* out) { *out << row.Name; }
};

class TownCameraFigures : public TownByHand, public testing::WithParamInterface<TownCameraCase> {
public:
    // Public, because the cases are plain lambdas and cannot reach the protected View of the base.
    static TownCameraController& Lens() { return View(); }
    static void Wheel(float notches) { InputFeed::Wheel(Middle, notches); }
    /// Two fingers this far apart, the second then moved to that distance; both stay down.
    void Pinch(float from, float to) {
        Press(Middle, 0);
        Press(Middle + Vec2(from, 0), 1);
        MoveTo(Middle + Vec2(to, 0), 1);
    }
};

TEST_P(TownCameraFigures, StayToTheLastBit) {
    const TownCameraCase& row = GetParam();
    row.Act(*this);
    Tick(row.Frames);
    // Compared as bits, the smallest change in the last place fails, and so does 0 against -0,
    // which compare equal as floats. On failure the figures are printed with nine significant
    // digits, enough to tell any two floats apart.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const Vec2 eye = ViewCenter();
    const float zoom = View().CurrentOrthoSize();
    const float widest = View().GetMaxOrthoSize();
    const std::string seen = fmt::format("{{{:.9g}f, {:.9g}f}}, {:.9g}f, {:.9g}f", eye.x, eye.y, zoom, widest);
    EXPECT_EQ(bits(eye.x), bits(row.Eye.x)) << seen;
    EXPECT_EQ(bits(eye.y), bits(row.Eye.y)) << seen;
    EXPECT_EQ(bits(zoom), bits(row.Zoom)) << seen;
    EXPECT_EQ(bits(widest), bits(row.Widest)) << seen;
}

using Hand = TownCameraFigures;

// Untouched, the view stands at (-9.2, -7.7) with size 6.5, as the rows that only pinch or ease
// the size show. FramingAnAreaMidway heads for 3 * 1.2 / (9 / 16) = 6.4, and after five frames it
// has gone about 0.4 of the way, to 6.4596. CentredOnAnAreaNearTheEdge has its size from the
// width: 2 / (9 / 16) = 3.5556, where the height would need just 2. The two pans by -100 differ
// only in frames, 6 and 180, and so hold both the way and its end.
INSTANTIATE_TEST_SUITE_P(
    Hands, TownCameraFigures,
    testing::Values(
        TownCameraCase{
            "AtTheOrigin", [](Hand& hand) { hand.Lens().ResetViewToWorldOrigin(true); }, 0, {-10.f, -6.25f}, 8.f, 8.f},
        TownCameraCase{"FramingAnAreaMidway",
                       [](Hand& hand) { hand.Lens().FrameWorldAreaOnce({4, -3}, {6, 4}, false, 1.2f); },
                       5,
                       {-5.22571087f, -5.80329132f},
                       6.45964479f,
                       8.f},
        TownCameraCase{"CentredOnAnAreaNearTheEdge",
                       [](Hand& hand) { hand.Lens().CenterOnWorldArea({-15, 0}, {4, 4}, true, 1); },
                       1,
                       {-15.f, 0.f},
                       3.55555558f,
                       8.f},
        TownCameraCase{"PannedPastTheEdgeSpringingBack",
                       [](Hand& hand) { hand.Lens().ApplyExternalPan({-100, 0}); },
                       6,
                       {-19.7715511f, -7.69999981f},
                       6.5f,
                       8.f},
        TownCameraCase{"PannedPastTheEdgeAtRest",
                       [](Hand& hand) { hand.Lens().ApplyExternalPan({-100, 0}); },
                       180,
                       {-28.8532524f, -7.69999981f},
                       6.5f,
                       8.f},
        TownCameraCase{"PannedBelowWithRoomToSpare",
                       [](Hand& hand) {
                           // Switched on before the pan, so that the wider limit at the bottom
                           // already applies when the view is pushed down.
                           hand.Lens().SetExtraBottomPanEnabled(true);
                           hand.Lens().ApplyExternalPan({0, -100});
                       },
                       180,
                       {-9.19999981f, -12.0095024f},
                       6.5f,
                       8.f},
        TownCameraCase{"FocusingAPoint",
                       [](Hand& hand) { hand.Lens().FocusOnWorldPosition({3, 2}, 0.3f); },
                       5,
                       {-4.27662992f, -4.83475971f},
                       6.5f,
                       8.f},
        TownCameraCase{
            "WheelOutMidway", [](Hand& hand) { hand.Wheel(-3); }, 4, {-9.19999981f, -7.69664574f}, 6.95647669f, 8.f},
        TownCameraCase{"WheelOutToALimitThatGrowsWithTheTown",
                       [](Hand& hand) {
                           // The regions are set before the wheel turns, so the limit is already
                           // 10 when the 50 notches ask for far more.
                           CurrentSave().Town().SetUnlockedRegionIndices({0, 1});
                           hand.Wheel(-50);
                       },
                       90,
                       {-9.19999981f, -5.50950003f},
                       10.f,
                       10.f},
        TownCameraCase{"PinchingFollowsAtOnce",
                       [](Hand& hand) { hand.Pinch(50, 150); },
                       0,
                       {-9.19999981f, -7.69999981f},
                       4.9000001f,
                       8.f},
        TownCameraCase{"EasingToASize",
                       [](Hand& hand) { hand.Lens().SetOrthoSize(5, false); },
                       4,
                       {-9.19999981f, -7.69999981f},
                       6.04352331f,
                       8.f}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TownByHand, FocusesAFlippedObjectByItsFlippedFootprint) {
    // Plain art stands in for the bench's own, so the test needs nothing but its footprint.
    AddResource("Town/Objects/1005.xml", R"(<SpriteRenderer sprite="Particles/Dot"/>)");
    const Vec3Int cell(-22, -8, 0);
    ASSERT_TRUE(Scenes::FindComponent<TownPlacementSystem>()->TryPlaceByIndex(1005, cell, true));
    View().FocusOnTileObject(Scenes::FindComponent<TownRuntimeSet>()->TryGetTileObjectControllerByOrigin(cell), 0.5f);
    RunFor(1.5f);
    // The flipped bench covers 1 by 3. A camera that used the unflipped 3 by 1 would centre on a
    // different point and miss by more than 0.01.
    EXPECT_NEAR(glm::distance(ViewCenter(), Vec2(Land().GetFootprintCenterWorld(cell, {1, 3}))), 0, 0.01f);

    // When the time is up the focus ends but the view stays at (20, 20); it is not pulled back by
    // itself.
    View().FocusOnWorldPositionForSeconds({20, 20}, 0.5f, 0.5f);
    RunFor(2);
    EXPECT_FALSE(View().IsFocusing());
    EXPECT_NEAR(ViewCenter().x, 20, 0.01f) << "the limits wait for the player's next pan";
}

TEST_F(TownByHand, OffersATapToTheHandlersInOrder) {
    Listener& listener = Listen();
    // The record shows where each tap stopped. A cat or an object that takes it ends the round
    // there, but a taken command still lets the editor hear the tap and only keeps it from
    // clearing the focus.
    for (const auto& [takes, heard] : {std::pair("", "cat object command editor clear "),
                                       {"cat", "cat "},
                                       {"object", "cat object "},
                                       {"command", "cat object command editor "}}) {
        listener.Takes = takes;
        Tap(Middle);
        EXPECT_EQ(listener.TakeHeard(), heard);
    }
    // The mode changes while the finger is down, so the release no longer makes a tap in either
    // mode.
    Press(Middle);
    SceneServices::TryGet<IInteractionMode>()->SetMode(TownInteractionMode::Paint);
    Release();
    EXPECT_EQ(listener.TakeHeard(), "");
    // In paint mode the tap goes to the paint handler alone, though Takes is still "command" and
    // it is not accepted. While editing, the press goes to the editor instead.
    Tap(Middle);
    listener.IsEditing = true;
    Tap(Middle);
    EXPECT_EQ(listener.TakeHeard(), "paint edit ");

    // A window on top keeps the tap from the town altogether, even while editing.
    AddWindow(WindowIds::WinStreak);
    Open(WindowIds::WinStreak);
    Tap(Middle);
    EXPECT_EQ(listener.TakeHeard(), "");
}

// What a card that went by itself uncovers, a level's result among them, takes no tap until it has stood a quarter
// second, and neither does the town while no window is up yet; a mode's end, Decorate's by its back or by Done, and a
// level's screen closing onto the town are the same.
TEST_F(TownByHand, TakesNoTapForAMomentAfterACardHasGone) {
    Listener& listener = Listen();
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    AddWindow(WindowIds::TownEdit);
    AddWindow(WindowIds::PlayArrowCore);
    for (const char* id : {"Card", WindowIds::TownEdit, WindowIds::PlayArrowCore}) {
        // A window can go by being popped off the top or by being removed by its id, and both must
        // start the pause.
        for (const bool isRemoved : {false, true}) {
            SCOPED_TRACE(fmt::format("{} {}", id, isRemoved ? "removed" : "popped"));
            Open(id);
            Await(isRemoved ? UI().RemoveWindow(id) : UI().Pop());
            // A tenth of a second is well within the quarter second, so this tap must be lost and
            // not merely delayed.
            RunFor(0.1f);
            TapNow(Middle);
            EXPECT_EQ(listener.TakeHeard(), "");
            // Once what the card uncovered has stood, a tap acts.
            Tap(Middle);
            EXPECT_EQ(listener.TakeHeard(), "cat object command editor clear ");
        }
    }
}

// A screen that stands aside while the camera shows the town, as the main screen does while the land lesson frames its
// block as the screen comes back after a card, is still what the burst of taps was meant for: they reach nothing, not
// the town where its button stood, and the first tap once it is back presses the button.
TEST_F(TownByHand, TakesNoTapWhileTheScreenStandsAsideForTheCamera) {
    Listener& listener = Listen();
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Play" size="300 150"/></UIWindow>)");
    const auto main = Open(WindowIds::Main);
    const EventCounter play(Get<Button>("Play")->OnClick);
    // The guard holds the screen aside until it is run below. Middle is where the Play button
    // stands when the screen is in place, so the three taps could reach the town or the button if
    // either were listening.
    ScopeGuard aside = StepAsideFor(main, Handle<ITownCamera>(&View()));
    for (int tap = 0; tap < 3; ++tap) {
        Tap(Middle);
        RunFor(0.1f);
    }
    EXPECT_EQ(listener.TakeHeard(), "");
    EXPECT_EQ(play.Count, 0);
    aside.Run();
    Tap(Middle);
    // Both are checked together: the button was pressed once, and the town beneath it heard
    // nothing.
    EXPECT_EQ(std::pair(listener.TakeHeard(), play.Count), std::pair(std::string(), 1));
}

// While a card that leaves the main screen's buttons in sight plays its hide, a tap on Play, which takes no press
// until the card has gone, reaches nothing: neither the town beneath it nor Play.
TEST_F(TownByHand, TakesNoTapOverTheScreenUncoveredWhileTheCardHides) {
    Listener& listener = Listen();
    AddWindow(WindowIds::Main, R"(<UIWindow><Button name="Play" size="300 150"/></UIWindow>)");
    // The panel is small and set 500 off the centre, so Play stays in sight in the middle while
    // the card is up.
    AddWindow("Card", R"(<UIWindow transition="Popup"><Image name="Panel" at="0 500" size="200 100"/></UIWindow>)");
    Open(WindowIds::Main);
    const EventCounter play(Get<Button>("Play")->OnClick);
    Open("Card");
    // Not awaited yet: after a single tick the card is still playing its hide, which the assertion
    // confirms. Were it gone already, the tap would be testing something else.
    Task<> gone = UI().Pop();
    Tick();
    ASSERT_TRUE(Named("Card")->IsActive());
    TapNow(Middle);
    EXPECT_EQ(std::pair(listener.TakeHeard(), play.Count), std::pair(std::string(), 0));
    // The hide has to finish before the next tap, which then presses the button once.
    Await(std::move(gone));
    Tap(Middle);
    EXPECT_EQ(std::pair(listener.TakeHeard(), play.Count), std::pair(std::string(), 1));
}

// The last taps of a burst on a card's button, where the town's price bubble lies under it, open no purchase; half a
// second after the card a tap on it acts at once.
TEST_F(TownByHand, ABubbleTakesNoTapForAMomentAfterACardHasGone) {
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    const Vec2 bubble = CenterOf("UnlockRegionBubble_1/Button");
    // Each round opens a fresh card and taps at a different moment after it has gone. The last,
    // 0.3, is past the quarter second that holds for the bare town, so a bubble keeps still for
    // longer than the ground does.
    for (const Seconds after : {0.f, 0.15f, 0.3f}) {
        SCOPED_TRACE(after);
        Open("Card");
        Await(UI().RemoveWindow("Card"));
        RunFor(after);
        Tap(bubble);
        Settle();
        EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyRegion));
    }
    Open("Card");
    Await(UI().RemoveWindow("Card"));
    RunFor(0.5f);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion));
}

TEST_F(TownByHand, HoldingLiftsACatAndSwipingDoesNot) {
    Listener& listener = Listen();
    // The listener accepts the press on a cat, which is what makes a lift possible at all.
    listener.Takes = "press";
    // The finger moves straight away, so this is a swipe: resting for 0.3 seconds afterwards no
    // longer lifts the cat.
    Drag(Middle, {200, 0});
    RunFor(0.3f);
    Release();
    EXPECT_EQ(listener.TakeHeard(), "reset ");

    Press(Middle);
    // Held still first, then moved, the finger lifts the cat. At x = 60 it is inside the left
    // margin, where carrying a cat moves the view.
    RunFor(0.2f);
    MoveTo({60, Middle.y});
    RunFor(1);
    Release();
    // The view must stand still once the cat is dropped; had it gone on for this second too, it
    // would be near -8 and not -4.
    RunFor(1);
    EXPECT_EQ(listener.TakeHeard(), "lift drop reset ");
    EXPECT_NEAR(Named("Eye")->Position().x, -4, 0.2f) << "half way into the margin is half the speed";
}

TEST_F(TownByHand, DrawsItsOwnLayersAtOnceAfterASuspensionAndRunsTwoFramesLater) {
    const auto town = SceneServices::TryGet<ITownSuspend>();
    const uint32_t mask = View().TargetCamera()->CullingMask();
    // Given every layer back, the town's camera would draw the preview's stage over the town.
    ASSERT_NE(Layers::Mask("Preview"), 0u);
    ASSERT_EQ(mask & Layers::Mask("Preview"), 0u);
    // Suspended again before the resume has run its two frames. The unfinished resume must not
    // wake the town later, nor may the mask of 0 be remembered as the one to restore.
    town->Suspend();
    town->Resume();
    Tick();
    town->Suspend();
    // Suspending twice is undone by the single Resume below, so the calls are not counted.
    town->Suspend();
    Tick(3);
    EXPECT_EQ(View().TargetCamera()->CullingMask(), 0u);

    town->Resume();
    // The picture is back within the call, while the simulation stays suspended until the second
    // frame after it.
    EXPECT_EQ(View().TargetCamera()->CullingMask(), mask);
    Tick();
    EXPECT_TRUE(town->IsSuspended());
    Tick();
    EXPECT_FALSE(town->IsSuspended());

    // A town loaded anew starts running, even if the one before it was left suspended.
    town->Suspend();
    LoadTown();
    EXPECT_FALSE(TownSimulationGate::IsSuspended());
}

TEST_F(TownByHand, PiecesFollowTheirCatAndAreUsedAgain) {
    TownWorldUiSystem& ui = *TownWorldUiSystem::FindOrCreateInstance();
    const auto cat = SceneObject::Create("Cat");
    const int first = ui.PlayHappinessChange(cat, {}, false);
    const auto piece = ui.TryGetSpawnedUi(first)->Instance;
    EXPECT_FALSE(piece->Find("GainIcon")->IsActive());
    cat->SetPosition(Vec2(3, 4));
    Tick();
    // The piece keeps the last place of its cat, y = 4, once the cat is gone.
    cat->Destroy();
    Tick(2);
    EXPECT_NEAR(piece->Position().y, 4, 0.001f);
    RunFor(2.4f);
    // Nothing is left to remove, as the piece has ended by itself in the meantime.
    EXPECT_FALSE(ui.Despawn(first));

    // The same instance comes back under a new number, so an old number cannot reach the new
    // piece. Its opacity must be full again after the fade of its first use.
    const int second = ui.PlayHappinessChange(nullptr, {}, true);
    EXPECT_NE(second, first);
    EXPECT_EQ(ui.TryGetSpawnedUi(second)->Instance, piece);
    EXPECT_EQ(piece->GetComponent<CanvasGroup>()->Alpha(), 1);

    const int timed = ui.PlayTransientWorldUi(Template::Parse("<Object/>"), nullptr, {}, {}, 1);
    const int name = ui.ShowTileObjectName({}, 1000);
    const int thought = ui.PlayCatThinking(nullptr, {}, Sprite::Load("UI/Icons/Cat"), false);
    // Long enough for the piece with one second to live and for the thought to end, whereas a name
    // stays until it is despawned.
    RunFor(6);
    EXPECT_FALSE(ui.TryGetSpawnedUi(timed) || ui.TryGetSpawnedUi(thought));
    EXPECT_TRUE(ui.Despawn(name));
}

TEST_F(TownByHand, AThoughtSeenFromCloseByKeepsTheSizeOnScreenThatItHasFromFurther) {
    TownWorldUiSystem& ui = *TownWorldUiSystem::FindOrCreateInstance();
    // Makes a new thought for each size and takes it away again after reading its scale, so one
    // round cannot disturb the next.
    const auto sizeSeenFrom = [&](float orthoSize) {
        View().SetOrthoSize(orthoSize, true);
        Tick();
        const int thought = ui.PlayCatThinking(nullptr, {}, Sprite::Load("UI/Icons/Cat"), false);
        RunFor(1);
        const float size = ui.TryGetSpawnedUi(thought)->Instance->LocalScale().x;
        ui.Despawn(thought);
        return size;
    };
    const float far = sizeSeenFrom(8);
    EXPECT_FLOAT_EQ(sizeSeenFrom(5), far);
    // So that it stays clear of the card with the cat's name at the top of the screen.
    EXPECT_NEAR(sizeSeenFrom(3.5f), far * 3.5f / 5, 0.001f);
}

TEST_F(TownByHand, ABubbleOnScreenIsNoLargerCloseUpThanAtTheTownsViewNorSmallerFarOut) {
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    const auto widthSeenFrom = [&](float orthoSize) {
        View().SetOrthoSize(orthoSize, true);
        RunFor(0.1f);
        return BoundsOf("UnlockRegionBubble_1/Button").Width();
    };
    const float atTheTownsView = widthSeenFrom(6.5f);
    // Guards the comparisons below, which would hold just as well for a bubble of no width.
    ASSERT_GT(atTheTownsView, 50);
    // Close up, after a toy game or on the first launch, it keeps that size, and it can still be tapped.
    for (const float close : {5.f, 3.5f, 3.f}) EXPECT_NEAR(widthSeenFrom(close), atTheTownsView, 0.5f) << close;
    Click("UnlockRegionBubble_1/Button");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion));
    Await(UI().Pop(false));
    // Further out it shrinks with the town, as far as the widest view the town allows.
    for (const float far : {8.f, 12.f}) {
        const float width = widthSeenFrom(far);
        // At size 8 the bubble is 6.5 / 8 = 0.81 as wide as in the town's view. The size is read
        // back from the camera, because the 12 asked for may be cut to the widest view allowed.
        EXPECT_NEAR(width, atTheTownsView * 6.5f / View().CurrentOrthoSize(), 0.5f) << far;
    }
}

TEST_F(TownByHand, ThePriceComesIntoAViewOfItsBlockThatLeavesOutItsCell) {
    // As the region's lesson frames it: on a 9:21 screen the widest view the town allows shows only the block's middle,
    // without the corner cell that the price takes for the town's first view.
    for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260), Vec2Int(720, 1280)}) {
        Screen::SetSize(size);
        // Loaded after the screen has its new size, so each town starts out on the screen it is
        // tested on.
        LoadTown();
        Await(View().FrameWorldAreaAsync(*Land().TryGetRegionBlockCenterWorld(1), *Land().TryGetRegionBlockWorldSize(1),
                                         1.5f, 2));
        RunFor(0.5f);
        const Rect price = BoundsOf("UnlockRegionBubble_1/Button");
        const std::string at = fmt::format("{}x{}: ({}, {}) to ({}, {})", size.x, size.y, price.Min.x, price.Min.y,
                                           price.Max.x, price.Max.y);
        // The whole button must be on the screen, not just its middle, and then it must answer a
        // click as well.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(price.Min, Vec2(0))) &&
                    glm::all(glm::lessThanEqual(price.Max, Vec2(size))))
            << at;
        Click("UnlockRegionBubble_1/Button");
        ASSERT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion)) << at;
        Await(UI().Pop(false));
    }
}

TEST_F(TownByHand, AThoughtBesideTheRopeNeverHidesTheLandsPrice) {
    const Vec3 sign = *Land().TryGetRegionBlockCenterWorld(1);
    TownWorldUiSystem& ui = *TownWorldUiSystem::FindOrCreateInstance();
    const int thought = ui.PlayCatThinking(nullptr, sign, Sprite::Load("UI/Icons/Cat"), false);
    RunFor(0.5f);
    const Handle<Canvas> bubble = Get<Canvas>("UnlockRegionBubble_1");
    ASSERT_TRUE(bubble);
    const SortKey price = bubble->Sorting();
    const SortKey wish = ui.TryGetSpawnedUi(thought)->Instance->GetComponentInParent<Canvas>()->Sorting();
    // The order within a layer settles which is drawn on top only if both share the layer, so that
    // is checked first.
    EXPECT_EQ(price.Layer, wish.Layer);
    EXPECT_GT(price.Order, wish.Order);
    // Nor does it lie under the price: one that would stand right on it rises over it.
    const Vec2 onThePrice =
        Vec2(sign) + Vec2(bubble->Object().Position() - ui.TryGetSpawnedUi(thought)->Instance->Position());
    const int under = ui.PlayCatThinking(nullptr, onThePrice, Sprite::Load("UI/Icons/Cat"), false);
    RunFor(0.5f);
    for (const auto& graphic : ui.TryGetSpawnedUi(under)->Instance->GetComponentsInChildren<Graphic>()) {
        // Parts that are switched off are not drawn, so they may overlap the price.
        if (graphic->IsActiveAndEnabled())
            EXPECT_FALSE(graphic->Rect().ScreenBounds().Overlaps(BoundsOf("UnlockRegionBubble_1/Button")));
    }
    // It stays a bubble of the town's world canvas, seen and touched through the town's camera.
    EXPECT_EQ(bubble->Mode(), CanvasMode::World);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion));
}

TEST(WorldBubbles, StayHiddenWhileAnyRequesterHidesThemWhateverTheOrder) {
    // Only the addresses count: two variables with the same value are still two requesters.
    const int edit = 0, resale = 0;
    // A mode's show comes before the outgoing screen's hide.
    WorldBubbleBase::SetAllBubblesVisible(&edit, false);
    WorldBubbleBase::SetAllBubblesVisible(&resale, false);
    // The one that asks to show again is not the one still hiding, so the bubbles stay hidden.
    WorldBubbleBase::SetAllBubblesVisible(&edit, true);
    EXPECT_FALSE(WorldBubbleBase::AreAllBubblesVisible());
    // Asking twice counts once.
    WorldBubbleBase::SetAllBubblesVisible(&resale, false);
    WorldBubbleBase::SetAllBubblesVisible(&resale, true);
    EXPECT_TRUE(WorldBubbleBase::AreAllBubblesVisible());
    // Showing without having hidden changes nothing, so the requests cannot fall out of balance.
    WorldBubbleBase::SetAllBubblesVisible(&edit, true);
    EXPECT_TRUE(WorldBubbleBase::AreAllBubblesVisible());
}

TEST_F(TownByHand, HiddenBubblesTakeNoTapsAndNewOnesComeUpHidden) {
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    // The town is loaded while the request stands, so its bubbles are made hidden and not hidden
    // later.
    LoadTown();
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    Click("UnlockRegionBubble_1/Button");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyRegion));
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    // Shown again, it comes into the view of its block first.
    RunFor(0.1f);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion));
}

TEST_F(TownByHand, ABubbleUnderTheScreensButtonsFadesAndTakesNoTapsUntilItComesOut) {
    LoadTown();
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    const auto group = Named("UnlockRegionBubble_1")->GetComponent<CanvasGroup>();
    const Rect everywhere{{-1e4f, -1e4f}, {1e4f, 1e4f}};
    // The covered area reaches far beyond the screen, so the bubble lies under it wherever the
    // camera has put it.
    HudCover::Set(std::span(&everywhere, 1));
    RunFor(0.5f);
    // Covered, the bubble fades; hidden by a request, its opacity goes to exactly 0, as the check
    // further down shows.
    EXPECT_LT(group->Alpha(), 0.5f);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyRegion));

    // Out from under them while every bubble is hidden, it stays hidden.
    WorldBubbleBase::SetAllBubblesVisible(this, false);
    HudCover::Clear();
    RunFor(0.5f);
    EXPECT_EQ(group->Alpha(), 0);
    // The two reasons to be out of sight are kept apart, and with both gone the bubble is fully
    // back and takes a click again.
    WorldBubbleBase::SetAllBubblesVisible(this, true);
    RunFor(0.5f);
    EXPECT_EQ(group->Alpha(), 1);
    Click("UnlockRegionBubble_1/Button");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::BuyRegion));
}

TEST_F(TownByHand, ABubbleDoesNotFadeForItsGuidingArrowUnderTheScreensButtons) {
    LoadTown();
    LookAt(*Land().TryGetRegionBlockCenterWorld(1));
    Named("UnlockRegionBubble_1/Pointer")->SetActive(true);
    RunFor(0.1f);
    const Rect arrow = UIRect::Of(*Named("UnlockRegionBubble_1/Pointer"))->ScreenBounds();
    // A small square at the arrow's middle stands for a screen button. The assertion makes sure
    // that it misses the bubble's own button, which would be a good reason to fade.
    const Rect tip = Rect::FromCenter(arrow.Center(), {2, 2});
    ASSERT_FALSE(UIRect::Of(*Named("UnlockRegionBubble_1/Button"))->ScreenBounds().Overlaps(tip));
    HudCover::Set(std::span(&tip, 1));
    RunFor(0.5f);
    EXPECT_EQ(Named("UnlockRegionBubble_1")->GetComponent<CanvasGroup>()->Alpha(), 1);
    // The cover is not part of the town, so it is cleared here and not left for whatever runs
    // next.
    HudCover::Clear();
}

TEST_F(TownByHand, EffectsClearThemselvesAway) {
    TownWorldParticleSystem& effects = *TownWorldParticleSystem::FindOrCreateInstance();
    EXPECT_TRUE(effects.PlayFirework({}) && effects.PlayCoinPop({}));
    EXPECT_TRUE(effects.PlayRegionOpen({}) && effects.PlayRegionOpen({1, 1}));
    // An unknown name is refused and must leave no child behind, which the counts below would
    // show.
    EXPECT_FALSE(effects.TrySpawn("unheard_of", {}));
    // The waits add up, so the counts are taken after 0.1, 2.1 and 3.1 seconds. The four effects
    // asked for above leave three children at the first count, and one fewer at each count after
    // it.
    for (const auto& [seconds, left] : {std::pair(0.1f, 3), {2, 2}, {1, 1}}) {
        RunFor(seconds);
        EXPECT_EQ(Named("TownWorldParticleRoot")->ChildCount(), left);
    }
}

}  // namespace
}  // namespace qm
