/*
 * Drives the paint mode, its colour chips, the confirm question and the flower extractor through
 * simulated clicks over a three-piece town, then reads the save to see what was painted and paid.
 * The fixture fills the save first, and a test then opens the mode, previews a colour on a chip,
 * applies it and answers the question. Paint and the bench's palette live in the shared save, so a
 * test that needs other amounts sets them before it opens a window. Static helpers such as the
 * ghost targets and the bottleneck marks are called directly, without a window.
 */
#include <gtest/gtest.h>

#include "engine/canvas/CanvasGroup.h"
#include "engine/templates/Template.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "support/StillTownCamera.h"
#include "support/WindowTest.h"
#include "town/placement/ITownPlacement.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/paint/FlowerExtractorWindow.h"
#include "ui/windows/paint/PaintColorOptionCell.h"
#include "ui/windows/paint/PaintModeWindow.h"

namespace qm {
namespace {

using Placement = TownTilePlacementSaveRecord;

// Builds one placement record at level 1. The palette defaults to 1, which several tests later
// expect to find again after a cancel or an undo.
std::shared_ptr<Placement> Place(std::string instanceId, int tileObjectId, int x, int y, int paletteId = 1) {
    auto placement = std::make_shared<Placement>(tileObjectId, x, y, false);
    placement->InstanceId = std::move(instanceId);
    placement->PaletteId = paletteId;
    placement->Level = 1;
    return placement;
}

/// The dye works over a town with a bench, a plank floor and an old oak, which takes no paint.
class PaintWindows : public WindowTest {
protected:
    // The order of the records matters: Bench() and several tests reach the bench as the first
    // one. The x cells 0, 3 and 6 differ, so x alone tells the pieces apart. The guide's key is
    // consumed here, before a test opens the mode.
    PaintWindows() {
        Save().Town().SetUnlockedRegionIndices({0, 1, 2, 3, 4, 5, 6, 7});
        Save().PlacedTiles() = {Place("bench", 1005, 0, 0), Place("plank", 1033, 3, 0), Place("oak", 2000, 6, 0)};
        Save().Currency().SetPaint(5);
        FirstEntryGuide::TryConsume(PaintModeWindow::PaintWorkshopGuideKey);
    }

    // Returns with the bench selected and the interface settled, so a test can go straight on to
    // ClickChip.
    Handle<PaintModeWindow> OpenMode() {
        auto window = Open<PaintModeWindow>(WindowIds::PaintMode);
        window->SelectTileObject("bench");
        Settle();
        return window;
    }
    // Looks for the chip in the top visible window of the stack, so the paint mode must be
    // uncovered when this is called. FAIL ends this helper alone, and the calling test runs on
    // with the failure recorded.
    void ClickChip(int paletteIndex) {
        for (const auto& cell :
             UI().GetTopVisibleStackWindow()->Object().GetComponentsInChildren<PaintColorOptionCell>()) {
            if (cell->PaletteIndex() == paletteIndex) return Click(cell->Object().Name());
        }
        FAIL() << "no chip for palette " << paletteIndex;
    }
    // Needs a chip to be chosen already. The check on the top window stops the helper before it
    // clicks a confirm button that is not there, for instance when the apply button did nothing.
    void ApplyAndConfirm() {
        Click("ApplyButton");
        ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
        Click("ConfirmWindow/ConfirmButton");
    }
    // Reads the record afresh from the save at each call, so a test sees the colour that was
    // stored and not the one being previewed.
    static const Placement& Bench() { return *Save().PlacedTiles().front(); }
};

/// Hears where the camera is sent and how far it zooms.
class WatchingCamera final : public StillTownCamera {
public:
    std::vector<Vec2> CellFocuses;
    std::vector<float> Zooms;

    void SetOrthoSize(float size, bool) override { Zooms.push_back(size); }
    void FocusOnWorldPositionForSeconds(Vec2 position, Seconds, float) override { CellFocuses.push_back(position); }
};

// Two units to a cell here, while the footprint centre is the bare cell. A focus point therefore
// shows which of the two calls it came from: cell (3, 1) gives (6, 2) by CellToWorld and (3, 1) by
// the footprint.
class CellPlacement final : public Tracked, public ITownPlacement {
public:
    std::optional<Vec3Int> TryAutoPlace(int, std::optional<Vec3Int>, int) override { return std::nullopt; }
    bool TryAssignPlacedTileObjectToAvailableCat(Vec3Int) override { return false; }
    Vec3 CellToWorld(Vec3Int cell) const override { return Vec3(cell) * 2.0f; }
    std::optional<Vec3> TryGetFootprintCenterWorld(int, bool, Vec3Int origin) const override { return Vec3(origin); }
    bool TryRemoveAtCell(Vec3Int, TileObjectLayer, bool) override { return false; }
};

// Zooms is a log of the sizes asked for, in order. Opening adds 8, the first close adds 5 and
// keeps the mode on top, and the second close leaves the mode without adding anything.
TEST_F(PaintWindows, FramesAnObjectNotYetInTheSceneByItsCellAndLeavesTheZoomWhereThePlayerPainted) {
    WatchingCamera camera;
    CellPlacement town;
    // Both services must be in place before OpenMode, which selects the bench and so sends the
    // camera to it.
    SceneServices::Register<ITownCamera>(&camera);
    SceneServices::Register<ITownPlacement>(&town);
    Save().PlacedTiles().front()->CellX = 3;
    Save().PlacedTiles().front()->CellY = 1;

    OpenMode();
    ASSERT_EQ(camera.CellFocuses.size(), 1u);
    // Cell (3, 1) doubled by CellToWorld. The footprint centre would have given (3, 1).
    EXPECT_EQ(camera.CellFocuses.front(), Vec2(6, 2));
    EXPECT_EQ(camera.Zooms, std::vector<float>{8});
    Click("CloseButton");  // steps back out to the zoom the mode opened at
    Settle();
    EXPECT_EQ(camera.Zooms, (std::vector<float>{8, 5}));
    // Emptied so that the last check sees just what the second close asks for.
    camera.Zooms.clear();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::PaintMode);
    Click("CloseButton");  // and leaving keeps whatever the player zoomed to since
    Settle();
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::PaintMode);
    EXPECT_TRUE(camera.Zooms.empty());

    // The services were registered by the address of locals, so they are taken out before those
    // locals end.
    SceneServices::Unregister<ITownPlacement>(&town);
    SceneServices::Unregister<ITownCamera>(&camera);
}

// Its close takes the mode itself, not a window that was asked for over it before the close had its turn.
TEST_F(PaintWindows, TheCloseTakesTheModeAndNothingAskedForOverIt) {
    AddWindow("Card", R"(<Dialog><UIWindow transition="Popup"/></Dialog>)");
    AddWindow("Preview");
    Open<PaintModeWindow>(WindowIds::PaintMode);
    Open("Card");
    // Neither the pop nor the push is awaited, so both requests are still outstanding when the
    // close is raised. Settling between them would let the navigation finish first and test a
    // different order.
    UI().Pop().Forget();
    UI().Push("Preview").Forget();
    // Raised on the button itself, which runs its handlers at this very point.
    Get<Button>("PaintModeWindow/CloseButton")->OnClick.Raise();
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::PaintMode));
    EXPECT_TRUE(UI().IsWindowInStack("Preview"));
}

// With the object layer chosen, the bench at x 0 is left out as paintable, while the plank on the
// floor layer and the oak become ghosts. With the floor layer chosen, the plank drops out and the
// bench comes in. The oak is in both lists. A null save gives an empty list.
TEST_F(PaintWindows, GhostsTheOtherLayerTooAndWhatTakesNoPaint) {
    const auto names = [](TileObjectLayer layer) {
        std::vector<std::pair<TileObjectLayer, int>> cells;
        for (const LayerCell& cell : PaintModeWindow::CollectGhostTargets(&Save(), layer))
            cells.emplace_back(cell.Layer, cell.Cell.x);
        return cells;
    };
    using Cells = std::vector<std::pair<TileObjectLayer, int>>;
    EXPECT_EQ(names(TileObjectLayer::Object), (Cells{{TileObjectLayer::Floor, 3}, {TileObjectLayer::Object, 6}}));
    EXPECT_EQ(names(TileObjectLayer::Floor), (Cells{{TileObjectLayer::Object, 0}, {TileObjectLayer::Object, 6}}));
    EXPECT_TRUE(PaintModeWindow::CollectGhostTargets(nullptr, TileObjectLayer::Object).empty());
}

// Paint goes 5, 4, 3 over two rolls and stays at 3 after the undo. A rolled colour is stored as
// palette -1 with a seed other than 0, so the undo has to restore both fields: palette 1 and seed
// 0.
TEST_F(PaintWindows, RollsKeepTheColourFromBeforeTheFirstAndUndoPutsItBackForFree) {
    const auto window = OpenMode();
    ClickChip(PaintModeWindow::RandomPaletteIndex);
    EXPECT_TRUE(window->IsRandomPreviewRunning());
    ApplyAndConfirm();
    EXPECT_EQ(Bench().PaletteId, -1);
    EXPECT_NE(Bench().ColorRandomSeed, 0);
    EXPECT_EQ(Save().Currency().Paint(), 4);
    EXPECT_FALSE(window->IsRandomPreviewRunning()) << "the roll ends the preview";

    EXPECT_EQ(TextOf("ApplyLabelText"), "Roll a colour");
    // No chip is clicked again, because the random choice is still the selected one after the
    // first roll.
    ApplyAndConfirm();
    EXPECT_EQ(Save().Currency().Paint(), 3);
    ASSERT_TRUE(window->RevertCandidate());
    EXPECT_EQ(window->RevertCandidate()->PaletteIndex, 1) << "the second roll keeps the colour from before the first";

    Click("RevertButton");
    EXPECT_EQ(Bench().PaletteId, 1);
    EXPECT_EQ(Bench().ColorRandomSeed, 0);
    EXPECT_EQ(Save().Currency().Paint(), 3) << "undoing is free, and gives no paint back";
    // The undo uses up its candidate, so it cannot be applied twice.
    EXPECT_FALSE(window->RevertCandidate());
}

// Each entry names one way to end the preview and performs it. The entries that go through the
// fixture's click helpers capture the fixture, and the others call the window directly. The name
// is printed on failure to tell which way left the preview running.
TEST_F(PaintWindows, TheRandomPreviewStopsOnEveryWayOut) {
    const std::pair<const char*, std::function<void(PaintModeWindow&)>> waysOut[] = {
        {"ground tap", [](PaintModeWindow& window) { window.OnGroundTapped(); }},
        {"layer switch", [this](PaintModeWindow&) { Click("FloorLayerButton"); }},
        {"new selection", [](PaintModeWindow& window) { window.SelectTileObject("bench"); }},
        {"another chip", [this](PaintModeWindow&) { ClickChip(2); }},
        {"close", [this](PaintModeWindow&) { Click("CloseButton"); }},
        {"apply", [this](PaintModeWindow&) { ApplyAndConfirm(); }},
        {"hide", [this](PaintModeWindow&) { Await(UI().Pop(false)); }},
    };
    for (const auto& [name, leave] : waysOut) {
        // The "apply" entry recolours the bench, and the bench outlives the window, so the colour
        // is put back before each round.
        Save().PlacedTiles().front()->SetColorRef(PaintColorRef::Original());
        const auto window = OpenMode();
        ClickChip(PaintModeWindow::RandomPaletteIndex);
        ASSERT_TRUE(window->IsRandomPreviewRunning()) << name;
        leave(*window);
        Settle();
        // Some ways out close the window, which leaves the handle empty. A window that is gone
        // counts as a stopped preview, and the test on the handle comes first so that it is not
        // followed.
        EXPECT_FALSE(window && window->IsRandomPreviewRunning()) << name;
        // Ways such as another chip leave the mode open. It is popped here so that the next round
        // opens it anew.
        if (UI().GetTopWindowId() == WindowIds::PaintMode) Await(UI().Pop(false));
        Settle();
    }
}

// The same chip is built under an active panel and an inactive one, and both are bound to the same
// options. The mark should be white on a dark colour and its own ink on a light one, whether or
// not the chip had woken when it was first bound.
TEST_F(PaintWindows, TheRandomChipsMarkKeepsItsOwnInkWhetherItsPanelWasOpenOrShutWhenBound) {
    const auto chip = Template::Load("UI/Paint/PaintColorOptionCell");
    const auto mark = [](const Handle<PaintColorOptionCell>& cell) {
        return cell->Object().Find("RandomMark/Text")->GetComponent<Label>()->Color();
    };
    const auto open = Make(R"(<Object name="OpenPanel"/>)", UI().RootCanvas());
    const auto shut = Make(R"(<Object name="ShutPanel" active="false"/>)", UI().RootCanvas());
    const auto inOpen = chip->Instantiate<PaintColorOptionCell>(open);
    const auto inShut = chip->Instantiate<PaintColorOptionCell>(shut);
    // Read before any Bind, so this is the ink from the template. It must differ from white, or
    // the later checks could not tell the two states apart.
    const Color ink = mark(inOpen);
    ASSERT_NE(ink, (Color{1, 1, 1, 1}));

    PaintColorOption light{.PaletteIndex = PaintModeWindow::RandomPaletteIndex, .Cost = 1};
    light.RepresentativeColor = Color32{240, 230, 200, 255};
    PaintColorOption dark = light;
    dark.RepresentativeColor = Color32{30, 30, 60, 255};
    for (const auto& cell : {inOpen, inShut}) cell->Bind(light, false, 1005);
    EXPECT_EQ(mark(inShut), ink) << "a chip bound while its panel was shut lost the mark's ink";
    // The shut chip is now bound to the dark colour while still inactive, so it wakes with a white
    // mark. If it took its own ink from the mark at that moment, it would remember white.
    for (const auto& cell : {inOpen, inShut}) cell->Bind(dark, false, 1005);
    shut->SetActive(true);
    Tick();
    EXPECT_EQ(mark(inShut), (Color{1, 1, 1, 1})) << "a dark chip's mark is white";
    inShut->Bind(light, false, 1005);
    EXPECT_EQ(mark(inShut), ink) << "waking on a dark chip made white the mark's own ink";
}

// With the question open for palette 2, choosing 3 must not change the preview, or the answer
// would apply to another colour than the one asked about. Cancelling leaves the bench at palette 1
// and the paint at 5.
TEST_F(PaintWindows, AnOpenQuestionBlocksTheChipsApplyAndClose) {
    const auto window = OpenMode();
    ClickChip(2);
    Click("ApplyButton");
    ASSERT_TRUE(window->IsConfirming());
    const auto chips = window->Object().GetComponentsInChildren<PaintColorOptionCell>();
    // Raised on the chips themselves, because the confirm window lies over them and a click would
    // not show whether the mode's own handler refuses.
    for (const auto& chip : chips) chip->OnClicked.Raise(3);
    EXPECT_EQ(window->PreviewPaletteId(), std::optional(2)) << "a chip changed the answered question";

    Click("ConfirmWindow/CancelButton");
    EXPECT_FALSE(window->IsConfirming());
    EXPECT_EQ(Bench().PaletteId, 1);
    EXPECT_EQ(Save().Currency().Paint(), 5);
}

TEST_F(PaintWindows, TheQuestionLeavesThePieceInViewAndTheNextQuestionElsewhereSitsInTheMiddleAgain) {
    // Compares heights alone: true when the screen's middle falls between the card's lower and
    // upper edge, edges included.
    const auto coversTheMiddle = [] {
        const Rect screen = BoundsOf("ConfirmWindow");
        const Rect card = BoundsOf("ConfirmWindow/Panel");
        return card.Min.y <= screen.Center().y && screen.Center().y <= card.Max.y;
    };
    OpenMode();
    ClickChip(2);
    Click("ApplyButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_FALSE(coversTheMiddle()) << "the card hides the piece that the camera holds in the middle";
    Click("ConfirmWindow/CancelButton");

    // Asked without the paint mode's placement, so a shift left over from the previous question
    // would show here.
    ConfirmWindow::TryOpenAsync("Another question").Forget();
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    EXPECT_TRUE(coversTheMiddle());
}

// Palette 0 costs nothing and is applied with 0 paint, taking the bench from 3 to 0. Palette 2
// does cost paint, so the same apply button leads to another question, whose confirm opens the
// extractor and leaves the bench at 0.
TEST_F(PaintWindows, GreyNeedsNoPaintAndShortPaintLeadsToTheExtractor) {
    Save().PlacedTiles().front()->PaletteId = 3;
    Save().Currency().SetPaint(0);
    OpenMode();
    ClickChip(0);
    EXPECT_EQ(TextOf("ApplyCostText"), "Free");
    ApplyAndConfirm();
    EXPECT_EQ(Bench().PaletteId, 0);

    ClickChip(2);
    Click("ApplyButton");
    EXPECT_NE(TextOf("ConfirmWindow/DescriptionText").find("out of paint"), std::string::npos);
    Click("ConfirmWindow/ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::FlowerExtractor);
    EXPECT_EQ(Bench().PaletteId, 0);
}

TEST_F(PaintWindows, TheModesTitleGivesWayToTheRibbonOfAWindowOverIt) {
    const auto window = OpenMode();
    const auto titleAlpha = [&] {
        const auto group = window->Object().Find("Header/Title")->GetComponent<CanvasGroup>();
        // A title without a canvas group has nothing to dim it, so it counts as fully visible.
        return group ? group->Alpha() : 1.f;
    };
    EXPECT_EQ(titleAlpha(), 1);
    Open<FlowerExtractorWindow>(WindowIds::FlowerExtractor, true, false);
    Settle();
    EXPECT_EQ(titleAlpha(), 0) << "the mode's title shows above the extractor's ribbon";
    Await(UI().Pop(false));
    Settle();
    EXPECT_EQ(titleAlpha(), 1);
}

// A colour is marked when it equals the smallest of the three, so (3, 5, 3) marks the first and
// the last. When the three are equal none holds the others back, and nothing is marked, even at
// zero.
TEST(FlowerExtractor, MarksEachScarcestColourUnlessAllAreEven) {
    using Marks = std::array<bool, 3>;
    EXPECT_EQ(FlowerExtractorWindow::FindBottlenecks(3, 5, 3), (Marks{true, false, true}));
    EXPECT_EQ(FlowerExtractorWindow::FindBottlenecks(4, 4, 4), (Marks{false, false, false}));
    EXPECT_EQ(FlowerExtractorWindow::FindBottlenecks(0, 0, 0), (Marks{false, false, false}));
    EXPECT_EQ(FlowerExtractorWindow::FindBottlenecks(2, 0, 9), (Marks{false, true, false}));
}

TEST_F(PaintWindows, TheExtractionIsSavedBeforeItIsShownAndTheResultClosesOnlyItself) {
    Save().Currency().SetFlowerRed(3);
    Save().Currency().SetFlowerYellow(5);
    Save().Currency().SetFlowerBlue(3);
    OpenMode();
    const auto extractor = Open<FlowerExtractorWindow>(WindowIds::FlowerExtractor, true, false);
    Tap("ExtractButton");
    // The scarcest colour sets the yield: min(3, 5, 3) is 3, so paint goes from 5 to 8 and yellow
    // from 5 to 2. It is read straight after the tap, while the extraction is still being shown.
    EXPECT_EQ(Save().Currency().Paint(), 8) << "the paint is granted at the press";
    EXPECT_EQ(Save().Currency().FlowerYellow(), 2);
    EXPECT_TRUE(extractor->IsExtracting());

    // The result appears in a confirm window once the showing ends. Closing it must uncover the
    // extractor, with the paint mode still beneath.
    RunUntil([] { return UI().GetTopWindowId() == WindowIds::Confirm; });
    Settle();
    Click("ConfirmWindow/ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::FlowerExtractor) << "the result's close took the extractor too";
    EXPECT_FALSE(extractor->IsExtracting());
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::PaintMode));
}

TEST_F(PaintWindows, LeavingTheExtractorPartWayKeepsThePaint) {
    Save().Currency().SetFlowerRed(2);
    Save().Currency().SetFlowerYellow(2);
    Save().Currency().SetFlowerBlue(2);
    const auto extractor = Open<FlowerExtractorWindow>(WindowIds::FlowerExtractor);
    Tap("ExtractButton");
    ASSERT_TRUE(extractor->IsExtracting());
    // Popped while the extraction is still running. The 2 paint from two flowers of each colour
    // were granted at the press, so 5 becomes 7 and the flowers stay spent.
    Await(UI().Pop(false));
    Settle();
    EXPECT_EQ(Save().Currency().Paint(), 7);
    EXPECT_EQ(Save().Currency().FlowerRed(), 0);
    EXPECT_FALSE(extractor->IsExtracting());
}

}  // namespace
}  // namespace qm
