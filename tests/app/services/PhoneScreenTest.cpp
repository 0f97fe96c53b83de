/*
 * Shows the simulated phone's cards over the game and answers them by tapping buttons. A case
 * starts a question through a platform object, lets time pass, taps, and reads the awaited answer;
 * sharing and the review card are watched through pauses and scene objects instead.
 */
#include "app/phone/PhoneScreen.h"

#include "app/social/NativeShareBridge.h"
#include "app/support/StoreReviewManager.h"
#include "engine/Application.h"
#include "framework/core/PermissionService.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "platform/desktop/phone/DesktopShell.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

class PhoneScreenTest : public WindowTest {
protected:
    // The screen is built first, as the cases fetch the presenters and tap its buttons right away.
    PhoneScreenTest() { Template::Load("Phone/PhoneScreen")->Instantiate(); }

    template <class T>
    T AnswerBy(const Task<T>& question, std::string_view button, Seconds after = 0.5f) {
        RunFor(after);
        Tap(button);
        return Await(question, 1);
    }
};

TEST_F(PhoneScreenTest, TheAdCardCountsOnlyOnceItsCountdownHasRunOut) {
    const auto& show = DesktopAdMediation::Current().Presenter;
    // Two seconds are too few for a reward and 3.1 are enough; the interstitial ends with
    // AcceptButton as well.
    EXPECT_FALSE(AnswerBy(show(AdKind::Rewarded), "CloseButton", 2s));
    EXPECT_TRUE(AnswerBy(show(AdKind::Rewarded), "CloseButton", 3.1f));
    EXPECT_TRUE(AnswerBy(show(AdKind::Interstitial), "AcceptButton", 3.1f));
}

TEST_F(PhoneScreenTest, ConsentNeedsAnAnswerButAnEarlierOneMayStand) {
    const auto& ask = DesktopConsentPlatform::Current().Presenter;
    const Task<bool> first = ask(std::nullopt);
    // Back is consumed but answers nothing, so the question stays open.
    EXPECT_TRUE(BackActionManager::RequestBackAction(BackActionSource::HardwareBack));
    EXPECT_FALSE(first.IsDone());
    EXPECT_FALSE(AnswerBy(first, "DeclineButton"));
    EXPECT_TRUE(AnswerBy(ask(true), "CloseButton"));
}

TEST_F(PhoneScreenTest, AClosedPromptComesAgainAndARefusedOneDoesNot) {
    const auto request = [] {
        return DesktopPermissions::Current().RequestAsync(std::string(PostNotificationsPermission));
    };
    EXPECT_EQ(AnswerBy(request(), "CloseButton"), PermissionAnswer::Denied);
    EXPECT_EQ(AnswerBy(request(), "DeclineButton"), PermissionAnswer::DeniedForGood);
    // Done at once, with no button tapped: a refusal for good is not asked again.
    EXPECT_TRUE(request().IsDone());
}

TEST_F(PhoneScreenTest, SharingCopiesAndLeavesTheGameForAMoment) {
    std::vector<bool> pauses;
    const auto watch = Application::OnPause().Watch([&](bool paused) { pauses.push_back(paused); });
    EXPECT_FALSE(NativeShareBridge::Share(""));
    EXPECT_TRUE(NativeShareBridge::Share("Join me"));
    Tick(2);
    EXPECT_EQ(DesktopShell::Current().Clipboard(), "Join me");
    // The empty text was refused before leaving, so there is one pause and one return.
    EXPECT_EQ(pauses, (std::vector{true, false}));
    EXPECT_TRUE(Named("Notice")->IsActive());
}

TEST_F(PhoneScreenTest, TheReviewCardWaitsUntilTheClosingWindowHasGoneAndTheTownHasShownAMoment) {
    AddWindow(WindowIds::Main);
    Open(WindowIds::Main);
    Open(WindowIds::Confirm);
    const Task<> closing = UI().Pop();
    StoreReviewManager::RequestReview();
    Tick();
    // Unless the window is still closing, the next check would prove nothing.
    ASSERT_TRUE(UI().IsNavigating());
    EXPECT_FALSE(Scenes::FindObject("ReviewCard"));
    ASSERT_TRUE(RunUntil([&] { return closing.IsDone(); }, 2));
    RunFor(0.5f);
    EXPECT_FALSE(Scenes::FindObject("ReviewCard"));
    // Half a second after the close is too early; one and a half is enough.
    RunFor(1);
    EXPECT_TRUE(Scenes::FindObject("ReviewCard"));
}

}  // namespace
}  // namespace qm
