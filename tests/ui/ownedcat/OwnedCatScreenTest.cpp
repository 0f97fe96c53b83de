/*
 * Drives the base class of the owned-cat tabs, the cat list and the tab switch through a running
 * window stack, with a probe tab that logs the hooks it receives. The first fixture wraps the
 * probe in a hand-written template and checks list order, selection, arrows, taps and renaming.
 * The second puts the probe under both tab window ids, over a plain window, and checks what the
 * stack holds after a switch. The selected cat id is static state in OwnedCatSelectionContext that
 * survives a closed window, so both fixtures clear it before a test sets up its cats.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "support/WindowTest.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"
#include "ui/windows/ownedcat/OwnedCatSelectionContext.h"
#include "ui/windows/ownedcat/OwnedCatTabPanel.h"

namespace qm {

/// A tab that only records what the base tells it.
class ProbeCatTab final : public OwnedCatContextWindow {
public:
    // Hook calls in order of arrival. Nothing empties the log between two openings, so a test that
    // reopens the tab has to clear it.
    std::vector<std::string> Calls;
    using OwnedCatContextWindow::PopToMainWindowAsync;

private:
    // Least happy first, so the happiness passed to GiveCat decides each row's place in the list.
    OwnedCatSortMode ListSortMode() const override { return OwnedCatSortMode::HappinessAscending; }
    void OnBeforeContextRebuild() override { Calls.push_back("rebuild"); }
    void OnContextShow() override { Calls.push_back("show"); }
    // A null cat is logged as "cat none", which keeps "told that there is no cat" apart from "not
    // told at all".
    void OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) override {
        Calls.push_back("cat " + (cat ? cat->CatInstanceId : std::string("none")));
    }
};
QM_COMPONENT(ProbeCatTab);

namespace {

using testing::ElementsAre;

// The tests find the controls by the names given here. The cell prefab is included inactive, so it
// does not show as a row itself and its copies have to be switched on.
constexpr const char* ProbeTemplate = R"(
<Object anchor="stretch">
  <ProbeCatTab/>
  <ScrollList name="List" size="300 500" anchor="top" at="0 -100">
    <OwnedCatListView name="CatListView" cellPrefab="CellPrefab" cellRoot="Content" scrollRect="List"/>
    <Include name="CellPrefab" template="UI/TownHall/OwnedCatCell" active="false"/>
  </ScrollList>
  <IconButton name="LeftButton" anchor="bottom-left" at="40 40"/>
  <IconButton name="RightButton" anchor="bottom-right" at="-40 40"/>
  <IconButton name="MeetCatButton" anchor="bottom" at="0 40"/>
  <IconButton name="RenameButton" anchor="bottom" at="0 240"/>
  <InputField name="CatNameInputField" anchor="bottom" at="0 400" size="600 124"/>
</Object>)";

class OwnedCatScreen : public WindowTest {
protected:
    // Only the town hall is unlocked. The probe template is opened under that window id, in place
    // of the window's usual content.
    OwnedCatScreen()
        : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nTownHall,Always,0\n"}}) {
        AddWindow("ProbeTabWindow", ProbeTemplate);
        OwnedCatSelectionContext::Clear();
    }

    // Happiness and the favourite flag are written after EnsureDefaults, so the values passed in
    // are the ones that stand. Cats are appended, so the order of calls is the order of adoption.
    static std::shared_ptr<CatSaveRecord> GiveCat(std::string id, int happiness, bool favorite = false,
                                                  int catId = 1000) {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(catId));
        cat->CatInstanceId = std::move(id);
        cat->EnsureDefaults();
        cat->HappinessValue = happiness;
        cat->IsFavorite = favorite;
        return cat;
    }

    Handle<ProbeCatTab> OpenTab() { return Open<ProbeCatTab>(WindowIds::TownHall, "ProbeTabWindow"); }

    // Reads the spawned cells rather than the save, so it gives the order that the player sees.
    static std::vector<std::string> ListedIds() {
        std::vector<std::string> ids;
        for (const auto& cell : Get<OwnedCatListView>("CatListView")->SpawnedCells())
            ids.push_back(cell->CatInstanceId());
        return ids;
    }
    static std::string Selected() { return OwnedCatSelectionContext::SelectedCatInstanceId(); }
};

TEST_F(OwnedCatScreen, OrdersFavouritesFirstThenByTheModeThenByAdoption) {
    GiveCat("a", 40);
    GiveCat("b", 10);
    GiveCat("c", 90, true);
    GiveCat("d", 10);
    // Neither a record with cat id 0 nor a null entry may reach the list: the expected results
    // hold just the four real cats.
    Save().Cats().push_back(std::make_shared<CatSaveRecord>(0));
    Save().Cats().push_back(nullptr);
    const auto ids = [](OwnedCatSortMode mode) {
        std::vector<std::string> ids;
        for (const auto& cat : OwnedCatListView::BuildOrderedCats(Save(), mode)) ids.push_back(cat->CatInstanceId);
        return ids;
    };
    // The favourite "c" leads in both modes, although its 90 is the highest happiness. By
    // happiness, "b" and "d" tie at 10 and keep their adoption order, and "a" with 40 comes last.
    EXPECT_THAT(ids(OwnedCatSortMode::OwnedOrder), ElementsAre("c", "a", "b", "d"));
    EXPECT_THAT(ids(OwnedCatSortMode::HappinessAscending), ElementsAre("c", "b", "d", "a"));
}

TEST_F(OwnedCatScreen, ShowsInOrderAndKeepsTheCatSelectedLastTime) {
    GiveCat("a", 80);
    GiveCat("b", 20);
    GiveCat("c", 50);
    // The list order is b 20, c 50, a 80. Choosing "c", which is not the first row, shows that an
    // earlier selection is kept and not replaced by the default.
    OwnedCatSelectionContext::Set("c");
    const auto tab = OpenTab();
    EXPECT_THAT(tab->Calls, ElementsAre("rebuild", "cat c", "show"));
    EXPECT_THAT(ListedIds(), ElementsAre("b", "c", "a"));
    EXPECT_TRUE(Get<OwnedCatListView>("CatListView")->SpawnedCells()[0]->Object().IsActive());
    EXPECT_TRUE(Named("RightButton")->IsActive());

    // A cat that has gone is replaced by the first of the list.
    Save().Cats().erase(Save().Cats().begin() + 2);
    Await(UI().Pop());
    // The handle from the first opening also receives the hooks of the second, so the old entries
    // must go before the exact comparison below.
    tab->Calls.clear();
    OpenTab();
    EXPECT_THAT(tab->Calls, ElementsAre("rebuild", "cat b", "show"));
    EXPECT_EQ(Selected(), "b");
}

TEST_F(OwnedCatScreen, WithoutCatsHidesTheArrowsAndTheMeetButton) {
    const auto tab = OpenTab();
    EXPECT_THAT(tab->Calls, ElementsAre("rebuild", "cat none", "show"));
    for (const char* button : {"LeftButton", "RightButton", "MeetCatButton"}) EXPECT_FALSE(Named(button)->IsActive());

    // A single cat gives the arrows nowhere to go, so they stay hidden, while the meet button
    // already has a cat to act on.
    GiveCat("solo", 50);
    Await(UI().Pop());
    OpenTab();
    EXPECT_FALSE(Named("LeftButton")->IsActive());
    EXPECT_TRUE(Named("MeetCatButton")->IsActive());
}

TEST_F(OwnedCatScreen, TheArrowsWrapRound) {
    GiveCat("a", 10);
    GiveCat("b", 20);
    GiveCat("c", 30);
    OpenTab();
    ASSERT_EQ(Selected(), "a");
    // Left from the first cat "a" wraps to the last, "c". The two steps right then go from "c"
    // round to "a" and on to "b".
    Click("LeftButton");
    EXPECT_EQ(Selected(), "c");
    Click("RightButton");
    Click("RightButton");
    EXPECT_EQ(Selected(), "b");
}

TEST_F(OwnedCatScreen, ATapSelectsTheCatAndClearsItsNewMarkEvenInAListWithoutMarks) {
    GiveCat("a", 10);
    const auto fresh = GiveCat("b", 20);
    OwnedCatRedDotService::MarkOwnedCatUnread("b", true);
    OpenTab();
    const auto cells = Get<OwnedCatListView>("CatListView")->SpawnedCells();
    // Index 1 is "b", since 20 sorts after 10. The tap goes to the cell's place on the screen, and
    // the mark is then checked in the service because this list need not draw one.
    Tap(cells[1]->GetComponent<UIRect>()->ScreenBounds().Center());
    Settle();
    EXPECT_EQ(Selected(), "b");
    EXPECT_FALSE(OwnedCatRedDotService::IsOwnedCatUnread("b"));
}

TEST_F(OwnedCatScreen, ARenameIsNormalisedAndBlanksChangeNothing) {
    const auto cat = GiveCat("a", 10);
    cat->CatName = "Ash";
    const auto tab = OpenTab();
    const auto field = Get<TextField>("CatNameInputField");
    EXPECT_FALSE(field->IsInteractable());

    struct Case {
        std::string Typed;
        std::string Stored;
    };
    const std::string emoji = "\xF0\x9F\x90\xB1";  // Two UTF-16 units.
    // The rows run in turn on the same cat. Blanks keep "Ash", outer spaces are trimmed, and 17
    // letters are cut to 16. In the last row 15 letters plus the emoji make 17 UTF-16 units, so
    // the emoji is dropped whole instead of being cut in half.
    for (const Case& row : std::vector<Case>{{"  ", "Ash"},
                                             {"  Bori  ", "Bori"},
                                             {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP"},
                                             {"ABCDEFGHIJKLMNO" + emoji, "ABCDEFGHIJKLMNO"}}) {
        Click("RenameButton");
        ASSERT_TRUE(field->IsFocused());
        // Ends the edit with the typed text directly, without simulating keys. The field must then
        // lock itself again, since the button is what opens it for each round.
        field->OnEndEdit.Raise(row.Typed);
        field->Blur();
        Tick(2);
        EXPECT_EQ(cat->CatName, row.Stored) << row.Typed;
        // Fetched anew in each round, so the check does not rely on a cell from before the rename.
        const auto row0 = Get<OwnedCatListView>("CatListView")->SpawnedCells()[0];
        EXPECT_EQ(row0->Object().GetComponentInChildren<Label>()->Text(), row.Stored)
            << "the cat's row follows the rename";
        EXPECT_FALSE(field->IsInteractable());
    }
}

TEST_F(OwnedCatScreen, MeetingACatPopsEveryWindowAboveTheMainOne) {
    AddWindow("OtherWindow");
    OpenTab();
    Open("OtherWindow");
    EXPECT_TRUE(Await(ProbeCatTab::PopToMainWindowAsync()));
    // An empty id means that no window is left on the stack above the main one.
    EXPECT_EQ(UI().GetTopWindowId(), "");
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Both windows are built from this one layout and so contain tabs of the same names. Paths in the
// tests therefore start with the window's name.
constexpr const char* TabsOnly =
    R"(<Object anchor="stretch"><ProbeCatTab transition="Fade"/><Include template="UI/TownHall/OwnedCatTabs"/></Object>)";

/// The two tabs, each a probe, over a window that must survive every switch.
class OwnedCatTabs : public WindowTest {
protected:
    // The rows go below the table's header line. The default opens both tabs, and an empty string
    // leaves a table without any features.
    explicit OwnedCatTabs(const char* features = "TownHall,Always,0\nCatSkin,Always,0\n")
        : WindowTest(
              {{"data_feature_unlock", std::string("UnlockFeature,ConditionType,ConditionValue\n") + features}}) {
        AddWindow("Below");
        AddWindow(WindowIds::TownHall, TabsOnly);
        AddWindow(WindowIds::CatSkin, TabsOnly);
        Open("Below");
        OwnedCatSelectionContext::Clear();
    }
    static bool IsShown(std::string_view path) { return Named(path)->IsActive(); }
    // Ids from the bottom of the stack to the top.
    static std::vector<std::string> StackIds() {
        std::vector<std::string> ids;
        for (const auto& window : UI().Stack()) ids.push_back(window->WindowId());
        return ids;
    }
};

TEST_F(OwnedCatTabs, ASecondQuickTapSwitchesOnlyOnce) {
    Open(WindowIds::TownHall);
    // Both taps land before the first pop has begun.
    const auto tab = Get<Button>("TownHallWindow/CatSkinTab");
    // Nothing settles between the two calls, so the second arrives while the first switch is still
    // pending. Were it to start a switch of its own, a second pop could take "Below" off the
    // stack.
    tab->OnClick.Raise();
    tab->OnClick.Raise();
    Settle();
    EXPECT_THAT(StackIds(), ElementsAre("Below", WindowIds::CatSkin));
    EXPECT_FALSE(OwnedCatTabPanel::IsSwitching());
}

TEST_F(OwnedCatTabs, TheSelectedCatTravelsWithTheSwitch) {
    const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
    cat->EnsureDefaults();
    Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1001))->EnsureDefaults();
    // The second cat is chosen because falling back to the first of the list would otherwise look
    // like success.
    OwnedCatSelectionContext::Set(Save().Cats()[1]->CatInstanceId);
    Await(OwnedCatContextWindow::OpenFirstUnlockedTabAsync({}));
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::TownHall);
    Click("TownHallWindow/CatSkinTab");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatSkin);
    EXPECT_EQ(OwnedCatSelectionContext::SelectedCatInstanceId(), Save().Cats()[1]->CatInstanceId);
}

// No feature rows at all, so both tabs are locked.
class LockedOwnedCatTabs : public OwnedCatTabs {
protected:
    LockedOwnedCatTabs() : OwnedCatTabs("") {}
};

TEST_F(LockedOwnedCatTabs, WithBothClosedTheCostumesOpenAndNeitherTabAnswers) {
    // With nothing unlocked the resolver still names a window, the costumes, rather than returning
    // an empty id. An id that is not a tab counts as locked.
    EXPECT_EQ(OwnedCatContextWindow::ResolveFirstUnlockedTabWindowId(), WindowIds::CatSkin);
    EXPECT_FALSE(OwnedCatContextWindow::IsTabUnlocked("ShopWindow"));
    Open(WindowIds::CatSkin);
    EXPECT_TRUE(IsShown("CatSkinWindow/TownHallTab/LockedObject"));
    EXPECT_TRUE(IsShown("CatSkinWindow/CatSkinTab/LockedObject"));
    // The selected look follows the open window and does not depend on the lock, so this tab shows
    // both.
    EXPECT_TRUE(IsShown("CatSkinWindow/CatSkinTab/SelectedObject"));
    Click("CatSkinWindow/TownHallTab");
    EXPECT_THAT(StackIds(), ElementsAre("Below", WindowIds::CatSkin));
}

}  // namespace
}  // namespace qm
