/*
 * Builds small interface pieces from markup, changes the save or calls a cell, and reads the
 * outcome back from the scene by object name. The tests meet in two shared places: the save behind
 * Save(), and the scene that Named, Get and TextOf search. A nickname or level that the first
 * picture depends on is therefore saved before Show, while later changes test whether a piece on
 * screen follows. Tick or RunFor stands between a change and a check where layout, a tap or a
 * timed appearance is involved.
 */
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "logic/reddot/RedDotWiring.h"
#include "support/WindowTest.h"
#include "ui/cells/GameItemCell.h"
#include "ui/cells/ProfileCell.h"
#include "ui/cells/ResourcePanel.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm {
namespace {

using enum GameItemType;

class CellsTest : public WindowTest {
protected:
    // An object that does not exist counts as not shown, so a negative check holds for an absent
    // object as well as for a hidden one.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
};

// Coins print the amount as given, and a skin prints it only above one, as x3. A frame swaps its
// text for a clock, which -1 leaves out. A cat hides its 2 unless the caller forces it.
TEST_F(CellsTest, EachKindOfItemHasItsWayWithTheAmount) {
    Show(R"(<ItemCell name="Cell"/>)");
    const struct {
        GameItemType Type;
        std::string Given, Shown;
        // Both flags default to false, so only the rows that expect a clock or force the amount
        // spell them out.
        bool HasClock = false, IsForced = false;
    } cases[] = {
        {Coin, "350", "350"},     {Coin, "", ""},
        {CatSkin, "1", ""},       {CatSkin, "3", "x3"},
        {CatSkin, "abc", ""},     {ProfileFrame, "7", "", true},
        {ProfileFrame, "-1", ""}, {CatBusPass, "30", TimeFormatUtil::FormatDays(30), true},
        {Cat, "2", ""},           {Cat, "2", "2", false, true},
    };
    // One cell serves every row, so each Setup must also undo the one before. The frame given 7
    // turns the clock on, and the next row, given -1, fails if it stays on.
    for (const auto& each : cases) {
        SCOPED_TRACE(fmt::format("{} {}", EnumName(each.Type), each.Given));
        Get<GameItemCell>("Cell")->Setup(nullptr, each.Given, each.Type, GameItem::NoIndex, each.IsForced);
        // A hidden label reads as empty here, so a row expecting no text passes whether the label
        // is switched off or blank.
        EXPECT_EQ(Shows("AmountText") ? TextOf("AmountText") : "", each.Shown);
        EXPECT_EQ(Shows("ClockImageObject"), each.HasClock);
    }
}

TEST_F(CellsTest, ANicknameThemeShowsThePlayersNameUntilAnIconReplacesIt) {
    Save().Profile().SetNickname("Moss");
    Show(R"(<ItemCell name="Cell"/>)");
    // The cell is given no name, so Moss can only come from the save, which is filled before this
    // call. The icon image is switched off while the name stands in its place.
    Get<GameItemCell>("Cell")->Setup(nullptr, "7", ProfileNicknameTheme, 1001);
    EXPECT_EQ(TextOf("NicknameThemeRoot"), "Moss");
    EXPECT_FALSE(Get<Image>("IconImage")->IsEnabled());

    Get<GameItemCell>("Cell")->Setup(nullptr, "1", Coin);
    // The theme's object is counted after a frame, so its removal need not happen inside Setup.
    // The icon image must be enabled again even though this Setup passes no sprite.
    Tick();
    EXPECT_EQ(Named("NicknameThemeRoot")->ChildCount(), 0);
    EXPECT_TRUE(Get<Image>("IconImage")->IsEnabled());
}

TEST_F(CellsTest, ALongNicknameStaysOnTheMiddleOfItsPlateInASmallCell) {
    Save().Profile().SetNickname("MerryPawsCat");
    Show(R"(<ItemCell name="Cell"/>)");
    Get<GameItemCell>("Cell")->Setup(nullptr, "1", ProfileNicknameTheme, 1001);
    Tick();
    const Handle<Label> name = Get<Label>("Nickname");
    // The whole name has to be there first, or a shortened one would pass the width check below.
    // Half a unit is allowed for rounding.
    ASSERT_EQ(name->Text(), "MerryPawsCat");
    EXPECT_LE(name->Block().Layout().Bounds.Width(), UIRect::Of(name->Object())->Width() + 0.5f);
}

TEST_F(CellsTest, DimmingTwiceDarkensOnce) {
    Show(R"(<ItemCell name="Cell"/>)");
    const auto cell = Get<GameItemCell>("Cell");
    cell->SetDimmed(true);
    // A tint multiplied into the current colour would be darker after the second call than
    // DimmedTint. The Setup that follows must bring back white, so a reused cell does not stay
    // dim.
    cell->SetDimmed(true);
    EXPECT_EQ(Get<Image>("IconImage")->Color(), GameItemCell::DimmedTint);
    cell->Setup(nullptr, "1", Coin);
    EXPECT_EQ(Get<Image>("IconImage")->Color(), Colors::White);
}

TEST_F(CellsTest, ACopiedCellReportsItsOwnTaps) {
    // The pattern starts away from the middle and its copy is moved there, so a tap on the middle
    // can reach only the copy.
    const auto root = Show(R"(<ItemCell name="Pattern" at="0 400"/>)");
    const auto copy = Named("Pattern")->Clone(root);
    copy->GetComponent<UIRect>()->SetAnchoredPosition({0, 0});
    int patternTaps = 0, copyTaps = 0;
    Get<GameItemCell>("Pattern")->OnClicked.Subscribe(root.Get(), [&] { ++patternTaps; });
    copy->GetComponent<GameItemCell>()->OnClicked.Subscribe(root.Get(), [&] { ++copyTaps; });
    Tick();
    Tap(Middle);
    EXPECT_EQ(copyTaps, 1);
    // A copy still wired to the pattern's button would raise the count here instead of its own.
    EXPECT_EQ(patternTaps, 0);
}

TEST_F(CellsTest, CurrenciesFollowTheSaveOnlyWhileTheyShow) {
    // The gem sits right at its threshold: hidden at level 10, shown at 11. The bar must follow
    // the save by itself, since nothing calls it between the two checks.
    Save().SetLevel(10);
    Show(R"(<CurrencyBar name="Bar"/>)");
    EXPECT_FALSE(Shows("Currency (Gem)"));
    Save().SetLevel(11);
    EXPECT_TRUE(Shows("Currency (Gem)"));
    Save().SetCoin(1500);
    EXPECT_EQ(TextOf("Currency (Coin)"), "1.5k");

    // While the bar is hidden its text keeps the old 1.5k although the save already holds 7.
    // Showing it again has to read the save afresh, because no further change arrives to prompt
    // it.
    SetActive(Named("Bar"), false);
    Save().SetCoin(7);
    EXPECT_EQ(TextOf("Currency (Coin)"), "1.5k");
    SetActive(Named("Bar"), true);
    EXPECT_EQ(TextOf("Currency (Coin)"), "7");
}

TEST_F(CellsTest, ACurrencyHasAPlusButtonWhileItHasAHandler) {
    Show(R"(<CurrencyBar name="Bar" currencyTypes="Paint|Paint"/>)");
    // Paint is listed twice above, and the bar must report it with an error containing the Korean
    // word for duplicate.
    EXPECT_TRUE(TestLog::TakeError("중복"));
    int taps = 0;
    Get<ResourcePanel>("Bar")->SetBuyHandler(Paint, [&] { ++taps; });
    Tick();
    Tap("Currency (Paint)/BuyButton");
    EXPECT_EQ(taps, 1);
    // A null handler takes the button away again, and the check directly after expects that
    // without waiting for a frame.
    Get<ResourcePanel>("Bar")->SetBuyHandler(Paint, nullptr);
    EXPECT_FALSE(Shows("Currency (Paint)/BuyButton"));
}

TEST_F(CellsTest, AProfileShowsATypedNameLiterallyAndKeepsOneFrame) {
    // This theme's label has rich text switched on, so a size tag typed into a nickname would take
    // effect unless the profile prevents it.
    AddResource("UI/Profile/NicknameThemes/1002.xml", R"(<Label richText="true"/>)");
    Show(R"(<ProfileRow name="Profile"/>)");
    // The second Setup replaces the frame and theme of the first. Were the old frame left behind,
    // FrameRoot would hold two children instead of one.
    for (const int cosmetic : {1001, 1002}) {
        Get<ProfileCell>("Profile")->Setup(0, {}, {}, {}, cosmetic, "<size=900%>Ann", cosmetic, "1234");
    }
    Tick();
    EXPECT_FALSE(Shows("CatGraphicView"));
    EXPECT_EQ(Named("FrameRoot")->ChildCount(), 1);
    EXPECT_EQ(TextOf("NicknameTagText"), "#1234");
    const auto name = Named("NicknameRoot")->GetComponentInChildren<Label>();
    // The typed name has 14 characters. If the 11 of its tag were taken as markup, only the 3 of
    // Ann would be counted.
    EXPECT_EQ(name->Block().CharacterCount(), std::ssize(std::string_view("<size=900%>Ann")));
}

TEST_F(CellsTest, OnlyThePlayersOwnProfileTakesOffAnExpiredFrame) {
    // The grant is dated 2 * 24 * 3600 = 172800 seconds back, so the frame has already expired
    // when a profile first looks at it.
    const auto longAgo = Clock::UtcNow().ToUnixSeconds() - 2 * 24 * 3600;
    Save().Profile().GrantFrame(1001, 1, longAgo);
    Save().Profile().SetFrameId(1001);
    Show("<Profile/>");
    // Two seconds give a plain profile time to act on the expired frame, and it must leave the
    // save alone. Only the one with manageEquippedExpiry resets the frame id to 0.
    RunFor(2);
    EXPECT_EQ(Save().Profile().FrameId(), 1001);
    Show(R"(<Profile manageEquippedExpiry="true"/>)");
    EXPECT_EQ(Save().Profile().FrameId(), 0);
}

TEST_F(CellsTest, TheBottomBarAppearsAtLevelFourAndALockedButtonSaysWhy) {
    AddWindow(WindowIds::Shop);
    Save().SetLevel(3);
    Show(R"(<BottomBar cats="true"/>)");
    EXPECT_FALSE(Shows("ShopButton") || Shows("Background"));

    // The bar is already built when the level rises, so it has to appear in answer to the save.
    // The wait lets that finish before the locks are read.
    Save().SetLevel(4);
    RunFor(0.6f);
    EXPECT_FALSE(Shows("ShopButton/LockedObject"));
    EXPECT_TRUE(Shows("CatPlayButton/LockedObject"));
    // A button behind a region names the region, never its number.
    EXPECT_EQ(TextOf("OwnedCatButton/LockedObject/LockedHint"), Localize("Region/1/Name"));
    Click("CatPlayButton");
    // A locked button answers with a message, and the window it would lead to stays out of the
    // stack. The unlocked shop button then opens its window as usual.
    EXPECT_TRUE(UI().GetWindow<SystemMessageWindow>());
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::CatPlayAction));
    Click("ShopButton");
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::Shop));
}

TEST_F(CellsTest, ALockedBarButtonShowsItsIconWholeWithItsLockAndWhatUnlocksItUnderIt) {
    RedDotWiring::Start(Save());
    Save().SetLevel(4);
    for (const std::string& language : Localization::Languages()) {
        // Language and screen size are both set before the bar is built, so each combination is
        // laid out from scratch. The sizes cover 9:16 twice, at different resolutions, and the
        // taller 3:7.
        Localization::SetLanguage(language);
        for (const Vec2Int size : {Vec2Int(540, 960), Vec2Int(540, 1260), Vec2Int(720, 1280)}) {
            Screen::SetSize(size);
            const auto root = Show(R"(<BottomBar name="Bar" cats="true" friends="true"/>)");
            RunFor(0.6f);
            const Rect bar = BoundsOf("Bar");
            for (const char* button : {"OwnedCatButton", "CatPlayButton", "FriendButton"}) {
                // Names the button, language and size, since a bare failure inside three nested
                // loops would not tell which combination broke.
                const std::string at = fmt::format("{} in {} at {}x{}", button, language, size.x, size.y);
                const std::string path(button);
                ASSERT_TRUE(Shows(path + "/LockedObject")) << at;
                const Rect room = BoundsOf(path);
                const Rect icon = BoundsOf(path + "/FeatureIcon");
                const Rect hint = BoundsOf(path + "/LockedObject/LockedHint");
                EXPECT_FALSE(TextOf(path + "/LockedObject/LockedHint").empty()) << at;
                EXPECT_FALSE(Shows(path + "/UnlockAvailableBadge")) << at << ": a tag over the icon";
                EXPECT_TRUE(hint.Min.x >= room.Min.x - 0.5f && hint.Max.x <= room.Max.x + 0.5f) << at;
                // Screen y grows upwards here, so the hint's top edge is its Max.y. As in the
                // other bounds checks, half a pixel is left for rounding.
                EXPECT_LE(hint.Max.y, bar.Max.y + 0.5f) << at << ": the hint rises above the bar";
                EXPECT_FALSE(hint.Overlaps(icon)) << at << ": the hint covers the icon";
                const auto label = Get<Label>(path + "/LockedObject/LockedHint/LockedHintText");
                EXPECT_LE(label->Block().Layout().LineCount, 2u) << at;
                // The words stay on their pill, two lines as well as one.
                const Rect words = label->Block().DrawnBounds();
                // The text's bounds are in the label's own space and the pill's are in screen
                // space, so both corners are converted before they are compared.
                const Vec2 low = label->Rect().LocalToScreen(words.Min), high = label->Rect().LocalToScreen(words.Max);
                EXPECT_TRUE(hint.Expanded(0.5f).Contains(low) && hint.Expanded(0.5f).Contains(high))
                    << at << ": " << low.y << ".." << high.y << " on a pill of " << hint.Min.y << ".." << hint.Max.y;
            }
            EXPECT_EQ(TextOf("FriendButton/LockedObject/LockedHint"), Localize("UI/TownHall/Title")) << language;
            // The next round builds another object named Bar. The old one has to be gone by then,
            // or a lookup by name could find it and measure the previous layout.
            root->Destroy();
            Tick();
        }
    }
    // The language is set through a static call and outlives this test, so English is put back for
    // tests that compare English text.
    Localization::SetLanguage("English");
}

TEST_F(CellsTest, AKitTagTakesTheParametersOfTheTagItIsMadeFrom) {
    // The label parameter names the text object, which is why the caption Go is found under
    // Plain/Words. An icon object exists only where an icon is given.
    Show(R"(<MintButton name="Plain" text="Go" label="Words"/><MintButton name="Rich" icon="UI/Icons/Coin"/>)");
    EXPECT_EQ(TextOf("Plain/Words"), "Go");
    EXPECT_FALSE(Named("Plain/ButtonIcon"));
    EXPECT_TRUE(Named("Rich/ButtonIcon"));
}

}  // namespace
}  // namespace qm
