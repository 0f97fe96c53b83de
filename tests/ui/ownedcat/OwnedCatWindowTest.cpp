/*
 * Checks the owned-cat window over a save of three cats, two of them marked as new: the count
 * text, the marks on the cells and how they are cleared. The marks are kept in
 * OwnedCatRedDotService and drawn by the cells, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/UIRect.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/WindowTest.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"
#include "ui/windows/ownedcat/OwnedCatWindow.h"

namespace qm {
namespace {

class OwnedCats : public WindowTest {
protected:
    OwnedCats() {
        for (const char* id : {"a", "b", "c"}) {
            const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
            cat->CatInstanceId = id;
            cat->EnsureDefaults();
        }
        // The flag differs between "b" and "c", yet both must show a mark; "a" is left unmarked
        // for comparison.
        OwnedCatRedDotService::MarkOwnedCatUnread("b", false);
        OwnedCatRedDotService::MarkOwnedCatUnread("c", true);
    }
    static Handle<OwnedCatCell> Cell(int index) { return Get<OwnedCatListView>("CatListView")->SpawnedCells()[index]; }
    static bool HasMark(int index) { return Cell(index)->Object().Find("NewRedDotObject")->IsActive(); }
};

TEST_F(OwnedCats, CountsAgainstTheRoomAndSaysWhenThereIsNoLimit) {
    EXPECT_EQ(OwnedCatWindow::FormatOwnedCount(7, 12), "7/12");
    // The largest int stands for no limit, so the text drops the "n/limit" form.
    EXPECT_EQ(OwnedCatWindow::FormatOwnedCount(7, std::numeric_limits<int>::max()), "7 cats");
    Open(WindowIds::OwnedCat);
    // Compares only the prefix, so the test does not depend on the size of the room.
    EXPECT_EQ(TextOf("OwnedCatCountText").substr(0, 2), "3/");
}

TEST_F(OwnedCats, MarksTheNewCatsAndForgetsThemWhenItCloses) {
    Open(WindowIds::OwnedCat);
    EXPECT_FALSE(HasMark(0));
    EXPECT_TRUE(HasMark(1));
    EXPECT_TRUE(HasMark(2));

    // Costumes are closed: a tap only clears the mark.
    Tap(Cell(1)->GetComponent<UIRect>()->ScreenBounds().Center());
    Settle();
    EXPECT_FALSE(HasMark(1));
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::OwnedCat);

    // "c" was not tapped, so only closing the window can have cleared its mark.
    Click("OwnedCatWindow/CloseButton");
    EXPECT_FALSE(OwnedCatRedDotService::IsOwnedCatUnread("c"));
    Open(WindowIds::OwnedCat);
    EXPECT_FALSE(HasMark(2));
}

}  // namespace
}  // namespace qm
