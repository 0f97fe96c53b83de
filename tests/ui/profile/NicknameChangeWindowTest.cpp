/*
 * Checks which nicknames are accepted, and follows a change from the text field through the
 * confirm dialog to the saved name and the gems left. The table test calls the validator directly,
 * with no window, between GameLogic::Initialize and Dispose. The window tests share a save that
 * starts with a known name and tag. They set gems and the free-change flag before opening the
 * window, then type, confirm and accept.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/input/Input.h"
#include "support/WindowTest.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/profile/NicknameChangeWindow.h"

namespace qm {
namespace {

using enum NicknameValidation;

TEST(NicknameValidationTest, TheFirstRuleThatANameBreaksDecides) {
    // This test has no window fixture, so it starts the game logic itself and disposes of it at
    // the end.
    GameLogic::Initialize();
    // Names of 2 to 12 units pass: one letter is too short, twelve fit and thirteen do not. The
    // order of the rules shows where a name breaks two of them: the empty string is also too short
    // but reports Empty. A lone consonant is refused even after a whole syllable.
    const struct {
        std::string Name;
        NicknameValidation Expected;
    } cases[] = {
        {"", Empty},
        {"a b", Whitespace},
        {"a\u3000b", Whitespace},  // an ideographic space is white space too
        {"a", Length},
        {"\u3131", Length},                  // "ㄱ": too short before it is incomplete
        {"\u3131\u3134", IncompleteHangul},  // "ㄱㄴ"
        {"나\u3131", IncompleteHangul},
        {"abcdefghijkl", Valid},
        {"abcdefghijklm", Length},
        {"\U0001F431\U0001F431\U0001F431\U0001F431\U0001F431\U0001F431", Valid},  // two units each: 12
        {"\U0001F431\U0001F431\U0001F431\U0001F431\U0001F431\U0001F431\U0001F431", Length},
        {"4DM1N", Profanity},  // a banned word once the look-alikes are read as letters
        {"나비", Valid},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(NicknameChangeWindow::ValidateNickname(name), expected) << name;
    }
    EXPECT_EQ(NicknameChangeWindow::GetValidationMessage(Valid), "");
    GameLogic::Dispose();
}

class NicknameChangeTest : public WindowTest {
protected:
    // The free-change flag is left alone, so a test's first change is free unless the test sets
    // the flag.
    NicknameChangeTest() {
        Save().Profile().SetNickname("LuckyMitten");
        Save().Profile().SetNicknameTag("0420");
    }

    Handle<NicknameChangeWindow> OpenWindow() { return Open<NicknameChangeWindow>(WindowIds::NicknameChange); }
    // The field is looked up on each call, so the helpers still work after the window is closed
    // and opened again, but they need it open.
    static TextField& Field() { return *Get<TextField>("NicknameInputField"); }
    static void Type(std::string_view text) { Field().SetText(text); }
    // The confirm dialog has a ConfirmButton too, so the path names the window.
    static bool CanConfirm() { return Get<Button>("NicknameChangeWindow/ConfirmButton")->IsInteractable(); }
    static bool ShowsError() { return Named("NicknameChangeWindow/ErrorText")->IsActive(); }
    /// Types a name, confirms it and accepts the dialog.
    void ChangeTo(std::string_view name) {
        OpenWindow();
        Type(name);
        Click("NicknameChangeWindow/ConfirmButton");
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
        Click("ConfirmWindow/ConfirmButton");
    }
};

TEST_F(NicknameChangeTest, TheErrorLineFollowsTheTypingAndOnlyAValidNameCanBeConfirmed) {
    OpenWindow();
    // The error is up as soon as the window opens, before anything is typed.
    EXPECT_TRUE(ShowsError());
    EXPECT_EQ(TextOf("NicknameChangeWindow/ErrorText"), Localize("UI/NicknameChange/ErrorEmpty"));
    EXPECT_FALSE(CanConfirm());

    Type("a b");
    EXPECT_EQ(TextOf("NicknameChangeWindow/ErrorText"), Localize("UI/NicknameChange/ErrorWhitespace"));
    EXPECT_FALSE(CanConfirm());
    Type(" ab ");
    EXPECT_FALSE(ShowsError());
    EXPECT_TRUE(CanConfirm());
    Type("\u3000ab\u00A0");  // any Unicode white space around the name is trimmed
    EXPECT_TRUE(CanConfirm());

    // A syllable being composed counts once the input method commits it.
    Field().SetText("");
    // The edits fed below name no field, so this tap is what directs them here.
    Tap("NicknameInputField");
    Tick();
    using enum TextEdit::Action;
    // Each Compose replaces the one before it, and Insert puts the finished syllable in its place.
    // Six edits therefore leave two syllables, not six pieces.
    for (const TextEdit edit : {TextEdit{Compose, "ㄴ"}, TextEdit{Compose, "나"}, TextEdit{Insert, "나"},
                                TextEdit{Compose, "ㅂ"}, TextEdit{Compose, "비"}, TextEdit{Insert, "비"}}) {
        InputFeed::Edit(edit);
        Tick();
    }
    EXPECT_EQ(Field().Text(), "나비");
    EXPECT_TRUE(CanConfirm());
}

TEST_F(NicknameChangeTest, TheFirstChangeIsFreeAndEveryLaterOneCostsTenGems) {
    Save().Currency().SetFreeGem(25);
    OpenWindow();
    EXPECT_EQ(TextOf("NicknameChangeWindow/CostText"), Localize("UI/Common/Free"));
    Type("Nabi");
    Click("NicknameChangeWindow/ConfirmButton");
    EXPECT_EQ(TextOf("ConfirmWindow/DescriptionText"), Localize("UI/NicknameChange/ChangeConfirmFree"));
    Click("ConfirmWindow/ConfirmButton");
    // Accepting the dialog closes the nickname window beneath it as well.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::NicknameChange));
    EXPECT_EQ(Save().Profile().Nickname(), "Nabi");
    // A tag that exists survives the rename.
    EXPECT_EQ(Save().Profile().NicknameTag(), "0420");
    EXPECT_TRUE(Save().Profile().HasUsedFreeNicknameChange());
    EXPECT_EQ(Save().Gem(), 25);

    OpenWindow();
    EXPECT_NE(TextOf("NicknameChangeWindow/CostText").find("10"), std::string::npos);
    Type("Mochi");
    Click("NicknameChangeWindow/ConfirmButton");
    EXPECT_EQ(TextOf("ConfirmWindow/DescriptionText"), Localize("UI/NicknameChange/ChangeConfirm"));
    Click("ConfirmWindow/ConfirmButton");
    EXPECT_EQ(Save().Profile().Nickname(), "Mochi");
    EXPECT_EQ(Save().Gem(), 15);
}

TEST_F(NicknameChangeTest, ASecondConfirmWhileTheDialogPopsChargesOnce) {
    Save().Profile().SetHasUsedFreeNicknameChange(true);
    // Twenty gems would pay for two changes, so a double charge would go through and leave 0. The
    // 10 left at the end prove a single charge.
    Save().Currency().SetFreeGem(20);
    OpenWindow();
    Type("Mochi");
    Click("NicknameChangeWindow/ConfirmButton");
    // Two clicks before the dialog's pop has begun.
    const auto confirm = Get<Button>("ConfirmWindow/ConfirmButton");
    // The events are raised on the button itself with no frame run between them, so the second
    // arrives before the window can react to the first.
    confirm->OnClick.Raise();
    confirm->OnClick.Raise();
    Settle();
    EXPECT_EQ(Save().Profile().Nickname(), "Mochi");
    EXPECT_EQ(Save().Gem(), 10);
}

TEST_F(NicknameChangeTest, APaidChangeNeedsTenGemsAndOtherwiseOffersTheGemShop) {
    Save().Profile().SetHasUsedFreeNicknameChange(true);
    // One gem short. ChangeTo still expects the confirm dialog, so the balance is checked after
    // the player accepts.
    Save().Currency().SetFreeGem(9);
    ChangeTo("Mochi");
    EXPECT_EQ(Save().Profile().Nickname(), "LuckyMitten");
    EXPECT_EQ(Save().Gem(), 9);
    EXPECT_TRUE(UI().IsWindowInStack(WindowIds::NicknameChange));
    // Another window now covers the nickname window, which stays open beneath it.
    EXPECT_NE(UI().GetTopWindowId(), WindowIds::NicknameChange);

    // Both windows are taken off, the top one first, so that ChangeTo can open a fresh one. Forget
    // drops the task, and Settle lets the removal finish.
    UI().RemoveWindow(UI().GetTopWindowId(), false).Forget();
    Settle();
    UI().RemoveWindow(WindowIds::NicknameChange, false).Forget();
    Settle();
    // Exactly the price is enough and leaves 0.
    Save().Currency().SetFreeGem(10);
    ChangeTo("Mochi");
    EXPECT_EQ(Save().Profile().Nickname(), "Mochi");
    EXPECT_EQ(Save().Gem(), 0);
}

TEST_F(NicknameChangeTest, APlayerWithoutATagGetsFourDigits) {
    Save().Profile().SetNicknameTag("");
    // This is the free change, so the test sets up no gems.
    ChangeTo("Nabi");
    const std::string& tag = Save().Profile().NicknameTag();
    ASSERT_EQ(tag.size(), 4u);
    EXPECT_TRUE(std::ranges::all_of(tag, [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace
}  // namespace qm
