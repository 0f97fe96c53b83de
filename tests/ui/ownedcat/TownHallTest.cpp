/*
 * Tests the town hall window against a fake town that is registered as both the happiness query
 * and the cat commands. Cats come from the save and timelines from the fake, and feeding flows
 * back to the fake, which records the ids it is given. The feature rows passed to the fixture's
 * constructor decide which actions are open, and the derived fixtures differ only in those rows.
 * The selected cat and the guide's "already shown" state outlast a window, so the fixture sets
 * both before a test opens the hall.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "framework/core/SceneServices.h"
#include "support/WindowTest.h"
#include "town/cats/ITownCatCommands.h"
#include "town/cats/happiness/IHappiness.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"
#include "ui/windows/ownedcat/OwnedCatSelectionContext.h"
#include "ui/windows/ownedcat/TownHallWindow.h"

namespace qm {
namespace {

using testing::ElementsAre;
using Entry = HappinessTimelineEntry;
using enum HappinessChangeReason;

/// The town, as far as the town hall asks it.
struct FakeTown final : Shared, IHappinessQuery, ITownCatCommands {
    // Returns 0 for every cat, while the tests expect texts such as "5%". The percentage must
    // therefore come from the cat's record or from a change event, not from this query.
    int GetHappiness(const std::string&) const override { return 0; }
    // The span points into the vector held in Timelines, so adding an entry can invalidate one
    // handed out earlier. An unknown id gives an empty span and adds nothing to the map.
    std::span<const Entry> GetHappinessTimeline(const std::string& id) const override {
        const auto found = Timelines.find(id);
        return found == Timelines.end() ? std::span<const Entry>() : std::span<const Entry>(found->second);
    }
    bool IsFeedCooldownActive(const CatBehaviorController&) const override { return false; }
    bool IsFeedCooldownActive(const std::string&) const override { return false; }

    // Records the request and answers with whatever FeedResult holds, so a test sets the result
    // before it clicks.
    FeedShortcutResult FeedCatAtStation(const std::string& id) override {
        Fed.push_back(id);
        return FeedResult;
    }
    void EnterCatPlayAction(std::string, int) override {}
    Task<> FocusOwnedCatAsync(std::string id) override {
        Focused.push_back(id);
        co_return;
    }

    std::map<std::string, std::vector<Entry>> Timelines;
    FeedShortcutResult FeedResult = FeedShortcutResult::Mounted;
    std::vector<std::string> Fed;
    std::vector<std::string> Focused;
};

class TownHall : public WindowTest {
protected:
    explicit TownHall(const char* features = "TownHall,Always,0\n")
        : WindowTest(
              {{"data_feature_unlock", std::string("UnlockFeature,ConditionType,ConditionValue\n") + features}}) {
        // The services get the address of a member, which exists before this body runs and lasts
        // as long as the fixture. Registration has to come before the hall opens and looks for
        // them.
        SceneServices::Register<IHappinessQuery>(&Town);
        SceneServices::Register<ITownCatCommands>(&Town);
        OwnedCatSelectionContext::Clear();
        // Uses up the first-entry guide, which would otherwise open over the hall and become the
        // top window in every test.
        FirstEntryGuide::TryConsume(TownHallWindow::GuideShownKey);
    }

    static std::shared_ptr<CatSaveRecord> GiveCat(std::string id, int happiness, std::string name = {}) {
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
        cat->CatInstanceId = std::move(id);
        cat->CatName = std::move(name);
        cat->EnsureDefaults();
        cat->HappinessValue = happiness;
        return cat;
    }
    Handle<TownHallWindow> OpenHall() { return Open<TownHallWindow>(WindowIds::TownHall); }
    static std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        for (const auto& cell : Get<OwnedCatListView>("CatListView")->SpawnedCells())
            ids.push_back(cell->CatInstanceId());
        return ids;
    }

    FakeTown Town;
};

// Adds the happiness feature, on which the icon and the guide badge depend.
class HappyTownHall : public TownHall {
protected:
    HappyTownHall() : TownHall("TownHall,Always,0\nHappiness,Always,0\n") {}
};

TEST_F(HappyTownHall, ListsTheLeastHappyFirstInOwnedOrderAndCapsThePercentage) {
    GiveCat("a", 80);
    GiveCat("b", 20);
    GiveCat("c", 50);
    GiveCat("d", 20);
    GiveCat("e", 130);
    // Selecting "e", with a happiness of 130, makes the detail text show the cap of 100%. In the
    // list it still sorts last, and "b" and "d", tied at 20, stay in owned order.
    OwnedCatSelectionContext::Set("e");
    OpenHall();
    EXPECT_THAT(Listed(), ElementsAre("b", "d", "c", "a", "e"));
    EXPECT_EQ(TextOf("HappinessRateText"), "100%");
    // Without a cat the text is empty rather than "0%".
    EXPECT_EQ(TownHallWindow::FormatHappinessRate({}), "");
}

TEST_F(TownHall, WithoutACatEmptiesTheDetailsAndDisablesTheActions) {
    OpenHall();
    EXPECT_EQ(TextOf("HappinessRateText"), "");
    EXPECT_EQ(TextOf("BodyShapeText"), "");
    EXPECT_TRUE(Named("TimelineEmptyText")->IsActive());
    for (const char* button : {"FeedButton", "PlayButton", "FavoriteButton"})
        EXPECT_FALSE(Get<Button>(button)->IsInteractable()) << button;
    EXPECT_TRUE(Named("FavoriteOffObject")->IsActive());
}

TEST_F(TownHall, TheTimelineShowsTheLastThreeNewestFirst) {
    GiveCat("a", 50, "Ash");
    std::vector<Entry>& timeline = Town.Timelines["a"];
    // Entries are appended, so the newest is at the back. Ten plays from +1 to +10 and then a
    // decay of -3 make eleven entries, and the last three read backwards are -3, +10 and +9.
    for (int delta = 1; delta <= 10; ++delta) timeline.push_back({static_cast<int>(Play), delta});
    timeline.push_back({static_cast<int>(OfflineDecay), -3});
    OpenHall();
    const auto rows = Named("HappinessTimelineRoot")->Children();
    std::vector<std::string> deltas;
    for (const auto& row : rows) {
        // Skips children that are switched off, so spare rows do not count as entries.
        if (row->IsActiveSelf()) deltas.push_back(row->Find("DeltaText")->GetComponent<Label>()->Text());
    }
    EXPECT_THAT(deltas, ElementsAre("-3", "+10", "+9"));
    EXPECT_FALSE(Named("TimelineEmptyText")->IsActive());
}

TEST_F(TownHall, ATimelineRowNamesWhatCausedIt) {
    GiveCat("a", 50, "Ash");
    GiveCat("b", 50, "보리");
    // Formats an entry without opening a window. The third value of an entry is the play action's
    // id and the fourth the other cat's instance id, which is looked up in the save to get a name.
    const auto line = [](Entry entry) { return TownHallWindow::FormatTimelineEntry(entry, &Save()); };
    EXPECT_EQ(line({static_cast<int>(PassiveSocial), -2, 0, "b"}), "Had a tiff with 보리");
    // No cat in the save has this id, so the text falls back to a general word instead of showing
    // the id or a gap.
    EXPECT_EQ(line({static_cast<int>(PassiveSocial), -2, 0, "gone"}), "Had a tiff with a neighbour");
    EXPECT_EQ(line({static_cast<int>(ConsecutiveLift), -1}), "Was picked up too often");
    EXPECT_EQ(line({static_cast<int>(Play), 4, 1000}), "Played with " + Localization::Get("CatPlayAction/1000/Name"));
    // Without an action id the name is left out, along with the space before it.
    EXPECT_EQ(line({static_cast<int>(Play), 4}), "Played with");
    Localization::SetLanguage("Korean");
    // The Korean particle depends on the final sound of the name: 보리 ends in a vowel and takes 와,
    // not 과. A name in Latin letters gets 와 as well.
    EXPECT_EQ(line({static_cast<int>(PassiveSocial), -2, 0, "b"}), "보리와 다퉜어요");
    EXPECT_EQ(line({static_cast<int>(PassiveSocial), -2, 0, "a"}), "Ash와 다퉜어요");
}

TEST_F(TownHall, AFavouriteMovesUpAtOnceAndStaysSelected) {
    GiveCat("a", 10);
    GiveCat("b", 20);
    GiveCat("c", 30);
    // "c" starts in the last row, so becoming a favourite moves it past both others. The selected
    // look must follow the cat to row 0 and not stay with the old row.
    OwnedCatSelectionContext::Set("c");
    OpenHall();
    Click("FavoriteButton");
    EXPECT_TRUE(Save().GetCatByInstanceId("c")->IsFavorite);
    EXPECT_THAT(Listed(), ElementsAre("c", "a", "b"));
    EXPECT_TRUE(Get<OwnedCatListView>("CatListView")->SpawnedCells()[0]->Object().Find("SelectedObject")->IsActive());
    EXPECT_TRUE(Named("FavoriteOnObject")->IsActive());
}

TEST_F(TownHall, FeedingWhileItIsClosedOnlySaysSo) {
    GiveCat("a", 10);
    OpenHall();
    // Feeding has no feature row here. The button still answers, but only with a message: the town
    // is not asked and the hall stays open.
    Click("FeedButton");
    EXPECT_TRUE(Town.Fed.empty());
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::TownHall));
    EXPECT_TRUE(UI().GetWindow(WindowIds::SystemMessage)->IsVisible());
}

TEST_F(TownHall, PlayWhileItIsClosedDoesNothing) {
    GiveCat("a", 10);
    OpenHall();
    Click("PlayButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownHall);
}

/// With feeding and play open.
class OpenTownHall : public TownHall {
protected:
    OpenTownHall() : TownHall("TownHall,Always,0\nFeeding,Always,0\nCatPlay,Always,0\n") {}
};

TEST_F(OpenTownHall, PlayOpensTheToysOnce) {
    AddWindow("CatPlayActionWindow");
    GiveCat("a", 10);
    OpenHall();
    // Both taps come before anything settles. One pop then has to lead back to the hall, which
    // would fail if each tap had opened a window.
    Tap("PlayButton");
    Tap("PlayButton");
    Settle();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::CatPlayAction);
    Await(UI().Pop());
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownHall);
}

TEST_F(TownHall, UntilHappinessOpensOnlyItsIconAndBadgeHide) {
    GiveCat("a", 5);
    OpenHall();
    EXPECT_FALSE(Named("HappinessGuideBadge/BadgeButton")->IsActive());
    // The icon's image component is disabled, which is a different state from an inactive object.
    // Inactive::Include lets the search reach the image even if its object is off.
    EXPECT_FALSE(Named("HappinessIcon")->GetComponentInChildren<Image>(Inactive::Include)->IsEnabled());
    EXPECT_TRUE(Named("HappinessRateText")->IsActive());
    EXPECT_EQ(TextOf("HappinessRateText"), "5%");
    EXPECT_TRUE(Named("HappinessMentText")->IsActive());
    EXPECT_NE(TextOf("HappinessMentText"), "");
}

TEST_F(HappyTownHall, TheBadgeOverAnUnhappyCatOpensTheHappinessGuide) {
    GiveCat("sad", 5);
    GiveCat("glad", 95);
    // Nothing is selected beforehand, so the hall starts on the first row, the unhappy cat with 5.
    // The right arrow later moves on to the one with 95.
    OpenHall();
    ASSERT_TRUE(Named("HappinessGuideBadge/BadgeButton")->IsActive());
    Click("HappinessGuideBadge/BadgeButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::HappinessGuide);
    Await(UI().Pop());
    Settle();

    Click("RightButton");
    EXPECT_FALSE(Named("HappinessGuideBadge/BadgeButton")->IsActive()) << "a happy cat has no badge";
}

TEST_F(OpenTownHall, FeedingClosesEveryWindowAndSaysWhenThereIsNoFood) {
    GiveCat("a", 10);
    OpenHall();
    // The cat is mounted but there is no food, so the hall closes as after any feeding and a
    // message is shown besides.
    Town.FeedResult = FeedShortcutResult::MountedWithoutFeed;
    Click("FeedButton");
    Settle();
    EXPECT_THAT(Town.Fed, ElementsAre("a"));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::TownHall));
    EXPECT_TRUE(UI().GetWindow(WindowIds::SystemMessage)->IsVisible());
}

TEST_F(HappyTownHall, FollowsHappinessWithOneSubscriptionHoweverOftenItShows) {
    GiveCat("a", 40);
    GiveCat("b", 60);
    // Two rounds of opening and closing come first, so a subscription that was added again or not
    // released would push the count above one.
    for (int show = 0; show < 2; ++show) {
        OpenHall();
        Await(UI().Pop());
    }
    OpenHall();
    EXPECT_EQ(Town.OnHappinessChanged.SubscriberCount(), 1u);
    // The entry is added before the event is raised, because the window reads the timeline again
    // in response to it.
    Town.Timelines["a"].push_back({static_cast<int>(Play), 5});
    // The record still says 40, so the "45%" below can only come from the event's new value. "a"
    // is the less happy cat and therefore the selected one.
    Town.OnHappinessChanged.Raise({.CatInstanceId = "a", .OldValue = 40, .NewValue = 45});
    EXPECT_EQ(TextOf("HappinessRateText"), "45%");
    EXPECT_FALSE(Named("TimelineEmptyText")->IsActive());
    Await(UI().Pop());
    EXPECT_EQ(Town.OnHappinessChanged.SubscriberCount(), 0u);
}

TEST_F(TownHall, TheGuideOpensByItselfOnlyTheFirstTime) {
    // Undoes what the fixture's constructor used up, so that this opening counts as the first.
    FirstEntryGuide::Reset(TownHallWindow::GuideShownKey);
    OpenHall();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Guide);
    // The first pop closes the guide and the second the hall beneath it.
    Await(UI().Pop());
    Await(UI().Pop());
    OpenHall();
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownHall);
    Click("TownHallGuideButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Guide);
}

TEST_F(TownHall, TheHappinessShortcutsOnlySayTheyAreComing) {
    // A layout with the two shortcut buttons, opened under the town hall's id in place of its
    // usual one.
    AddWindow("TownHallWithShortcuts", R"(
<Object anchor="stretch">
  <TownHallWindow/>
  <MintButton name="HappinessShortcut1Button" anchor="top" at="0 -200"/>
  <MintButton name="HappinessShortcut2Button" anchor="top" at="0 -400"/>
</Object>)");
    GiveCat("a", 10);
    Open(WindowIds::TownHall, "TownHallWithShortcuts");
    Click("HappinessShortcut2Button");
    // The message appears without becoming the top window, so the hall's id is still reported
    // here.
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::TownHall);
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), "Coming soon!");
}

}  // namespace
}  // namespace qm
