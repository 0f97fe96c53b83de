/*
 * Runs the invite and referral windows as a player would, by clicks and typed text, against
 * in-memory invite and friend backends. The first fixture signs a player in, puts the fakes behind
 * the ports and records shared text instead of opening a share sheet. A second fixture builds on
 * it for naming an inviter. Tests seed backend state first, then open a window, act, and check
 * labels, save data, analytics or the fakes themselves. Seeding comes before opening so that the
 * window shows the seeded state.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/auth/AuthManager.h"
#include "backend/fake/FakeFriendBackend.h"
#include "backend/fake/FakeInviteBackend.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Application.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "logic/GameLogic.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/InviteLogic.h"
#include "platform/Ports.h"
#include "support/CloudTest.h"
#include "support/RecordedAnalytics.h"
#include "support/WindowTest.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/NativeShareGateway.h"
#include "ui/windows/friends/FriendRequestSender.h"
#include "ui/windows/invite/InviteReferralWindow.h"
#include "ui/windows/invite/InviteWindow.h"

namespace qm {
namespace {

class InviteTest : public WithCloud<WindowTest> {
protected:
    InviteTest() {
        Save().Town().TryUnlockRegion(1);
        Ports::Provide<IInviteBackend>(Invites);
        Ports::Provide<IFriendBackend>(Friends);
        Me = SignInAsPlayer("ann");
        // The provider asks AuthManager at the time of the call, so both fakes take whoever is
        // signed in then as the caller.
        for (FakeBackend* fake : std::initializer_list<FakeBackend*>{&*Invites, &*Friends})
            fake->CallerUidProvider = [] { return AuthManager::Instance()->UserId(); };
        Invites->RegisterProfile(Me);
        Invites->RegisterProfile(Inviter);
        Friends->RegisterProfile(Inviter, {.Uid = Inviter, .Nickname = "Bea"});
        // Returning true reports the share as done, and the text is kept so that a test can
        // inspect the link.
        NativeShareGateway::ShareHandler() = [this](const std::string& text) {
            Shared.push_back(text);
            return true;
        };
    }

    // False for a missing object as well as an inactive one, so a negative check does not prove
    // that the object exists.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    static std::string ActionOf(int mission) {
        return TextOf(fmt::format("Mission{}/ActionButton/Face/Caption/ActionLabelText", mission));
    }

    std::shared_ptr<FakeInviteBackend> Invites = std::make_shared<FakeInviteBackend>();
    std::shared_ptr<FakeFriendBackend> Friends = std::make_shared<FakeFriendBackend>();
    // At 23 characters this passes the referral window's length check, which refuses 19 and 129.
    const std::string Inviter = "bea_inviter_uid_0000000";
    std::string Me;
    std::vector<std::string> Shared;
};

TEST_F(InviteTest, TheLinkEscapesTheDeepLinkAroundTheUid) {
    const std::string link = InviteWindow::BuildInviteLink("a_b");
    EXPECT_EQ(link,
              "https://invite.quiltmoor.example/?adj_t=k7m2xq4w&adj_deep_link=quiltmoor%3A%2F%2Finvite%3Fref%3Da_b");
    // The space is escaped once inside the deep link and again as part of the outer query: " "
    // becomes "%20", whose percent sign becomes "%25", giving "%2520".
    EXPECT_NE(InviteWindow::BuildInviteLink("a b").find("ref%3Da%2520b"), std::string::npos)
        << "anything but the unreserved characters is escaped twice";
}

TEST_F(InviteTest, FiveNamingsOpenTheThreeInviteMissionsAndEachCoverLiftsWhenItsIconLands) {
    // The empty string means that Me has named no inviter; the 5 is how many players have named
    // Me.
    Invites->SetState(Me, "", 5);
    Open<InviteWindow>(WindowIds::Invite);
    EXPECT_EQ(TextOf("UidText"), Me);
    for (int mission : {2, 3, 4}) EXPECT_EQ(ActionOf(mission), "Claim") << mission;
    EXPECT_EQ(ActionOf(1), "Share");
    EXPECT_EQ(ActionOf(0), "Enter");

    const int coins = Save().Currency().Coin();
    Click("Mission2/ActionButton");
    EXPECT_EQ(Save().Currency().Coin(), coins + 30);
    EXPECT_TRUE(Shows("Mission2/CompleteGroup"));
    EXPECT_FALSE(Shows("Mission2/ActionButton"));
    // The cover is still lifting after the claim, so time must pass first. Cover3 stays because
    // mission 3, though claimable, has not been claimed.
    RunFor(3);
    EXPECT_FALSE(Shows("Covers/Cover2"));
    EXPECT_TRUE(Shows("Covers/Cover3"));
}

// A claim's coins used to rise and fade over the cell, while the town's coin counter stood in sight above.
TEST_F(InviteTest, AClaimsCoinsLandOnTheCoinCounterInSight) {
    Make("<CollectEffectManager/>");
    AddWindow(
        WindowIds::Main,
        R"(<UIWindow><Image name="CoinIcon" size="96" anchor="top" at="0 -60"><CollectEffectTarget/></Image></UIWindow>)");
    Open(WindowIds::Main);
    Invites->SetState(Me, "", 5);
    Open<InviteWindow>(WindowIds::Invite);
    const auto icon = Named("CoinIcon");
    ASSERT_TRUE(icon);
    // Taken before the claim, so that the flying coins are measured against the counter's resting
    // place.
    const Vec2 counter = icon->GetComponent<UIRect>()->ScreenBounds().Center();
    Click("Mission2/ActionButton");
    // Inactive children are skipped, so a hidden effect object lying near the counter cannot pass
    // the check. The 48 is half of the icon's size of 96.
    const auto reachesTheCounter = [&] {
        return std::ranges::any_of(
            Named("CollectEffectRoot")->ChildList(), [&](const std::shared_ptr<SceneObject>& flying) {
                return flying->IsActive() &&
                       glm::distance(flying->GetComponent<UIRect>()->ScreenBounds().Center(), counter) < 48;
            });
    };
    EXPECT_TRUE(RunUntil(reachesTheCounter, 3)) << "a coin flies to the counter";
    RunFor(3);
    EXPECT_FALSE(Shows("Covers/Cover2")) << "and the picture's cover still lifts";
}

TEST_F(InviteTest, ASharedLinkCountsOnlyIfTheGameWasLeftWhileTheSheetWasUp) {
    const auto analytics = RecordedAnalytics::Install();
    const auto window = Open<InviteWindow>(WindowIds::Invite);
    Click("Mission1/ActionButton");
    ASSERT_EQ(Shared.size(), 1u);
    EXPECT_NE(Shared[0].find(Me), std::string::npos);
    EXPECT_NE(Shared[0].find("adj_deep_link="), std::string::npos);
    EXPECT_EQ(analytics->Count("userreferral_shareappinstallurl"), 1);
    // Opening the sheet merely starts an attempt. It counts once the game is paused and resumed
    // with the window still open.
    EXPECT_TRUE(window->IsShareAttemptPending());

    // Hidden before the game was left: nothing counts.
    Await(UI().Pop(false));
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_FALSE(Save().Invite().HasSharedOnce);

    Open<InviteWindow>(WindowIds::Invite);
    // Copying the link starts an attempt too. The same pause and resume that counted for nothing
    // after the pop now turns mission 1 from "Share" to "Claim".
    Click("CopyButton");
    Application::SetPaused(true);
    Application::SetPaused(false);
    Tick();
    EXPECT_TRUE(Save().Invite().HasSharedOnce);
    EXPECT_EQ(ActionOf(1), "Claim");
}

class ReferralTest : public InviteTest {
protected:
    Handle<InviteReferralWindow> ShowReferral() { return Open<InviteReferralWindow>(WindowIds::InviteReferral); }
    static void Type(std::string_view text) { Named("UidInputField")->GetComponent<TextField>()->SetText(text); }
    static bool CanConfirm() { return Named("ConfirmButton")->GetComponent<Button>()->IsInteractable(); }
    static std::string InputText() { return Named("UidInputField")->GetComponent<TextField>()->Text(); }
};

TEST_F(ReferralTest, OnlyTheOneUidInWhatIsPastedIsSent) {
    const auto window = ShowReferral();
    EXPECT_FALSE(CanConfirm());
    // One text is too short, one too long, and the last holds two different UIDs, which leaves the
    // choice of inviter open.
    for (const std::string& text :
         {std::string(19, 'a'), std::string(129, 'a'), Inviter + " other_uid_00000000000000"}) {
        Type(text);
        EXPECT_FALSE(CanConfirm()) << text;
    }
    // The spaces are ignored and the UID is recognised as the player's own, so the refusal comes
    // before any backend call.
    Type(" " + Me + " ");
    Click("ConfirmButton");
    EXPECT_EQ(TextOf("ErrorText"), "That is your own user ID.");
    EXPECT_EQ(Invites->CreateReferralCallCount, 0);

    // Words too short to be a UID are passed over, and the same UID twice counts as one.
    Type("My code: " + Inviter + "  " + Inviter);
    EXPECT_TRUE(CanConfirm());
    Click("ConfirmButton");
    Settle();
    EXPECT_EQ(Invites->CreateReferralCallCount, 1);
    EXPECT_TRUE(GameLogic::Invite().IsRefereeRewardClaimable(Save())) << "without a new read";
}

TEST_F(ReferralTest, ASecondReferralIsRefusedAndTheWindowStaysOpen) {
    // An inviter is already on record here, so the new naming must fail even though the typed UID
    // is well formed.
    Invites->SetState(Me, Inviter, 0);
    ShowReferral();
    Type(Inviter);
    Click("ConfirmButton");
    Settle();
    EXPECT_EQ(TextOf("ErrorText"), "You have named your inviter already.");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::InviteReferral);
    EXPECT_EQ(InputText(), Inviter) << "the input stays as typed";
}

TEST_F(ReferralTest, ALinkOverTheMainWindowFillsTheUidInAndConfirmingAsksTheInviterToBeFriends) {
    const auto analytics = RecordedAnalytics::Install();
    Make("<FriendRequestSenderAdapter/>");
    Await(InviteReferralWindow::OpenPrefilledAsync(" " + Inviter + " "));
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::InviteReferral);
    EXPECT_EQ(InputText(), Inviter);
    Click("ConfirmButton");
    Settle();
    // Comparing the whole list fixes the order and also fails on an extra or repeated event.
    EXPECT_EQ(analytics->Ids(),
              (std::vector<std::string>{"userreferral_makearecommendation", "userreferral_makearecommendation_u"}));
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    // The path starts at the dialog because the referral window has a ConfirmButton of its own.
    Click("ConfirmWindow/ConfirmButton");
    Settle();
    EXPECT_EQ(GameLogic::Friend().GetRelation(Inviter), FriendRelationState::Requested);
}

TEST_F(ReferralTest, NoFriendRequestIsOfferedToAnInviterWhoIsAFriendOrAlreadyAsked) {
    // With the sender present, a missing prompt is due to the existing relation and not to nobody
    // being there to offer it.
    Make("<FriendRequestSenderAdapter/>");
    for (const bool isAccepted : {true, false}) {
        SCOPED_TRACE(isAccepted ? "friends" : "asked");
        Friends->SeedEdge(Me, Inviter, isAccepted, {});
        // Clears the inviter named in the first round; otherwise the second naming would be
        // refused as a repeat.
        Invites->SetState(Me, "", 0);
        ShowReferral();
        Type(Inviter);
        Click("ConfirmButton");
        Settle();
        EXPECT_NE(UI().GetTopWindowId(), WindowIds::Confirm);
        EXPECT_NE(UI().GetTopWindowId(), WindowIds::InviteReferral) << "the naming itself went through";
    }
}

TEST_F(ReferralTest, ARequestToAFriendTheListHadNotYetShownIsNotReportedAsSent) {
    Make("<FriendRequestSenderAdapter/>");
    // Empties the client's friend list while the backend gets an accepted edge, so the prompt is
    // still offered to someone who is already a friend.
    GameLogic::Friend().SetServerState({});
    Friends->SeedEdge(Me, Inviter, true, {});
    ShowReferral();
    Type(Inviter);
    Click("ConfirmButton");
    Settle();
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    // Removes any message left from the naming, so that the last check sees just what the friend
    // request brings up.
    Await(SystemMessageWindow::DismissAsync());
    Click("ConfirmWindow/ConfirmButton");
    Settle();
    EXPECT_FALSE(Named("SystemMessageWindow") && Named("SystemMessageWindow")->IsActive());
}

}  // namespace
}  // namespace qm
