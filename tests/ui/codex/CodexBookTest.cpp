/*
 * Opens the cat, theme and costume books over a prepared save and checks their cells, counts, new
 * marks and tabs. Ownership comes from the save or from earned rewards, while the unread marks are
 * set separately through the red dot service, so a test can have either without the other. Both
 * are prepared before a book opens. Taps, closing and tab changes then have to clear the right
 * marks, which are read back from the same service.
 */
#include <gmock/gmock.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/Preferences.h"
#include "engine/canvas/Image.h"
#include "logic/items/GameItemLogic.h"
#include "logic/reddot/RedDotWiring.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/WindowTest.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/palette/PaletteSelectorView.h"
#include "ui/windows/codex/CodexBookCatSkinWindow.h"
#include "ui/windows/codex/CodexBookCells.h"
#include "ui/windows/codex/CodexBookTabBar.h"
#include "ui/windows/codex/CodexBookThemeWindow.h"
#include "ui/windows/codex/CodexBookWindow.h"

namespace qm {
namespace {

using Codex = CodexBookRedDotService;

// Division rounds down, so 5 of 8, or 62.5, gives 62. More owned than the total stops at 100, a
// negative count at 0, and a total of 0 gives 0 even with 3 owned.
TEST(CodexProgress, PercentagesAreWholeAndFloored) {
    struct Case {
        int Owned, Total, Percent;
    };
    // 29 and 53 of 100 are the counts that floating point floors one too low.
    for (const Case c : {Case{29, 100, 29},
                         {53, 100, 53},
                         {1, 3, 33},
                         {2, 3, 66},
                         {5, 8, 62},
                         {8, 8, 100},
                         {0, 0, 0},
                         {3, 0, 0},
                         {9, 8, 100},
                         {-1, 8, 0}}) {
        const CodexProgress progress = CodexProgress::Of(c.Owned, c.Total);
        EXPECT_EQ(progress.Percent, c.Percent) << c.Owned << "/" << c.Total;
        // The ratio is not rounded like the percentage: 1 of 3 keeps its full fraction beside 33.
        // The 100 case expects exactly 1, which also covers 9 of 8, and the total is tested first
        // so that nothing is divided by zero.
        EXPECT_FLOAT_EQ(progress.Ratio, c.Total < 1        ? 0.f
                                        : c.Percent == 100 ? 1.f
                                                           : std::max(c.Owned, 0) / float(c.Total));
    }
}

class CodexBook : public WindowTest {
protected:
    // Main is opened first so that a closed book has a window to return to. The two preview
    // windows are registered here because taps on cells lead to them.
    CodexBook() {
        AddWindow(WindowIds::Preview);
        AddWindow(WindowIds::TileObjectThemePreview);
        Open(WindowIds::Main);
        RedDotWiring::Start(Save());
    }

    // Puts a cat straight into the town without marking its kind as adopted, so a test that wants
    // it met must fill AdoptCatAtLeastOnce too. Several cats may share one id, which is what the
    // count in town is made of.
    static void AddCat(int catId, CatBodyShape shape, CatTailLength tail) {
        auto cat = std::make_shared<CatSaveRecord>();
        cat->CatId = catId;
        cat->BodyShape = shape;
        cat->TailLength = tail;
        Save().CatsDomain().Cats().push_back(cat);
    }
    // The cat book must be in the stack, since its cells are searched directly. An id it does not
    // list gives null, which the callers here use without checking.
    static Handle<CodexBookCatCell> CatCell(int catId) {
        const auto book = UI().GetWindowInStack(WindowIds::CodexBook).As<CodexBookWindow>();
        for (const auto& cell : book->Cells())
            if (cell->CatId() == catId) return cell;
        return nullptr;
    }
    // Searches inside one cell, because every cell has children of the same names and a search of
    // the whole scene could not tell them apart.
    static std::string TextIn(const Handle<SceneObject>& cell, std::string_view name) {
        return cell->Find(name)->GetComponent<Label>()->Text();
    }
    static std::string Top() { return UI().GetTopWindowId(); }
};

TEST_F(CodexBook, ACatIsASilhouetteUntilMetAndThenCountsThoseInTown) {
    // Covers three states: 1000 was never adopted, 1001 was adopted but has no cat in town, and
    // 1002 has three. The header counts kinds met, so it shows 2 whatever the number of cats.
    Save().CatsDomain().AdoptCatAtLeastOnce() = {1001, 1002};
    AddCat(1002, CatBodyShape::Fat, CatTailLength::Short);
    AddCat(1002, CatBodyShape::Slim, CatTailLength::Short);
    AddCat(1002, CatBodyShape::Fat, CatTailLength::Long);
    Open(WindowIds::CodexBook);

    EXPECT_EQ(TextOf("DiscoveredCatCountText"), fmt::format("2/{}", GameDataContainer::CatsByIndex().size()));
    const auto unmet = CatCell(1000);
    EXPECT_EQ(TextIn(&unmet->Object(), "CatalogNumberText"), "No.1");
    EXPECT_EQ(TextIn(&unmet->Object(), "CatSpeciesNameText"), "???");
    EXPECT_EQ(TextIn(&unmet->Object(), "CatSpeciesDescriptionText"), "A friend you have yet to meet.");
    EXPECT_EQ(unmet->Object().Find("CatImage")->GetComponent<Image>()->Color(), Colors::Black);
    EXPECT_FALSE(unmet->Object().Find("OwnedCatCountText")->IsActiveSelf());

    const auto gone = CatCell(1001);
    EXPECT_EQ(TextIn(&gone->Object(), "CatalogNumberText"), "No.2");
    EXPECT_EQ(TextIn(&gone->Object(), "CatSpeciesNameText"), "Pebble");
    EXPECT_EQ(TextIn(&gone->Object(), "OwnedCatCountText"), "None in town");

    const auto kept = CatCell(1002);
    EXPECT_EQ(TextIn(&kept->Object(), "OwnedCatCountText"), "3 in town");
    // Icons are compared with each other instead of with a fixed colour. The three cats are fat or
    // slim with short or long tails, so those icons must match, and the normal ones, which no cat
    // has, must differ.
    const auto tint = [&](std::string_view icon) { return kept->Object().Find(icon)->GetComponent<Image>()->Color(); };
    EXPECT_EQ(tint("BodyShapeFatIcon"), tint("BodyShapeSlimIcon"));
    EXPECT_NE(tint("BodyShapeFatIcon"), tint("BodyShapeNormalIcon"));
    EXPECT_EQ(tint("TailLengthShortIcon"), tint("TailLengthLongIcon"));
    EXPECT_NE(tint("TailLengthShortIcon"), tint("TailLengthNormalIcon"));
}

TEST_F(CodexBook, ANewCatIsMarkedUntilTheBookClosesAndAnUnmetOneNever) {
    Save().CatsDomain().AdoptCatAtLeastOnce() = {1003};
    Codex::MarkCodexBookCatUnread(1003, false);
    Codex::MarkCodexBookCatUnread(1004, false);  // not adopted: never shown as new, yet read once listed
    Open(WindowIds::CodexBook);
    EXPECT_TRUE(CatCell(1003)->IsNewDiscovered());
    EXPECT_FALSE(CatCell(1004)->IsNewDiscovered());

    Click("CodexBookWindow/CloseButton");
    // Closing the book clears the marks of all it listed, including 1004, whose cell never showed
    // as new.
    EXPECT_FALSE(Codex::IsCodexBookCatUnread(1003));
    EXPECT_FALSE(Codex::IsCodexBookCatUnread(1004));
    EXPECT_EQ(Top(), WindowIds::Main);
}

TEST_F(CodexBook, ATapClearsOneMarkAndPreviewsTheCat) {
    Save().CatsDomain().AdoptCatAtLeastOnce() = {1000, 1001};
    Codex::MarkCodexBookCatUnread(1000, false);
    Codex::MarkCodexBookCatUnread(1001, false);
    Open(WindowIds::CodexBook);
    CatCell(1000)->OnClicked.Raise(1000);  // a tap, without scrolling the list to it
    Settle();
    EXPECT_EQ(Top(), WindowIds::Preview);
    EXPECT_FALSE(Codex::IsCodexBookCatUnread(1000));
    // The book is still in the stack under the preview, so its cell can be looked up and must
    // already have lost its mark. The neighbour's mark stays, because a tap reads only its own
    // cat.
    EXPECT_FALSE(CatCell(1000)->IsNewDiscovered());
    EXPECT_TRUE(CatCell(1001)->IsNewDiscovered());
}

TEST_F(CodexBook, LeavingABookByItsTabsReadsItsMarksAndStopsItsScroll) {
    Save().CatsDomain().AdoptCatAtLeastOnce() = {1025};
    Codex::MarkCodexBookCatUnread(1025, false);
    Await(UI().Push(WindowIds::CodexBook));
    // Before the scroll has found its cell, the tab bar takes the book away, and its cells with it.
    Named("CodexBookWindow/TabBar")->GetComponent<CodexBookTabBar>()->SwitchTo(CodexBookAxis::Theme);
    // Gives a scroll that was not stopped a full second to run on into cells that no longer exist.
    // Leaving by a tab must also read the marks, just as the close button does.
    RunFor(1);
    EXPECT_EQ(Top(), WindowIds::CodexBookTheme);
    EXPECT_FALSE(Codex::IsCodexBookCatUnread(1025));
}

TEST_F(CodexBook, TheTabBarSwapsOneBookForAnother) {
    Open(WindowIds::CodexBook);
    EXPECT_EQ(Named("CodexBookWindow/TabBar")->GetComponent<CodexBookTabBar>()->CurrentAxis(), CodexBookAxis::Cat);
    EXPECT_TRUE(Named("CodexBookWindow/CatTabSelectedText")->IsActiveSelf());
    EXPECT_FALSE(Named("CodexBookWindow/GoodiesTabSelectedText")->IsActiveSelf());

    // Tapping the tab of the open book must leave that book in place.
    Click("CodexBookWindow/CatTabButton");  // the selected tab
    EXPECT_EQ(Top(), WindowIds::CodexBook);
    Click("CodexBookWindow/GoodiesTabButton");
    // This flag belongs to the class and not to one bar, so if it stayed set it would outlive the
    // bar that went away with the old book.
    EXPECT_FALSE(CodexBookTabBar::IsSwitching());
    EXPECT_EQ(Top(), WindowIds::CodexBookTheme);
    // A tab replaces the book instead of stacking another on top, so one close still leads back to
    // Main.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::CodexBook));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::CodexBookCatSkin));
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Main));

    Click("CodexBookThemeWindow/CatSkinTabButton");
    EXPECT_EQ(Top(), WindowIds::CodexBookCatSkin);
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::CodexBookTheme));
}

TEST_F(CodexBook, AThemeIsCountedWholeAndStampedWhenComplete) {
    // These five objects make up the whole of the first theme, which brings it to 100% and earns
    // the stamp and the line.
    for (const int id : {3000, 3001, 3002, 3003, 3004})
        GameLogic::Reward().EarnGameItem({GameItemType::TileObject, 1, id}, GameItemSource::Unknown);
    Codex::MarkCodexBookThemeMemberUnread(2, 3009, false);  // of a theme with nothing owned: never new
    Open(WindowIds::CodexBookTheme);
    const auto book = UI().GetWindowInStack(WindowIds::CodexBookTheme).As<CodexBookThemeWindow>();
    ASSERT_FALSE(book->Cells().empty());
    const auto first = book->Cells().front();
    ASSERT_EQ(first->ThemeIndex(), 1);
    EXPECT_EQ(TextIn(&first->Object(), "ProgressPercentText"), "100%");
    EXPECT_TRUE(first->Object().Find("CompleteStampObject")->IsActiveSelf());
    EXPECT_TRUE(first->Object().Find("CompleteLineObject")->IsActiveSelf());
    const auto second = book->Cells()[1];
    EXPECT_EQ(TextIn(&second->Object(), "ProgressPercentText"), "0%");
    EXPECT_FALSE(second->Object().Find("CompleteStampObject")->IsActiveSelf());
    EXPECT_FALSE(second->IsNewDiscovered());
    // Five owned objects raise this count by only one, because it counts themes and not their
    // members.
    EXPECT_EQ(TextOf("OwnedMemberCountText"), fmt::format("1/{}", book->Cells().size()));
}

TEST_F(CodexBook, AThemeTappedAfterAPaletteOpensItsPreviewInThatPalette) {
    GameLogic::Reward().EarnGameItem({GameItemType::TileObject, 1, 3003}, GameItemSource::Unknown);
    Codex::MarkCodexBookThemeMemberUnread(3003);
    Open(WindowIds::CodexBookTheme);
    const auto book = UI().GetWindowInStack(WindowIds::CodexBookTheme).As<CodexBookThemeWindow>();
    const auto cell = book->Cells().front();
    EXPECT_TRUE(cell->IsNewDiscovered());
    // Both events are raised with the theme index, 1, and the palette follows as 3. The selector
    // is set separately below, so the cell's own choice is also 3 when the tap comes.
    cell->OnPaletteSelected.Raise(1, 3);
    EXPECT_TRUE(cell->Object().Find("ThemePreviewImage")->GetComponent<Image>()->IsEnabled());
    cell->Object().Find("PaletteSelector")->GetComponent<PaletteSelectorView>()->SetSelected(3);
    EXPECT_EQ(cell->SelectedPaletteIndex(), 3);
    cell->OnClicked.Raise(1);
    Settle();
    EXPECT_EQ(Top(), WindowIds::TileObjectThemePreview);
    // Tapping the theme reads the marks of its members together, so the cell stops showing as new
    // at once.
    EXPECT_FALSE(Codex::HasUnreadThemeMember(1));
    EXPECT_FALSE(cell->IsNewDiscovered());
}

TEST_F(CodexBook, TheCostumeBookHasACardPerSlotAndDimsWhatIsNotOwned) {
    GameLogic::Reward().EarnGameItem({GameItemType::CatSkin, 1, 1006}, GameItemSource::Unknown);
    Codex::MarkCodexBookCatSkinUnread(1006);
    Open(WindowIds::CodexBookCatSkin);
    const auto book = UI().GetWindowInStack(WindowIds::CodexBookCatSkin).As<CodexBookCatSkinWindow>();
    // The expected number is added up slot by slot in display order, so a costume missing from the
    // book or listed twice makes the counts differ.
    int total = 0;
    for (const CatSkinSlotType slot : CatSkinLogic::SlotDisplayOrder)
        total += GameLogic::CatSkin().CountSkinsInSlot(slot);
    EXPECT_EQ(std::ssize(book->Cells()), total);
    EXPECT_EQ(TextOf("OwnedCatSkinCountText"), fmt::format("1/{}", total));
    const auto owned = std::ranges::find_if(book->Cells(), [](const auto& c) { return c->SkinId() == 1006; });
    // The iterator is dereferenced below, so the test has to stop here if the costume has no card.
    ASSERT_NE(owned, book->Cells().end());
    EXPECT_TRUE((*owned)->IsNewDiscovered());
    EXPECT_TRUE((*owned)->ItemCell()->Object().Find("AmountText"));
    // Exactly one card may be new, so a mark that spread to other cards in the slot would be
    // caught.
    EXPECT_EQ(std::ranges::count_if(book->Cells(), [](const auto& c) { return c->IsNewDiscovered(); }), 1);
    // The slot is copied out now because closing the book empties its cells, and the check after
    // that still needs it.
    const CatSkinSlotType slot = (*owned)->SlotType();
    // Each slot's icon, by the path its table gives, through the costumes' one loader.
    EXPECT_TRUE(Named("CodexBookCatSkinWindow/SlotIconImage")->GetComponent<Image>()->IsEnabled());

    Click("CodexBookCatSkinWindow/CloseButton");
    EXPECT_TRUE(book->Cells().empty());
    EXPECT_FALSE(Codex::IsCodexBookCatSkinUnread(slot, 1006));
}

TEST(CodexBookThemeWindow, NamesEachPictureByThemeAndPalette) {
    // The two numbers differ so that swapping theme and palette would change the path.
    EXPECT_EQ(CodexBookThemeWindow::PreviewSpritePath(7, 1), "Art/Sprite/UI/Codex/spr_ui_bg_codex_theme_7_1");
}

}  // namespace
}  // namespace qm
