/*
 * Drives the town's edit mode with simulated fingers and button presses, then compares the save,
 * the placement data and what is drawn. The fixture loads the town scene, lays a bare plot of
 * ground and opens the edit window over the main one. A test usually puts pieces down with Put,
 * selects one with a tap, moves it with Carry or gathers several with Sweep, and resolves the
 * change with Push, Click or a tap elsewhere. Order matters: a piece has to be selected before a
 * drag moves it, and most moves stay provisional until confirmed.
 */
#include <gmock/gmock.h>

#include "core/Random.h"

#include "engine/canvas/UIRect.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/items/GameItemLogic.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/WindowTest.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/TownEditInputHandler.h"
#include "town/edit/display/TileObjectEditCell.h"
#include "town/edit/display/TownFootprintHighlightSystem.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/visuals/TownObjectVisualSystem.h"
#include "town/worldui/HudCover.h"

namespace qm {
namespace {

using testing::ElementsAre;
using Record = std::shared_ptr<TownTilePlacementSaveRecord>;

constexpr int Cushion = 1000;    // 2 by 2
constexpr int Post = 1002;       // 1 by 1
constexpr int Bench = 1005;      // 3 by 1
constexpr int Boardwalk = 1033;  // a floor of 1 by 1
constexpr int TeaGarden = 1;     // a theme of 6 by 6, whose teapot stands on (3, 3)

/// The town's scene with nothing but a plot of its own for ground. Cells are given from the plot's corner.
class EditMode : public WindowTest {
protected:
    // An offset added by Cell, so tests can write small coordinates. It also leaves room below
    // zero: {2, -5} becomes {202, 195}, still an ordinary cell but off the plot.
    static constexpr Vec2Int Corner{200, 200};
    static constexpr int Finger = 0;

    // The order counts. SetGround needs the tilemap that comes with the scene, and Main is opened
    // before TownEdit so that it lies underneath and is on top again once editing ends.
    EditMode() {
        RedDotWiring::Start(Save());
        AddWindow(WindowIds::Main);
        Scenes::Load(SceneName::Town);
        Tick();
        SetGround({10, 10});
        Open(WindowIds::Main);
        Open(WindowIds::TownEdit, true, true);
    }

    static TownEditInputHandler& Editor() { return *Scenes::FindComponent<TownEditInputHandler>(); }
    static TownPlacementSystem& Placement() { return *Scenes::FindComponent<TownPlacementSystem>(); }
    static TownTilemapSystem& Land() { return *Scenes::FindComponent<TownTilemapSystem>(); }
    static Vec3Int Cell(Vec2Int at) { return {Corner + at, 0}; }

    // Swaps the ground and leaves placed pieces and their records alone, so a test can shrink or
    // widen the plot around pieces that already stand there.
    static void SetGround(Vec2Int size) {
        Tilemap& ground = *Land().GroundTilemap();
        ground.ClearAllTiles();
        ForEachFootprintCell(Cell({0, 0}), size, [&](Vec3Int cell) { ground.SetTile(cell, {}); });
    }
    // Asks for an exact cell and expects that very cell back, so a placement that wandered
    // elsewhere fails here. The record is taken from the end of the save's list, where the new
    // piece has just been added. It is shared with the save, so a test can keep it and read later
    // moves through it.
    static Record Put(int id, Vec2Int at) {
        EXPECT_EQ(Placement().TryAutoPlace(id, Cell(at)), Cell(at));
        return Save().PlacedTiles().back();
    }
    static void AddPending(GameItemType type, int index) {
        GameLogic::Reward().EarnGameItem({type, 1, index}, GameItemSource::ShopPurchase);
    }
    static size_t PendingCount(GameItemType type) { return PendingRewardProcessor::GetPendingByType(type).size(); }

    /// A finger on the middle of a cell, or, given in cells from there, anywhere.
    void Down(Vec2Int at, Vec2 within = {}) {
        // The cell passed on is the one named by the caller, whatever the offset within it, while
        // the world point includes the offset. Over differs: it works out its cell from the world
        // point, so an offset can carry the finger into a neighbouring cell.
        Editor().HandleEditModePointerDown(Vec2(at) * 50.f, Finger, Cell(at), WorldAt(Vec2(at) + within));
    }
    void Over(Vec2Int at, Vec2 within = {}) {
        const Vec3 world = WorldAt(Vec2(at) + within);
        Editor().HandlePointerMove((Vec2(at) + within) * 50.f, Finger, Land().WorldToCell(world), world);
    }
    // Steps along the grid's own axes from the centre of the corner cell, so fractions of a cell
    // work and the grid need not be square to the world. For example, (1.5, 0) is the border
    // between the cells 1 and 2 along x.
    static Vec3 WorldAt(Vec2 at) {
        return Land().GetCellCenterWorld(Cell({0, 0})) + at.x * Land().XStep() + at.y * Land().YStep();
    }
    void Up() {
        Editor().HandlePointerUp({}, Finger);
        Tick();
    }
    void TapCell(Vec2Int at) {
        Down(at);
        Up();
    }
    // Goes to the target in a single move, without passing the cells between. The piece shifts by
    // the difference of the two cells, so it may be held at a cell other than its origin.
    void Carry(Vec2Int from, Vec2Int to) {
        Down(from);
        Over(to);
        Up();
    }
    // Stays down for 0.6 seconds before moving, which makes the press a hold that gathers pieces
    // instead of a drag that moves them. The list must not be empty, since its first cell is where
    // the finger goes down.
    void Sweep(std::vector<Vec2Int> cells) {
        Down(cells.front());
        RunFor(0.6f);
        for (const Vec2Int cell : cells) Over(cell);
        Up();
    }

    /// The buttons in the town that can be pressed.
    static std::vector<std::string> Buttons() {
        std::vector<std::string> names;
        for (const auto& button : Named("TownEditWorldUICanvas")->GetComponentsInChildren<Button>()) {
            if (button->IsInteractable()) names.push_back(button->Object().Name());
        }
        return names;
    }
    // Raises the click directly instead of sending a finger, so the button's place on the screen
    // has no bearing. A failed assertion leaves this helper but not the calling test, which runs
    // on without the press.
    void Push(const std::string& name) {
        ASSERT_THAT(Buttons(), testing::Contains(name));
        Get<Button>("TownEditWorldUICanvas/" + name)->OnClick.Raise();
        Settle();
    }
    // Recognises a mark by comparing the tile's sprite with the four known ones. A cell without a
    // tile, or with another sprite, gives an empty string.
    static std::string MarkAt(Vec2Int at) {
        const Tile* tile = Get<Tilemap>("HighlightTilemap")->GetTile(Cell(at));
        for (const char* mark : {"Fits", "Blocked", "Grouped", "Occupied"}) {
            if (tile && tile->Sprite == Sprite::Load(fmt::format("Town/Edit/Cells/{}", mark))) return mark;
        }
        return "";
    }

    /// Whether the save, the occupancy, the picture and the object's own id all agree on it.
    static testing::AssertionResult StandsAt(const Record& record, Vec2Int at, bool isFlipped = false) {
        const Vec2Int saved = Vec2Int(record->CellX, record->CellY) - Corner;
        if (saved != at || record->IsFlipped != isFlipped)
            return testing::AssertionFailure() << "saved at " << saved.x << ", " << saved.y;
        // A lookup by cell can also find a piece that merely covers it, so the origin is compared
        // as well.
        const auto info = Placement().TryGetPlacedTileInfo(Cell(at));
        if (!info || info->Origin != Cell(at) || info->IsFlipped != isFlipped)
            return testing::AssertionFailure() << "placed otherwise";
        const auto object = Scenes::FindComponent<TownRuntimeSet>()->TryGetTileObjectControllerByOrigin(Cell(at));
        // Comparing ids tells apart two pieces of the same kind, which would otherwise pass for
        // one another if they were mixed up.
        if (object->TileInstanceId() != record->InstanceId) return testing::AssertionFailure() << "it has another's id";
        // The drawn position is compared by cell, so a picture left behind at the old place fails
        // while a small offset inside the right cell does not.
        if (Land().WorldToCell(object->Object().Position()) != Cell(at) || object->IsFlippedX() != isFlipped) {
            return testing::AssertionFailure() << "drawn otherwise";
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(EditMode, APressSelectsWithinOneCellAndOnlyTheNextOneCarries) {
    const Record cushion = Put(Cushion, {2, 2});
    Put(Post, {7, 7});
    std::vector<int> announced;
    const auto watch = Editor().OnSelectedTileObjectChanged.Watch([&](int id) { announced.push_back(id); });

    // The cushion covers x from 2 to 3. A tap at x = 0 is two cells away and selects nothing; the
    // press at x = 1 is one cell away and selects it, but its drag moves nothing because the piece
    // was not selected beforehand.
    TapCell({0, 2});
    Carry({1, 2}, {5, 5});
    EXPECT_TRUE(StandsAt(cushion, {2, 2}));
    EXPECT_THAT(Buttons(), ElementsAre("FlipButton"));
    // The first tap is far from the cushion and just drops the selection, announced as 0. The
    // second one selects the post.
    TapCell({7, 7});
    TapCell({7, 7});
    EXPECT_THAT(announced, ElementsAre(Cushion, 0, Post));
}

TEST_F(EditMode, AMoveIsSavedAtOnceAndTakenBackUnlessConfirmed) {
    const Record bench = Put(Bench, {1, 1});
    TapCell({1, 1});
    // Held by its second cell, the bench shifts by (3, 3), from {1, 1} to {4, 4}. The save already
    // holds the new place before anything is confirmed.
    Carry({2, 1}, {5, 4});
    EXPECT_TRUE(StandsAt(bench, {4, 4}));
    // With a move still open, a tap on empty ground does not drop the selection, so the buttons
    // remain.
    TapCell({9, 9});
    EXPECT_THAT(Buttons(), ElementsAre("ConfirmButton", "CancelButton", "FlipButton"));

    Push("FlipButton");
    // Cancelling takes back the place but keeps the flip, and the bench stays selected, so the
    // next Carry needs no tap first.
    Push("CancelButton");
    EXPECT_TRUE(StandsAt(bench, {1, 1}, true));

    Carry({1, 1}, {6, 2});
    Push("ConfirmButton");
    EXPECT_THAT(Buttons(), ElementsAre());
    // Confirming ended the selection, so the bench has to be tapped again before it can be
    // carried.
    TapCell({6, 2});
    Carry({6, 2}, {0, 0});
    // Leaving the window with an open move acts like a cancel: the bench returns to the last
    // confirmed place, {6, 2}, and the grid and highlight tiles are removed.
    Click("ExitButton");
    EXPECT_TRUE(StandsAt(bench, {6, 2}, true));
    EXPECT_EQ(Get<Tilemap>("GridTilemap")->TileCount() + Get<Tilemap>("HighlightTilemap")->TileCount(), 0);
}

TEST_F(EditMode, ADragShowsWhatFitsAndABlockedDropSlipsAside) {
    const Record carried = Put(Cushion, {0, 0});
    const Record other = Put(Cushion, {5, 5});
    TapCell({0, 0});
    Down({0, 0});
    // The carried cushion now covers x 4 to 5 and y 5 to 6, the other one x 5 to 6 and y 5 to 6.
    // So {4, 5} is free, {5, 5} lies under both, and {6, 5} belongs to the other piece alone. The
    // carried piece's old cells get no mark.
    Over({4, 5});
    EXPECT_EQ(MarkAt({4, 5}), "Fits");
    EXPECT_EQ(MarkAt({5, 5}), "Blocked");
    EXPECT_EQ(MarkAt({6, 5}), "Occupied");
    EXPECT_EQ(MarkAt({0, 0}), "");
    EXPECT_THAT(Buttons(), ElementsAre());
    // Layers cannot be switched while a piece is in the air.
    EXPECT_FALSE(Editor().TrySetActiveEditLayer(TileObjectLayer::Floor));
    Up();
    // At x = 4 the cushion would overlap the other at x = 5, so it settles one cell to the left,
    // covering x 3 to 4.
    EXPECT_EQ(carried->CellX, Corner.x + 3);
    EXPECT_TRUE(StandsAt(other, {5, 5}));
}

TEST_F(EditMode, APieceMovesByTheCellsNearestTheFingersTravelWhereverItIsHeld) {
    const Record cushion = Put(Cushion, {4, 4});
    TapCell({4, 4});
    // The grips lie near the four corners of the cell. Held at -0.4 and carried by 1.6, the finger
    // ends at 1.2, which is in cell 1, yet the piece must move 2. Counting the cells under the
    // finger would therefore fail; it is the travel that is rounded.
    for (const Vec2 grip : {Vec2(-0.4f, -0.4f), Vec2(0.4f, -0.4f), Vec2(-0.4f, 0.4f), Vec2(0.4f, 0.4f)}) {
        for (const auto [travel, cells] :
             {std::pair(Vec2(1.6f, 0.7f), Vec2Int(2, 1)), std::pair(Vec2(-0.7f, -1.6f), Vec2Int(-1, -2))}) {
            SCOPED_TRACE(fmt::format("held at ({}, {}), carried by ({}, {})", grip.x, grip.y, travel.x, travel.y));
            Down({4, 4}, grip);
            Over({4, 4}, grip + travel);
            Up();
            EXPECT_TRUE(StandsAt(cushion, Vec2Int(4, 4) + cells));
            // Puts the cushion back on {4, 4}, still selected, so every round starts alike.
            Push("CancelButton");
        }
    }
}

TEST_F(EditMode, LeavingInMidDragShowsTheObjectWhereItStands) {
    const Record post = Put(Post, {1, 1});
    TapCell({1, 1});
    Down({1, 1});
    Over({6, 6});
    Editor().ExitEditMode();
    EXPECT_FALSE(Editor().IsEditDragActive());
    // The finger is still down when edit mode ends. Its later move and release must not bring the
    // drag back to life.
    Over({7, 7});
    Up();
    EXPECT_TRUE(StandsAt(post, {1, 1}));
}

TEST_F(EditMode, AFlipThatDoesNotFitIsOnlyShownUntilItIsResolved) {
    const Record bench = Put(Bench, {1, 1});
    Put(Post, {1, 3});
    TapCell({2, 1});
    // Flipped, the bench would cover {1, 1} to {1, 3}, and the post stands on the last of these.
    // The flip is drawn and marked as blocked, but the save keeps the unflipped state and no
    // selected id is reported meanwhile.
    Push("FlipButton");
    EXPECT_EQ(MarkAt({1, 3}), "Blocked");
    EXPECT_EQ(Editor().SelectedTileObjectId(), 0);
    EXPECT_FALSE(bench->IsFlipped);
    // A tap elsewhere gives up the unresolved flip, unlike an open move that fits, which survives
    // such a tap.
    TapCell({8, 8});
    EXPECT_TRUE(StandsAt(bench, {1, 1}));

    TapCell({2, 1});
    Push("FlipButton");
    // Moving to free ground resolves the conflict, and the place and the flip are then saved
    // together.
    Carry({1, 1}, {6, 1});
    EXPECT_TRUE(StandsAt(bench, {6, 1}, true));
    // Flipped, it no longer fits where it came from.
    EXPECT_THAT(Buttons(), ElementsAre("ConfirmButton", "FlipButton"));
}

TEST_F(EditMode, TheButtonsStandOverTheMiddleOfTheUnflippedFootprintAndStayThereOnAFlip) {
    Put(Bench, {3, 4});
    TapCell({4, 4});
    // Wherever the camera has gone, the row is not pushed back onto the screen here.
    Named("TownEditWorldUICanvas/ActionRow")->GetComponent<KeepOnScreen>()->SetEnabled(false);
    // Two flips return the bench to its unflipped shape, so the row is measured after flips have
    // happened but against the plain 3 by 1 footprint.
    Push("FlipButton");
    Push("FlipButton");
    const auto middleOf = [](const std::string& name) {
        return UIRect::Of(*Named("TownEditWorldUICanvas/" + name))->WorldBounds().Center();
    };
    const Vec2 footprint(Land().GetFootprintCenterWorld(Cell({3, 4}), {3, 1}));
    const Vec2 flip = middleOf("FlipButton");
    EXPECT_NEAR(flip.x, footprint.x, 0.01f);
    EXPECT_GT(flip.y, footprint.y);

    Push("FlipButton");
    EXPECT_NEAR(middleOf("FlipButton").x, flip.x, 0.01f);
    EXPECT_NEAR(middleOf("FlipButton").y, flip.y, 0.01f);
    // The bench is flipped now and covers x = 3, so the finger goes down one cell beside it, which
    // is near enough to carry it. It moves by (0, 2) to {3, 6}.
    Carry({4, 4}, {4, 6});
    const Vec2 moved(Land().GetFootprintCenterWorld(Cell({3, 6}), {3, 1}));
    // With three buttons in the row the middle one, Cancel, stands over the footprint's centre,
    // and the other two are equally far from it. The centre is still taken from the unflipped 3 by
    // 1 size.
    EXPECT_NEAR(middleOf("CancelButton").x, moved.x, 0.01f);
    EXPECT_NEAR(middleOf("FlipButton").x - middleOf("CancelButton").x,
                middleOf("CancelButton").x - middleOf("ConfirmButton").x, 0.01f);
}

// A tall piece's buttons stand over its top, not on it.
TEST_F(EditMode, TheButtonsStandClearOfATallPiecesPicture) {
    Put(Post, {3, 4});
    TapCell({3, 4});
    Named("TownEditWorldUICanvas/ActionRow")->GetComponent<KeepOnScreen>()->SetEnabled(false);
    Tick();
    const auto picture =
        Scenes::FindComponent<TownObjectVisualSystem>()->PictureBoundsOf({TileObjectLayer::Object, Cell({3, 4})});
    ASSERT_TRUE(picture);
    const Rect row = UIRect::Of(*Named("TownEditWorldUICanvas/ActionRow"))->WorldBounds();
    EXPECT_GE(row.Min.y, picture->Max.y) << row.Min.y << " under the top at " << picture->Max.y;
}

TEST_F(EditMode, ADropWithNoRoomAnywhereIsAConflict) {
    // Two cushions of four cells fill these eight cells exactly, so the dropped one has no free
    // place to slip to.
    SetGround({4, 2});
    const Record carried = Put(Cushion, {0, 0});
    Put(Cushion, {2, 0});
    TapCell({0, 0});
    Carry({0, 0}, {2, 0});
    // Neither confirming nor cancelling is offered in a conflict, and the layer stays locked.
    // Leaving the window puts the piece back.
    EXPECT_THAT(Buttons(), ElementsAre("FlipButton"));
    EXPECT_FALSE(Editor().TrySetActiveEditLayer(TileObjectLayer::Floor));
    Click("ExitButton");
    EXPECT_TRUE(StandsAt(carried, {0, 0}));
}

/// Where a piece is drawn on the screen as the camera stands now.
Rect DrawnOnScreen(Vec3Int origin) {
    const Camera& camera = *Scenes::FindComponent<TownCameraController>()->TargetCamera();
    const auto picture =
        Scenes::FindComponent<TownObjectVisualSystem>()->PictureBoundsOf({TileObjectLayer::Object, origin});
    // A piece without a picture gives an empty rectangle, so callers check the width before
    // relying on it.
    if (!picture) return {};
    const Vec2 a = camera.WorldToScreenPoint(picture->Min), b = camera.WorldToScreenPoint(picture->Max);
    // Sorts the two projected corners on each axis, so the result is a proper rectangle whichever
    // way the axes run on the screen.
    return {glm::min(a, b), glm::max(a, b)};
}

// A piece let go under a panel of the screen over the town (a bar along the bottom, a button at the side) stays where
// it was put, and the town moves until the whole piece shows beside the panel, on the screen.
TEST_F(EditMode, APieceLetGoUnderAPanelIsBroughtOutFromUnderIt) {
    SetGround({40, 40});
    const Record cushion = Put(Cushion, {20, 20});
    Scenes::FindComponent<TownCameraController>()->FrameWorldAreaOnce(Vec2(WorldAt({20, 20})), {12, 12}, true, 1);
    const Vec2 screen(Screen::Size());
    // The second round relies on the first: the cushion must be confirmed back on {20, 20} at its
    // end, because the next round taps it there.
    for (const bool isBar : {true, false}) {
        SCOPED_TRACE(isBar ? "under a bar" : "under a side panel");
        TapCell({20, 20});
        Carry({20, 20}, {21, 20});
        Push("ConfirmButton");
        Settle();
        // Over the lower half, or the right half, of where the piece shows.
        const Rect drawn = DrawnOnScreen(Cell({21, 20}));
        ASSERT_GT(drawn.Width(), 0);
        // The panels are built from where the piece shows right now. The bar reaches from the
        // bottom of the screen to the piece's middle, the side panel from its middle to the right
        // edge with 10 to spare above and below.
        const Rect panel = isBar ? Rect{{0, 0}, {screen.x, drawn.Center().y}}
                                 : Rect{{drawn.Center().x, drawn.Min.y - 10}, {screen.x, drawn.Max.y + 10}};
        // The cover is registered under this test and has to be cleared with the same key, or it
        // would still lie over the screen in the next round.
        HudCover::Set(std::span(&panel, 1), this);
        TapCell({21, 20});
        Carry({21, 20}, {20, 20});
        // Gives the camera time to move. The piece's cell must stay as it was dropped; what
        // changes is where it appears on the screen.
        RunFor(2.f);
        EXPECT_TRUE(StandsAt(cushion, {20, 20}));
        const Rect shown = DrawnOnScreen(Cell({20, 20}));
        EXPECT_FALSE(HudCover::Overlaps(shown)) << "drawn from " << shown.Min.x << ", " << shown.Min.y;
        EXPECT_TRUE(Rect({0, 0}, screen).Contains(shown.Min) && Rect({0, 0}, screen).Contains(shown.Max));
        HudCover::Clear(this);
        Push("ConfirmButton");
    }
}

TEST_F(EditMode, AGroupMovesAsOneOntoItsOwnCellsButNotOntoOthers) {
    const Record first = Put(Cushion, {0, 0});
    const Record second = Put(Cushion, {2, 0});
    const Record stranger = Put(Post, {8, 0});
    // Passing over the first cushion again does not take it out of the group.
    Sweep({{0, 0}, {2, 0}, {0, 0}});
    EXPECT_EQ(MarkAt({3, 1}), "Grouped");

    // Shifted by 5, the second cushion covers x 7 to 8 and meets the post at {8, 0}. A group does
    // not slip aside like a single piece: it stays blocked and can just be cancelled.
    Carry({0, 0}, {5, 0});
    EXPECT_EQ(MarkAt({8, 0}), "Blocked");
    EXPECT_THAT(Buttons(), ElementsAre("CancelButton"));
    Push("CancelButton");
    EXPECT_TRUE(StandsAt(first, {0, 0}));

    // The finger travels (2, -6), but the group is held at the plot's edge and moves by (2, 0).
    // The first cushion lands where the second stood, which is allowed because the second moves
    // along.
    Carry({0, 1}, {2, -5});
    Push("ConfirmButton");
    EXPECT_TRUE(StandsAt(first, {2, 0}));
    EXPECT_TRUE(StandsAt(second, {4, 0}));
    EXPECT_TRUE(StandsAt(stranger, {8, 0}));
}

TEST_F(EditMode, AHoldAddsToTheGroupAndATapLeavesIt) {
    const Record first = Put(Post, {0, 0});
    Put(Post, {4, 0});
    const Record third = Put(Cushion, {0, 5});
    Put(Bench, {6, 8});
    // A hold that gathers a single piece is an ordinary selection, so its id is reported.
    Sweep({{0, 0}});
    EXPECT_EQ(Editor().SelectedTileObjectId(), Post);

    Sweep({{0, 0}, {4, 0}});
    // A further hold adds to the existing group instead of starting a new one. {1, 6} is the far
    // corner of the cushion just added.
    Sweep({{0, 5}});
    EXPECT_EQ(MarkAt({1, 6}), "Grouped");
    Carry({0, 0}, {1, 1});
    // Tapping a piece outside the group ends it, takes back the unconfirmed move by (1, 1) and
    // selects the bench in the same tap.
    TapCell({7, 8});
    EXPECT_EQ(Editor().SelectedTileObjectId(), Bench);
    EXPECT_TRUE(StandsAt(first, {0, 0}));
    EXPECT_TRUE(StandsAt(third, {0, 5}));
}

TEST_F(EditMode, FloorsMoveUnderObjectsWithoutTakingTheirIds) {
    const Record post = Put(Post, {1, 3});
    const Record floor = Put(Boardwalk, {1, 0});
    Put(Boardwalk, {5, 0});
    Click("FloorLayerButton");
    Sweep({{1, 0}, {5, 0}});
    // Both floors move by (0, 3), which puts the first on the post's own cell. Layers do not block
    // one another, and the post must still be found under its own id at the origin they now share.
    Carry({1, 0}, {1, 3});
    Push("ConfirmButton");
    EXPECT_EQ(floor->CellY, Corner.y + 3);
    EXPECT_TRUE(StandsAt(post, {1, 3}));
}

TEST_F(EditMode, ABoughtObjectIsEitherPendingOrPlaced) {
    AddPending(GameItemType::TileObject, Cushion);
    AddPending(GameItemType::TileObject, Cushion);
    // Five cells, but one wide, so a 2 by 2 cushion cannot fit. The failed attempt must leave both
    // pending cushions untouched.
    SetGround({1, 5});
    EXPECT_FALSE(Editor().TryAutoPlaceAndSelectFromPending(Cushion));
    EXPECT_EQ(PendingCount(GameItemType::TileObject), 2);

    SetGround({2, 2});
    // Success uses up one pending cushion and writes its record at once, before the player
    // confirms the place.
    ASSERT_TRUE(Editor().TryAutoPlaceAndSelectFromPending(Cushion));
    EXPECT_EQ(PendingCount(GameItemType::TileObject), 1);
    EXPECT_FALSE(Named("MultiSelectGuideRoot")->IsActive());
    const Record bought = Save().PlacedTiles().back();

    SetGround({10, 10});
    Carry({0, 0}, {4, 4});
    // Cancel is missing because a newly bought piece has no earlier place to return to.
    EXPECT_THAT(Buttons(), ElementsAre("ConfirmButton", "FlipButton"));
    Push("ConfirmButton");
    EXPECT_TRUE(StandsAt(bought, {4, 4}));
    // It holds a moment before it goes, so that a second tap does not land on the main screen's bar.
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownEdit);
    RunFor(2);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_TRUE(Editor().IsMultiSelectAvailable());
}

TEST_F(EditMode, ABoughtObjectComesWhereNothingInFrontHidesIt) {
    // Free ground for the cushion only right behind the cat tower, which stands nearer the viewer, and far from it.
    Tilemap& ground = *Land().GroundTilemap();
    ground.ClearAllTiles();
    for (const Vec2Int at : {Vec2Int(4, 4), Vec2Int(6, 6), Vec2Int(0, 8)})
        ForEachFootprintCell(Cell(at), {2, 2}, [&](Vec3Int cell) { ground.SetTile(cell, {}); });
    Put(1004, {4, 4});
    RunFor(1);
    // Placement involves chance, so several seeds are tried; one lucky draw would prove little.
    for (int seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        Random::SeedProcess(seed);
        const auto origin = Placement().TryAutoPlaceInSight(Cushion, PaintPaletteIds::Grayscale);
        ASSERT_TRUE(origin);
        EXPECT_EQ(*origin, Cell({0, 8}));
        // Checks the setup itself: the same cushion on {6, 6} would be hidden. Without this, the
        // test could pass even if the tower hid nothing.
        EXPECT_TRUE(Scenes::FindComponent<TownObjectVisualSystem>()->IsPictureHiddenAt(
            {TileObjectLayer::Object, *origin}, Cell({6, 6})));
        // The placement and the save are emptied separately, so each seed begins with the tower
        // alone.
        ASSERT_TRUE(Placement().TryRemoveAtCell(*origin));
        Save().PlacedTiles().pop_back();
    }
}

TEST_F(EditMode, ABoughtFloorSwitchesTheLayerAndItsTab) {
    // The post takes the single cell of ground, so the floor can fit only because it lies on a
    // layer of its own.
    SetGround({1, 1});
    const Record post = Put(Post, {0, 0});
    ASSERT_TRUE(Editor().TryAutoPlaceAndSelectFromPending(Boardwalk));
    EXPECT_EQ(Editor().SelectedTileObjectId(), Boardwalk);
    EXPECT_TRUE(Named("FloorLayerSelectedMark")->IsActive());
    EXPECT_TRUE(StandsAt(post, {0, 0}));
}

TEST_F(EditMode, AThemeWaitsUntilItsWayIsClearAndIsThenInstalledWhole) {
    AddPending(GameItemType::TileObjectTheme, TeaGarden);
    SetGround({5, 5});
    EXPECT_FALSE(Editor().TryBeginPackagePlacement(TeaGarden, true));

    SetGround({6, 6});
    const Record post = Put(Post, {4, 4});
    // A theme may begin on occupied ground as long as the plot is big enough for it. While it
    // waits, a second theme is refused and no button can be pressed.
    ASSERT_TRUE(Editor().TryBeginPackagePlacement(TeaGarden, true));
    EXPECT_FALSE(Editor().TryBeginPackagePlacement(TeaGarden + 1, true));
    Tick();
    EXPECT_EQ(MarkAt({4, 4}), "Blocked");
    EXPECT_THAT(Buttons(), ElementsAre());

    SetGround({10, 12});
    // The drag far past the edge stops where the theme still fits: 12 rows less its 6 leave y = 6,
    // clear of the post at y = 4. The teapot at (3, 3) within the theme thus ends at {3, 9}.
    Carry({0, 0}, {0, 40});
    const size_t before = Save().PlacedTiles().size();
    Push("InstallButton");
    RunFor(1);
    // Stops the test here if the count is wrong, since the next lines index into the new records.
    ASSERT_EQ(Save().PlacedTiles().size(), before + 8);
    EXPECT_TRUE(StandsAt(Save().PlacedTiles()[before + 4], {3, 9}));
    EXPECT_EQ(Save().PlacedTiles().back()->PaletteId, 1);
    EXPECT_EQ(PendingCount(GameItemType::TileObjectTheme), 0);
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Main);
    EXPECT_FALSE(Named("ThemePackagePreview_1"));
}

TEST_F(EditMode, AThemeThatIsLeftBecomesItsObjects) {
    AddPending(GameItemType::TileObjectTheme, TeaGarden);
    ASSERT_TRUE(Editor().TryBeginPackagePlacement(TeaGarden, false));
    Click("ExitButton");
    EXPECT_EQ(PendingCount(GameItemType::TileObjectTheme), 0);
    // The same number of objects that installing would have placed, now pending one by one in
    // place of the theme.
    EXPECT_EQ(PendingCount(GameItemType::TileObject), 8);
}

TEST_F(EditMode, TheWindowNamesTheThemeOfTheSelection) {
    Put(3000, {0, 0});
    TapCell({0, 0});
    EXPECT_TRUE(Named("ThemeNameText")->IsActive());
    EXPECT_THAT(TextOf("ThemeNameText"), testing::HasSubstr("Tea Garden"));
    TapCell({8, 8});
    EXPECT_FALSE(Named("ThemeNameText")->IsActive());
}

TEST_F(EditMode, TheFootprintHighlightGivesTheTilemapBackAsItWas) {
    const auto tilemap = Get<Tilemap>("HighlightTilemap");
    const int order = tilemap->SortingOrder();
    const auto highlight = SceneServices::TryGet<ITownFootprintHighlight>();
    // An empty footprint first, then a real one without a Clear between. The tilemap's original
    // order must survive both calls, and 2 by 3 must leave exactly 6 tiles.
    highlight->Show(Cell({0, 0}), {0, 0});
    highlight->Show(Cell({4, 4}), {2, 3});
    EXPECT_EQ(tilemap->TileCount(), 6);
    EXPECT_LT(tilemap->SortingOrder(), 0);
    highlight->Clear();
    EXPECT_EQ(tilemap->TileCount(), 0);
    EXPECT_EQ(tilemap->SortingOrder(), order);
}

TEST_F(EditMode, SpawnedButtonsLastAsLongAsAsked) {
    const auto spawner = Scenes::FindComponent<TownEditWorldUISpawner>();
    EXPECT_FALSE(spawner->Spawn("Nothing", {}));
    // The last argument is a lifetime in seconds: this one is gone after 1.5, while the next,
    // spawned without it, remains. That is why removal by name later counts one.
    const int brief = *spawner->Spawn("TileObjectEditCell", {}, 1);
    const int lasting = *spawner->Spawn("TileObjectEditCell", {});
    RunFor(1.5f);
    EXPECT_FALSE(spawner->TryGetSpawnedInstance(brief));
    EXPECT_TRUE(spawner->TrySetPosition(lasting, {}));
    EXPECT_EQ(spawner->DespawnByPrefabName("TileObjectEditCell"), 1);
}

}  // namespace
}  // namespace qm
