/*
 * Runs the quick menu from two small data tables, from the catalog's entry list up to taps on the
 * open window. The fixture feeds the tables to the window test base, opens the main window and
 * starts the red dot wiring on the save, so every test begins with the town up and the menu
 * closed. Tests then ask the catalog for entries directly, or open the menu and look up a cell by
 * its entry index. A derived fixture swaps the unlock table to keep the codex locked until the
 * save reaches a level.
 */
#include <gmock/gmock.h>

#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Display.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/WindowTest.h"
#include "ui/windows/quickmenu/QuickMenuCatalog.h"
#include "ui/windows/quickmenu/QuickMenuCell.h"
#include "ui/windows/quickmenu/QuickMenuWindow.h"

namespace qm {
namespace {

using testing::ElementsAre;

// Two rows share a sort order, and one has no code behind it.
constexpr const char* Rows = R"(Index,Comment,SortOrder,UnlockFeature,FocusTileObjectId,NameKey,IconPath
11,Not yet,1,CodexBook,0,UI/QuickMenu/CodexBook,
4,Town hall,5,TownHall,4004,UI/QuickMenu/TownHall,Art/Sprite/TileObject/Icon/spr_tile_obj_4004_128
1,Codex,5,CodexBook,4001,UI/QuickMenu/CodexBook,Art/Sprite/TileObject/Icon/spr_tile_obj_4001_128
)";

// TownHall has no row here, and the tests count on its entry being locked under this table while
// the codex is open.
constexpr const char* CodexOpen = "UnlockFeature,ConditionType,ConditionValue\nCodexBook,Always,0\n";

class QuickMenu : public WindowTest {
protected:
    // The unlock table is a parameter so that a derived fixture can change what is locked while
    // the menu rows stay the same.
    explicit QuickMenu(const char* unlocks = CodexOpen)
        : WindowTest({{"data_quick_menu", Rows}, {"data_feature_unlock", unlocks}}) {
        // Row 11 is reported as an error, so its text is allowed before the first window opens.
        TestLog::AllowErrors("Index=11(Not yet)");
        Open(WindowIds::Main);
        RedDotWiring::Start(Save());
    }

    // Keeps the order of the entries, so a comparison with ElementsAre checks the sorting as well
    // as the selection.
    static std::vector<int> Indices(const std::vector<QuickMenuEntry>& entries) {
        std::vector<int> indices;
        for (const QuickMenuEntry& entry : entries) indices.push_back(entry.Index());
        return indices;
    }
    static Handle<QuickMenuWindow> Menu() { return UI().GetWindowInStack(WindowIds::QuickMenu).As<QuickMenuWindow>(); }
    // Needs the menu in the stack. An index without a cell gives null, and the tests use the
    // result unchecked, so ask for a row that the catalog keeps.
    static Handle<QuickMenuCell> Cell(int index) {
        for (const auto& cell : Menu()->Cells())
            if (cell->EntryIndex() == index) return cell;
        return nullptr;
    }
};

// Row 11 would come first with sort order 1, but it has no open action and is dropped. Rows 4 and
// 1 tie at 5, so the lower index goes first although the table lists it second: 1, 4.
TEST_F(QuickMenu, ShowsTheWiredRowsBySortOrderThenIndexAndReportsTheRest) {
    EXPECT_THAT(Indices(QuickMenuCatalog::BuildEntries()), ElementsAre(1, 4));
    EXPECT_EQ(TestLog::Count(LogLevel::Error, "Index=11(Not yet)"), 1);
    QuickMenuEntry::OpenAction action;
    EXPECT_FALSE(QuickMenuCatalog::TryGetOpenAction(11, action));
    EXPECT_TRUE(QuickMenuCatalog::TryGetOpenAction(QuickMenuCatalog::Indices::CodexBook, action));
}

// The entries come in sorted order, so entries[0] is the codex (row 1) and entries[1] the town
// hall (row 4), which has no red dot path.
TEST_F(QuickMenu, AnEntryFocusesOnlyOnAPresetObject) {
    const auto entries = QuickMenuCatalog::BuildEntries();
    EXPECT_EQ(entries[0].TryGetFocusTileObjectId(), 4001);
    EXPECT_EQ(entries[0].ResolveLabel(), "Codex");
    EXPECT_EQ(entries[0].RedDotPath(), "Root.QuickMenu.CodexBook");
    EXPECT_TRUE(entries[1].RedDotPath().empty());
}

TEST_F(QuickMenu, ALockedEntryShowsItsLockAndCannotBePressed) {
    Open(WindowIds::QuickMenu);
    ASSERT_EQ(Menu()->Cells().size(), 2u);
    const auto hall = Cell(QuickMenuCatalog::Indices::TownHall);
    EXPECT_TRUE(hall->Object().Find("LockedObject")->IsActiveSelf());
    EXPECT_FALSE(hall->Object().Find("RedDotContainer")->IsActiveSelf());
    EXPECT_FALSE(hall->Object().Find("Face")->GetComponent<Button>()->IsInteractable());
    // The lock blocks the press but does not take the picture away.
    EXPECT_TRUE(hall->Object().Find("IconImage")->GetComponent<Image>()->IsEnabled());

    const auto codex = Cell(QuickMenuCatalog::Indices::CodexBook);
    EXPECT_FALSE(codex->Object().Find("LockedObject")->IsActiveSelf());
    EXPECT_TRUE(codex->Object().Find("RedDotContainer")->IsActiveSelf());
    // One locked entry, here the town hall, is enough for the guide to show.
    EXPECT_TRUE(Named("QuickMenuWindow/UnlockGuide")->IsActiveSelf());

    Tap(Vec2(30, 30));  // the dimmed town beside the panel
    Settle();
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::QuickMenu));
}

class QuickMenuBeforeTheLibrary : public QuickMenu {
protected:
    // The menu itself is unlocked from the start, so the codex entry's lock is the one thing that
    // can hold the badge back.
    QuickMenuBeforeTheLibrary()
        : QuickMenu("UnlockFeature,ConditionType,ConditionValue\nQuickMenu,Always,0\nCodexBook,LevelReached,99\n") {}
};

// The first cats are new to the codex long before its library opens. Until then neither the locked entry nor the
// menu's button shows them, and the marks wait where they are kept; the level that opens the library shows them at
// once.
TEST_F(QuickMenuBeforeTheLibrary, ALockedEntrysBadgeIsNeitherShownNorCountedUntilItOpens) {
    CodexBookRedDotService::MarkCodexBookCatUnread(1003, false);
    Tick();
    const auto button = Get<RedDotContainer>("MainWindow/QuickMenuButton/QuickMenuRedDot");
    EXPECT_EQ(button->RedDotCount(), 0);
    EXPECT_FALSE(button->Object().Find("Dot")->IsActive());
    Open(WindowIds::QuickMenu);
    auto codex = Cell(QuickMenuCatalog::Indices::CodexBook);
    EXPECT_TRUE(codex->Object().Find("LockedObject")->IsActiveSelf());
    EXPECT_FALSE(codex->Object().Find("Face")->GetComponent<Button>()->IsInteractable());
    EXPECT_FALSE(codex->Object().Find("RedDotContainer")->IsActive());
    // The mark itself is kept while both badges hide it, which is why nothing has to be marked
    // again after the level rises.
    EXPECT_TRUE(CodexBookRedDotService::GetUnreadState(CodexBookRedDotPath::MakeCodexBookCatPath(1003)));
    Await(UI().Pop(false));

    // Meets LevelReached 99 exactly. The button is checked after one frame, with no window
    // reopened in between.
    Save().SetLevel(99);
    Tick();
    EXPECT_EQ(button->RedDotCount(), 1);
    EXPECT_TRUE(button->Object().Find("Dot")->IsActive());
    Open(WindowIds::QuickMenu);
    // Looked up again because the menu was closed and reopened since the last lookup.
    codex = Cell(QuickMenuCatalog::Indices::CodexBook);
    EXPECT_FALSE(codex->Object().Find("LockedObject")->IsActiveSelf());
    const auto badge = codex->Object().Find("RedDotContainer");
    ASSERT_TRUE(badge->IsActive());
    EXPECT_EQ(badge->GetComponent<RedDotContainer>()->RedDotCount(), 1);
    // Drawn in its own red beside the card.
    const Vec2Int middle(UIRect::Of(*badge->Find("Dot"))->ScreenBounds().Center());
    // Reads the rendered pixel at the dot's centre, so a badge that is active but covered or
    // tinted fails here even though its count is right.
    const Color32 drawn = Display::Capture().At(middle.x, middle.y);
    EXPECT_TRUE(drawn.R > 190 && drawn.G < 120 && drawn.B < 120)
        << int(drawn.R) << " " << int(drawn.G) << " " << int(drawn.B);
}

// The main window must remain in the stack: the press takes away the menu and not what lies
// beneath it.
TEST_F(QuickMenu, APressClosesTheMenuOnceAndOpensTheEntry) {
    Open(WindowIds::QuickMenu);
    const auto codex = Cell(QuickMenuCatalog::Indices::CodexBook);
    // Raised directly, with no frame between the two, so the second press arrives while the menu
    // is still closing.
    codex->OnClicked.Raise(codex);
    codex->OnClicked.Raise(codex);  // a second press before the first has closed the menu
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CodexBook);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::QuickMenu));
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Main));
}

}  // namespace
}  // namespace qm
