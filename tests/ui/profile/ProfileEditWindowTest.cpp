/*
 * Opens the profile editor over the main window and checks its tabs, unread badges, saving and
 * account preview. A choice made in a tab stays in the window until Save writes it to the profile;
 * Close drops it. The base fixture unlocks profiles and stores one cat, and each test grants
 * frames before it opens the window. The signed-in fixture adds a cloud and an account, which the
 * preview needs. The last test arrives from the purchase window instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/auth/AuthManager.h"
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/controls/TextField.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "platform/localcloud/LocalSignIn.h"
#include "support/CloudTest.h"
#include "support/WindowTest.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/profile/ProfileEditWindow.h"
#include "ui/windows/shop/preview/BuyCompleteWindow.h"

namespace qm {
namespace {

// Handed to the base constructor as the feature table, with a Profile row that sets no real
// condition.
constexpr const char* ProfilesOpen = "UnlockFeature,ConditionType,ConditionValue\nProfile,Always,0\n";
constexpr std::int64_t Day = ProfileSaveDomain::SecondsPerDay;

class ProfileEditTest : public WindowTest {
protected:
    ProfileEditTest() : WindowTest({{"data_feature_unlock", ProfilesOpen}}) {
        Save().Profile().SetNickname("LuckyMitten");
        // The copied pointer shares the record with the save, so the id set next reaches the
        // stored cat.
        const auto cat = Save().Cats().emplace_back(std::make_shared<CatSaveRecord>(1000));
        // The save test expects this id as the representative cat.
        cat->CatInstanceId = "first";
        cat->EnsureDefaults();
        Open(WindowIds::Main);
    }

    static std::int64_t Now() { return Clock::UtcNow().ToUnixSeconds(); }
    Handle<ProfileEditWindow> OpenWindow() { return Open<ProfileEditWindow>(WindowIds::ProfileEdit); }
    // An absent object counts as not shown, the same as an inactive one.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    static std::vector<std::string> Listed(std::string_view grid) {
        std::vector<std::string> names;
        for (const auto& cell : Named(fmt::format("{}/Content", grid))->Children()) {
            // Reads the cell's own switch, so cells turned off are skipped while a hidden parent
            // makes no difference. The names keep the order of the children.
            if (cell->IsActiveSelf()) names.push_back(cell->Name());
        }
        return names;
    }
    static bool CanSave() { return Get<Button>("ProfileEditWindow/SaveButton")->IsInteractable(); }
};

TEST_F(ProfileEditTest, TheFrameListStartsWithNoneAndListsWhatMayBeWornInOrderWithPassFramesLocked) {
    // The arguments are the frame, its days and the start time; -1 days means no time limit.
    // Frames are granted out of order on purpose of the check below: 1003 comes first here but is
    // listed after 1001.
    Save().Profile().GrantFrame(1003, 3, Now());
    Save().Profile().GrantFrame(1002, 1, Now() - 2 * Day);  // run out yesterday
    Save().Profile().GrantFrame(1001, -1, Now());
    OpenWindow();
    Click("FrameTab");
    EXPECT_EQ(Listed("FrameGrid"),
              (std::vector<std::string>{"Frame0", "Frame1001", "Frame1003", "Frame2001", "Frame2002"}));
    // Nothing is worn yet, so the entry for no frame is the selected one.
    EXPECT_TRUE(Shows("Frame0/SelectedObject"));
    EXPECT_EQ(TextOf("Frame0/NameText"), Localize("UI/ProfileEdit/Unequip"));
    EXPECT_EQ(TextOf("Frame1003/NameText"), Localize("Profile/Frame/1003/Name"));

    EXPECT_TRUE(Shows("Frame1003/TimedObject"));
    // OwnedFrames()[0] is 1003 because it was granted first. The time left is worked out from the
    // saved expiry, and searched for, since the cell may put other words around it.
    EXPECT_NE(TextOf("Frame1003/RemainingTimeText")
                  .find(TimeFormatUtil::FormatRemainingTimeLargestUnit(TimeSpan::FromSeconds(
                      static_cast<double>(Save().Profile().OwnedFrames()[0]->ExpiryEpochSeconds - Now())))),
              std::string::npos);
    EXPECT_FALSE(Shows("Frame1001/TimedObject"));
    EXPECT_FALSE(Shows("Frame1003/LockedObject"));
    EXPECT_TRUE(Shows("Frame2001/LockedObject"));
    EXPECT_TRUE(Shows("Frame2002/LockedObject"));
}

TEST_F(ProfileEditTest, APassFrameTellsWhyItIsLockedAndIsNotChosen) {
    OpenWindow();
    Click("FrameTab");
    Click("Frame2001");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::TooltipBubble);
    EXPECT_EQ(TextOf("TooltipBubbleWindow/MessageText"), Localize("UI/ProfileEdit/PassLockedFrame"));
    // The bubble lies on top, so it has to go before the window below can be used again.
    UI().Pop(false).Forget();
    Settle();
    EXPECT_TRUE(Shows("Frame0/SelectedObject"));
    EXPECT_FALSE(Shows("Frame2001/SelectedObject"));
    // Saving is possible without a new frame, because the resolved cat differs from the stored
    // one. The locked frame must not slip in with it.
    Click("ProfileEditWindow/SaveButton");
    EXPECT_EQ(Save().Profile().FrameId(), 0);
}

TEST_F(ProfileEditTest, LeavingATabClearsTheBadgesOfEveryItemOfItsKind) {
    // No frame is granted in this test, so clearing has to reach badges of frames that the player
    // does not own.
    for (const int index : ProfileCosmeticRedDotService::GetDefinedIndices(GameItemType::ProfileFrame)) {
        ProfileCosmeticRedDotService::MarkUnread(GameItemType::ProfileFrame, index, true);
    }
    ProfileCosmeticRedDotService::MarkUnread(GameItemType::ProfileNicknameTheme, 1001, true);
    OpenWindow();
    Click("FrameTab");
    // Opening the tab leaves its badges on; it is the move to another tab that clears them.
    EXPECT_TRUE(ProfileCosmeticRedDotService::HasAnyUnread(GameItemType::ProfileFrame));
    Click("NicknameThemeTab");
    EXPECT_FALSE(ProfileCosmeticRedDotService::HasAnyUnread(GameItemType::ProfileFrame));
    // Entering the name tag tab must not clear its badge either.
    EXPECT_TRUE(ProfileCosmeticRedDotService::IsUnread(GameItemType::ProfileNicknameTheme, 1001));
    // Closing the window leaves the open tab too.
    Click("ProfileEditWindow/CloseButton");
    EXPECT_FALSE(ProfileCosmeticRedDotService::HasAnyUnread(GameItemType::ProfileNicknameTheme));
}

TEST_F(ProfileEditTest, CloseForgetsTheChoiceAndSaveKeepsAllOfIt) {
    Save().Profile().GrantFrame(1001, -1, Now());
    OpenWindow();
    // The representative cat is resolved at once, and differs from the empty one stored.
    EXPECT_TRUE(CanSave());
    Click("FrameTab");
    Click("Frame1001");
    // The mark moves at once, although nothing is saved yet.
    EXPECT_TRUE(Shows("Frame1001/SelectedObject"));
    EXPECT_FALSE(Shows("Frame0/SelectedObject"));
    Click("ProfileEditWindow/CloseButton");
    // Neither the chosen frame nor the resolved cat was written.
    EXPECT_EQ(Save().Profile().FrameId(), 0);
    EXPECT_EQ(Save().Profile().RepresentativeCatInstanceId(), "");

    OpenWindow();
    Click("FrameTab");
    Click("Frame1001");
    Click("ProfileEditWindow/SaveButton");
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::ProfileEdit));
    EXPECT_EQ(Save().Profile().FrameId(), 1001);
    // The name tag was not touched, so it keeps 0 while the frame and the cat are stored in the
    // same save.
    EXPECT_EQ(Save().Profile().NicknameThemeId(), 0);
    EXPECT_EQ(Save().Profile().RepresentativeCatInstanceId(), "first");

    OpenWindow();
    // The window now opens with what is stored, so there is nothing to save.
    EXPECT_FALSE(CanSave());
}

TEST_F(ProfileEditTest, ANameTagShowsTheNicknameAsTypedEvenWhenItLooksLikeMarkup) {
    Save().Profile().SetNickname("<b>Mo</b>");
    OpenWindow();
    Click("NicknameThemeTab");
    // Inactive labels are searched too, and the result is asserted before it is used.
    const auto label = Named("NicknameTheme0")->GetComponentInChildren<Label>(Inactive::Include);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text(), "<b>Mo</b>");
    // With rich text on, the tags would be read as formatting and vanish from the name.
    EXPECT_FALSE(label->IsRichText());
}

TEST_F(ProfileEditTest, ALentFrameSaysOnceHowLongItHasLeft) {
    // A one-day loan that began a day less 90 seconds ago ends in 90 seconds.
    Save().Profile().GrantFrame(1003, 1, Now() - Day + 90);  // a minute and a half left
    OpenWindow();
    Click("FrameTab");
    const std::string shown = TextOf("Frame1003/RemainingTimeText");
    EXPECT_NE(shown.find(TimeFormatUtil::FormatRemainingTimeLargestUnit(TimeSpan::FromSeconds(90))), std::string::npos);
    // After 40 of the 90 seconds the text must still be the first one: it is written when the list
    // is shown and does not count down.
    RunFor(40);
    EXPECT_EQ(TextOf("Frame1003/RemainingTimeText"), shown);
}

TEST_F(ProfileEditTest, ASignedOutPlayerSeesNoPreview) {
    OpenWindow();
    // The nickname is set, so being signed out is what hides the group.
    EXPECT_FALSE(Shows("ProfileEditWindow/AccountGroup"));
}

// The base constructors run first, so the save and the main window are ready before the sign-in
// starts.
class SignedInProfileEdit : public WithCloud<ProfileEditTest> {
protected:
    SignedInProfileEdit() {
        // Answers the account choice at once with ann. It has to be set before SignInAsync asks
        // for it.
        LocalSignIn::Current().Chooser = [](const auto&) { return TaskFromResult(std::optional<std::string>("ann")); };
        // EXPECT is used because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_EQ(Await(AuthManager::Instance()->SignInAsync(AuthProviderType::Google)), AuthSignInResult::Success);
    }
    static std::string PreviewName() { return TextOf("ProfileEditWindow/AccountGroup/NicknameRoot"); }
};

TEST_F(SignedInProfileEdit, ThePreviewTakesTheNewNicknameAsTheRenameCloses) {
    OpenWindow();
    ASSERT_TRUE(Shows("ProfileEditWindow/AccountGroup"));
    EXPECT_EQ(PreviewName(), "LuckyMitten");
    Click("NicknameChangeButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::NicknameChange);
    Get<TextField>("NicknameInputField")->SetText("Nabi");
    Click("NicknameChangeWindow/ConfirmButton");
    Click("ConfirmWindow/ConfirmButton");
    // Both the dialog and the rename window are gone, and the editor beneath was never reopened,
    // so it must refresh its preview by itself.
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::ProfileEdit);
    EXPECT_EQ(PreviewName(), "Nabi");
}

TEST_F(SignedInProfileEdit, APlayerWithoutANicknameSeesNoPreview) {
    // Signed in but nameless: the preview and the rename button are both hidden.
    Save().Profile().SetNickname("");
    OpenWindow();
    EXPECT_FALSE(Shows("ProfileEditWindow/AccountGroup"));
    EXPECT_FALSE(Shows("NicknameChangeButton"));
}

TEST_F(ProfileEditTest, TheInitialTabFollowsTheKindOfItem) {
    const auto window = OpenWindow();
    // A coin has no tab of its own, so the window falls back to the cat tab.
    window->ApplyInitialCosmeticTab(GameItemType::Coin);
    EXPECT_EQ(window->CurrentTab(), ProfileTab::Cat);
    window->ApplyInitialCosmeticTab(GameItemType::ProfileNicknameTheme);
    EXPECT_EQ(window->CurrentTab(), ProfileTab::NicknameTheme);
    // The content switches along with CurrentTab: one panel on, the other off.
    EXPECT_TRUE(Shows("NicknameThemeTabContent"));
    EXPECT_FALSE(Shows("CatTabContent"));
    EXPECT_EQ(Listed("NicknameThemeGrid").front(), "NicknameTheme0");
}

// No shop product sells a frame, so only this test reaches the purchase's way to the profile.
TEST_F(ProfileEditTest, ABoughtFrameLeadsToTheFrameTabAndClosesThePurchase) {
    // The frame is granted by hand, because the window opened next is only told what was bought.
    // Both carry the same 7 and 1003.
    Save().Profile().GrantFrame(1003, 7, Now());
    Await(BuyCompleteWindow::OpenAsync({GameItemType::ProfileFrame, 7, 1003}));
    Settle();
    Click("BuyCompleteWindow/MoveButton");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::ProfileEdit);
    // The move button must take the purchase window out of the stack, not just cover it with the
    // editor.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::BuyComplete));
    EXPECT_EQ(UI().GetWindow<ProfileEditWindow>()->CurrentTab(), ProfileTab::Frame);
    EXPECT_TRUE(Shows("Frame1003"));
}

}  // namespace
}  // namespace qm
