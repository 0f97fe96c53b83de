/*
 * Plays the friend list, the search window and the windowless request sender against an in-memory
 * backend whose calls are counted and can be held or given a set answer. A test registers
 * profiles, seeds edges between them and the signed-in player, opens a window and taps; it then
 * compares the rows on screen, the relation kept by GameLogic::Friend() and the number of calls
 * made. Edges seeded or changed straight on the fake are unknown to the game until it reads them,
 * which is how the tests make the two sides disagree.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/auth/AuthManager.h"
#include "backend/fake/FakeFriendBackend.h"
#include "backend/services/BackendProviders.h"
#include "core/async/Task.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/TextField.h"
#include "logic/GameLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/social/FriendLogic.h"
#include "platform/Ports.h"
#include "platform/desktop/DesktopDevice.h"
#include "support/CloudTest.h"
#include "support/WindowTest.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/windows/friends/FriendCell.h"
#include "ui/windows/friends/FriendRequestSender.h"
#include "ui/windows/friends/FriendSearchWindow.h"
#include "ui/windows/friends/FriendWindow.h"

namespace qm {
namespace {

using Action = FriendActionResult;

/// The in-memory friends with a hand on the line: every call is counted, a read of the edges or an action can be held
/// until the test lets it go, and an action can be made to answer as the test says.
class ScriptedFriendBackend final : public IFriendBackend, public Shared {
public:
    // Open to the tests: a call made here directly changes the server's side without moving a
    // counter.
    std::shared_ptr<FakeFriendBackend> Fake = std::make_shared<FakeFriendBackend>();
    // Counted on entry, so held calls and those with a forced answer count as well.
    // LookUpPlayerAsync and CountReceivedRequestsAsync have no counter.
    int EdgeReads = 0, DisplayReads = 0, Searches = 0, Actions = 0;
    bool HoldsEdges = false, HoldsActions = false;
    // While empty, the fake's own answer goes through. Once set it applies to every action that is
    // not held, until the test resets it.
    std::optional<Action> ForcedAnswer;
    // Replaced at each held call, so a result set here answers the latest one.
    TaskSource<std::optional<std::vector<FriendEdgeDto>>> HeldEdges;
    TaskSource<FriendActionResultDto> HeldAction;

    Task<bool> InitializeAsync() override { return Fake->InitializeAsync(); }
    // The argument is evaluated first: the fake has been called by the time Act counts the action,
    // holds it or swaps its answer. The other three actions work the same way.
    Task<FriendActionResultDto> SendFriendRequestAsync(std::string uid) override {
        return Act(Fake->SendFriendRequestAsync(std::move(uid)));
    }
    Task<FriendActionResultDto> AcceptFriendRequestAsync(std::string uid) override {
        return Act(Fake->AcceptFriendRequestAsync(std::move(uid)));
    }
    Task<FriendActionResultDto> RejectOrCancelFriendRequestAsync(std::string uid) override {
        return Act(Fake->RejectOrCancelFriendRequestAsync(std::move(uid)));
    }
    Task<FriendActionResultDto> RemoveFriendAsync(std::string uid) override {
        return Act(Fake->RemoveFriendAsync(std::move(uid)));
    }
    Task<std::optional<std::vector<FriendEdgeDto>>> ReadMyEdgesAsync(std::string myUid) override {
        ++EdgeReads;
        if (!HoldsEdges) return Fake->ReadMyEdgesAsync(std::move(myUid));
        // A fresh source for each read, since one that has been given its result cannot serve
        // another.
        HeldEdges = {};
        return HeldEdges.GetTask();
    }
    Task<int> CountReceivedRequestsAsync(std::string myUid) override {
        return Fake->CountReceivedRequestsAsync(std::move(myUid));
    }
    Task<std::optional<FriendDisplayDto>> ReadFriendDisplayAsync(std::string uid, std::string seasonId) override {
        ++DisplayReads;
        return Fake->ReadFriendDisplayAsync(std::move(uid), std::move(seasonId));
    }
    Task<FriendLookupDto> LookUpPlayerAsync(std::string uid, std::string seasonId) override {
        return Fake->LookUpPlayerAsync(std::move(uid), std::move(seasonId));
    }
    Task<std::optional<FriendNicknameSearchResultDto>> SearchProfilesByNicknameAsync(std::string key, std::string tag,
                                                                                     int maxResults) override {
        ++Searches;
        return Fake->SearchProfilesByNicknameAsync(std::move(key), std::move(tag), maxResults);
    }

private:
    Task<FriendActionResultDto> Act(Task<FriendActionResultDto> real) {
        ++Actions;
        // Holding is checked before the forced answer, so with both set the action waits and the
        // test supplies the result itself.
        if (HoldsActions) {
            HeldAction = {};
            return HeldAction.GetTask();
        }
        if (ForcedAnswer) return TaskFromResult(FriendActionResultDto{*ForcedAnswer});
        return real;
    }
};

// Signs in one player, puts the scripted backend in place of the real port and offers helpers to
// build the players and edges around them.
class FriendWindowTest : public WithCloud<WindowTest> {
protected:
    FriendWindowTest() {
        Ports::Provide<IFriendBackend>(Backend);
        Me = SignInAsPlayer("ann");
        // Asks for the signed-in user at each call, so the fake knows on whose behalf an action is
        // made.
        Backend->Fake->CallerUidProvider = [] { return AuthManager::Instance()->UserId(); };
    }
    // Gives the network back even if a test that cut it stops early on a failed assertion.
    ~FriendWindowTest() override { DesktopDevice::Current().SetReachability(Reachability::LocalNetwork); }

    /// A player with a public profile; the nickname names their row, "Row" + nickname.
    std::string AddPlayer(const std::string& nickname, int level = 7) {
        // The uid is built from the nickname: "Eli" gives uid_Eli_000000000000000. The quick-taps
        // test rebuilds a uid from a row's name in this form, so the two must change together.
        const std::string uid = "uid_" + nickname + "_000000000000000";
        Backend->Fake->RegisterProfile(uid, {.Uid = uid,
                                             .Nickname = nickname,
                                             .NicknameTag = "1234",
                                             .RepCat = {.CatId = 1000},
                                             .Level = level,
                                             .LastActiveAtUtc = Clock::UtcNow() - TimeSpan::FromHours(3)});
        return uid;
    }
    // The direction matters while the edge is not accepted: from Cleo to Me is a request received,
    // from Me to Dot is one sent.
    void Relate(const std::string& from, const std::string& to, bool isAccepted) {
        // Each edge gets a time of its own, in the order of the calls. The game's clock moves with
        // it.
        Clock::Advance(TimeSpan::FromSeconds(1));
        Backend->Fake->SeedEdge(from, to, isAccepted, Clock::UtcNow());
    }
    Handle<FriendWindow> ShowFriends() { return Open<FriendWindow>(WindowIds::Friend); }
    // False for an object that does not exist as well as for an inactive one, so a negative check
    // does not tell the two apart.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }
    // An empty result means that no relation is known with that player.
    static std::optional<FriendRelationState> RelationWith(const std::string& uid) {
        return GameLogic::Friend().GetRelation(uid);
    }

    std::shared_ptr<ScriptedFriendBackend> Backend = std::make_shared<ScriptedFriendBackend>();
    std::string Me;
};

TEST_F(FriendWindowTest, DrawsRequestsThenFriendsWithWhatEachRowOffers) {
    const std::string cleo = AddPlayer("Cleo"), dot = AddPlayer("Dot"), eli = AddPlayer("Eli");
    Relate(cleo, Me, false);
    Relate(Me, dot, false);
    Relate(Me, eli, true);
    const auto window = ShowFriends();

    ASSERT_EQ(window->SpawnedCells().size(), 3u);
    // Three rows but a count of one: requests in either direction are not counted against the
    // fifty.
    EXPECT_EQ(TextOf("FriendCountText"), "1/50");
    EXPECT_TRUE(Shows("RowCleo/AcceptButton") && Shows("RowCleo/DismissButton"));
    EXPECT_FALSE(Shows("RowCleo/WaitingSpinner") || Shows("RowCleo/InfoGroup"));
    EXPECT_TRUE(Shows("RowDot/WaitingSpinner") && Shows("RowDot/DismissButton"));
    EXPECT_FALSE(Shows("RowDot/AcceptButton"));
    EXPECT_TRUE(Shows("RowEli/InfoGroup") && Shows("RowEli/MoreButton"));
    EXPECT_FALSE(Shows("RowEli/DismissButton"));
    EXPECT_EQ(TextOf("RowEli/LevelText"), "7");
    // AddPlayer puts the last activity three hours back, and the few seconds added by Relate do
    // not change the rounded text.
    EXPECT_EQ(TextOf("RowEli/LastAccessText"), "3h ago");
    EXPECT_EQ(Named("RowCleo")->Parent()->Name(), "ReceivedRows");
    EXPECT_EQ(Named("RowDot")->Parent()->Name(), "SentRows");
    EXPECT_EQ(Named("RowEli")->Parent()->Name(), "FriendRows");
    EXPECT_TRUE(Shows("RequestRow") && Shows("FriendsTitle"));
    // Each kind of request stands under its own heading, above its rows.
    EXPECT_EQ(TextOf("ReceivedTitle"), "Asking to be your friend");
    EXPECT_EQ(TextOf("SentTitle"), "Waiting for an answer");
    // The y axis points up, so a heading lies above its row when its lower edge is over the row's
    // upper edge. Half a unit of overlap is allowed.
    EXPECT_GT(BoundsOf("ReceivedTitle").Min.y, BoundsOf("RowCleo").Max.y - 0.5f);
    EXPECT_GT(BoundsOf("SentTitle").Min.y, BoundsOf("RowDot").Max.y - 0.5f);
    // Together with the two checks above this fixes the order from top to bottom: received
    // heading, Cleo, sent heading, Dot.
    EXPECT_GT(BoundsOf("RowCleo").Min.y, BoundsOf("SentTitle").Max.y - 0.5f);

    // Cleo's was the one received request, so its heading goes with it while the sent heading
    // keeps its row.
    Click("RowCleo/DismissButton");
    EXPECT_FALSE(Shows("ReceivedTitle"));
    EXPECT_TRUE(Shows("SentTitle"));
}

TEST_F(FriendWindowTest, WithNoRelationTheEmptyTextLeadsToTheSearchOutsideTheRequestRow) {
    ShowFriends();
    EXPECT_TRUE(Shows("EmptyText"));
    EXPECT_FALSE(Shows("RequestRow") || Shows("FriendsTitle") || Shows("ReceivedTitle") || Shows("SentTitle"));
    EXPECT_EQ(TextOf("FriendCountText"), "0/50");
    Click("RequestButtonExtra");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::FriendSearch);
}

TEST_F(FriendWindowTest, AnActionMirrorsTheServersAnswerWithoutAReadAndTheNextReadAgrees) {
    // One tap and its outcome: the button, the server's answer (empty for the fake's own) and the
    // relation expected afterwards (empty for none).
    struct Case {
        bool IsAccept;
        std::optional<Action> Answer;
        std::optional<FriendRelationState> Then;
    };
    // Success changes the relation at once, to Mutual on accept and to none on dismiss. Any
    // refusal listed here leaves the request as it was, so the player can try again.
    const Case cases[] = {
        {true, std::nullopt, FriendRelationState::Mutual},
        {true, Action::MyFriendsFull, FriendRelationState::Received},
        {true, Action::TargetFriendsFull, FriendRelationState::Received},
        {false, std::nullopt, std::nullopt},
        {false, Action::Failed, FriendRelationState::Received},
    };
    int number = 0;
    for (const Case& each : cases) {
        // A new name each round, Asker0 to Asker4, because players of earlier rounds stay in the
        // fake.
        const std::string name = fmt::format("Asker{}", number++);
        const std::string uid = AddPlayer(name);
        Relate(uid, Me, false);
        ShowFriends();
        // Taken after the window has opened, so the read made by opening is left out and the
        // comparison covers the tap alone.
        const int reads = Backend->EdgeReads;
        Backend->ForcedAnswer = each.Answer;
        Click(fmt::format("Row{}/{}", name, each.IsAccept ? "AcceptButton" : "DismissButton"));
        Settle();
        EXPECT_EQ(RelationWith(uid), each.Then) << name;
        EXPECT_EQ(Backend->EdgeReads, reads) << name;
        // Must be cleared before the next round, which may rely on the fake's own answer.
        Backend->ForcedAnswer.reset();
        Await(UI().Pop(false));
    }
}

TEST_F(FriendWindowTest, AnAnswerThatTheEdgeIsGoneDropsTheRowAndTheServersListTellsWhatStands) {
    const std::string cleo = AddPlayer("Cleo"), dan = AddPlayer("Dan");
    Relate(cleo, Me, false);
    Relate(dan, Me, false);
    ShowFriends();
    // Cleo's request was accepted by a tap whose answer was lost; Dan's has gone.
    Await(Backend->Fake->AcceptFriendRequestAsync(cleo));
    // Both changes bypass the window, which goes on showing two pending requests.
    Await(Backend->Fake->RejectOrCancelFriendRequestAsync(dan));
    const int reads = Backend->EdgeReads;

    Click("RowCleo/AcceptButton");
    Settle();
    EXPECT_EQ(RelationWith(cleo), FriendRelationState::Mutual) << "a friend, not a row that vanished";
    EXPECT_EQ(RelationWith(dan), std::nullopt);
    // One read settles both rows: it brings Cleo back as a friend and drops Dan, whose row was not
    // touched.
    EXPECT_EQ(Backend->EdgeReads, reads + 1);
}

TEST_F(FriendWindowTest, ARemovalAsksFirstAndTwoTapsOnAcceptSendOneRequest) {
    const std::string eli = AddPlayer("Eli"), cleo = AddPlayer("Cleo");
    Relate(Me, eli, true);
    Relate(cleo, Me, false);
    ShowFriends();

    Click("RowEli/MoreButton");
    Click("ButtonRoot/DestructiveButtonPrefab");
    ASSERT_EQ(UI().GetTopWindowId(), WindowIds::Confirm);
    // Opening the menu and choosing removal has sent nothing yet; the call waits for the yes.
    EXPECT_EQ(Backend->Actions, 0);
    // Its yes ends a friendship, and wears the declining colour as the button that asked did.
    const auto felt = [] { return Get<Image>("ConfirmButton/Face")->Sprite()->Name; };
    EXPECT_EQ(felt(), "UI/Felt/coral/Large");
    Click("ConfirmButton");
    Settle();
    EXPECT_EQ(RelationWith(eli), std::nullopt);
    EXPECT_EQ(Backend->Actions, 1);
    // The next question asked wears the confirming colour again.
    ASSERT_TRUE(Await(ConfirmWindow::TryOpenAsync("Sure?")));
    EXPECT_EQ(felt(), "UI/Felt/mint/Large");
    Await(UI().Pop());
    Settle();

    // Holding the answer keeps the first accept under way while the second tap lands. The count
    // goes from 1, the removal, to 2; a second request would make it 3.
    Backend->HoldsActions = true;
    Tap("RowCleo/AcceptButton");
    Tap("RowCleo/AcceptButton");
    EXPECT_EQ(Backend->Actions, 2);
    Backend->HeldAction.SetResult({Action::Ok});
    Settle();
    EXPECT_EQ(RelationWith(cleo), FriendRelationState::Mutual);
}

// Answered at once, the request's row goes and the next one slides up under the finger: the rest of a quick burst
// reaches neither it nor the row that it came in place of.
TEST_F(FriendWindowTest, ThreeQuickTapsOnARequestsAcceptAnswerThatRequestAlone) {
    const std::string cleo = AddPlayer("Cleo"), dot = AddPlayer("Dot"), eli = AddPlayer("Eli");
    Relate(cleo, Me, false);
    Relate(dot, Me, false);
    Relate(eli, Me, false);
    ShowFriends();
    const std::vector<std::string> asking = {cleo, dot, eli};
    // Counts how many of the three askers are friends now.
    const auto accepted = [&asking] {
        return std::ranges::count(asking, std::optional(FriendRelationState::Mutual), &RelationWith);
    };
    std::vector<std::string> rows = {"RowCleo", "RowDot", "RowEli"};
    // Sorted by upper edge, highest first, so the test does not depend on the order in which the
    // window lists requests.
    std::ranges::sort(rows, std::greater{}, [](const std::string& row) { return BoundsOf(row).Max.y; });
    const std::string tapped = rows[0];
    // Kept as a point, not looked up again, because the row under it changes once the first tap is
    // answered.
    const Vec2 place = CenterOf(tapped + "/AcceptButton");
    Tap(place);
    for (int tap = 0; tap < 2; ++tap) {
        RunFor(0.15 - FrameTime);
        PressNow(place);
        Release();
    }
    Settle();
    EXPECT_EQ(accepted(), 1);
    // Dropping the three letters of "Row" leaves the nickname: "RowCleo" gives "Cleo" and so
    // uid_Cleo_000000000000000.
    EXPECT_EQ(RelationWith("uid_" + tapped.substr(3) + "_000000000000000"), FriendRelationState::Mutual);
    // Without this the test would prove little: the later taps might have been ignored because
    // nothing lay under them.
    EXPECT_TRUE(BoundsOf(rows[1] + "/AcceptButton").Contains(place)) << "the next request stands under the finger";
    // Also rules out a second call that was sent and then turned down, which the count of friends
    // would miss.
    EXPECT_EQ(Backend->Actions, 1);
}

TEST_F(FriendWindowTest, TheReadIsUnderWayBeforeTheFirstDrawAndALateAnswerIsDropped) {
    Relate(AddPlayer("Cleo"), Me, false);
    // Set before the window opens, so the very first read is the one that hangs.
    Backend->HoldsEdges = true;
    const auto window = ShowFriends();
    EXPECT_TRUE(window->IsFetchingServerState());
    EXPECT_TRUE(Shows("LoadingIndicator"));
    // An unanswered read is not an empty list, so the text for having no friends must not flash up
    // while loading.
    EXPECT_FALSE(Shows("EmptyText") || Shows("RequestRow"));

    // A showing while the read runs asks for none of its own.
    Await(UI().Pop(false));
    ShowFriends();
    EXPECT_EQ(Backend->EdgeReads, 1);

    // The window goes while its read is still open, and the tick lets the destruction take effect
    // before the answer arrives.
    window->Object().Destroy();
    Tick();
    // The late answer is a valid list taken from the fake, so it is dropped for coming late and
    // not for being empty. It must not reach the shared friend state.
    Backend->HeldEdges.SetResult(Await(Backend->Fake->ReadMyEdgesAsync(Me)));
    Tick();
    EXPECT_FALSE(GameLogic::Friend().HasServerState());
}

TEST_F(FriendWindowTest, DisplayRecordsAreReadOncePerSeasonAndAgainInANewWeek) {
    Relate(Me, AddPlayer("Eli"), true);
    Relate(AddPlayer("Cleo"), Me, false);
    ShowFriends();
    // One display record per row, for friends and askers alike.
    EXPECT_EQ(Backend->DisplayReads, 2);
    Await(UI().Pop(false));
    ShowFriends();
    EXPECT_EQ(Backend->DisplayReads, 2);
    // Showing the window again reads the edges a second time, yet takes the display records from
    // what is already held.
    EXPECT_EQ(Backend->EdgeReads, 2);

    Await(UI().Pop(false));
    // A week later the season id differs, so the records held no longer match and both rows are
    // read anew: 2 + 2 = 4.
    Clock::Advance(TimeSpan::FromDays(7));
    ShowFriends();
    EXPECT_EQ(Backend->DisplayReads, 4);
}

TEST_F(FriendWindowTest, LosingTheNetworkHidesTheRequestRowWithinASecondAndItsReturnReads) {
    Relate(AddPlayer("Cleo"), Me, false);
    ShowFriends();
    ASSERT_TRUE(Shows("RequestRow"));
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    // A little over a second, the longest the window may take to notice the change.
    RunFor(1.1f);
    EXPECT_FALSE(Shows("RequestRow"));
    EXPECT_TRUE(Shows("RowCleo")) << "the last known list stays";

    DesktopDevice::Current().SetReachability(Reachability::LocalNetwork);
    RunFor(1.1f);
    EXPECT_TRUE(Shows("RequestRow"));
    // One read for opening and one for the network's return; losing it adds none.
    EXPECT_EQ(Backend->EdgeReads, 2);
}

// Adds the search window to the friend fixture. Most tests here open the friend window first, so
// the relations are read before a search is judged against them.
class FriendSearchTest : public FriendWindowTest {
protected:
    Handle<FriendSearchWindow> ShowSearch() { return Open<FriendSearchWindow>(WindowIds::FriendSearch); }
    // Replaces the whole text and presses search. The window has to be at its input step, which is
    // why a second search after a list of candidates first goes back by SearchAgainButton.
    void Search(std::string_view text) {
        Named("SearchInputField")->GetComponent<TextField>()->SetText(text);
        Click("SearchButton");
        Settle();
    }
};

TEST_F(FriendSearchTest, TheOwnUidAndAFriendsAreAnsweredWithoutAskingTheServer) {
    const std::string eli = AddPlayer("Eli"), cleo = AddPlayer("Cleo");
    Relate(Me, eli, true);
    Relate(cleo, Me, false);
    ShowFriends();
    const int reads = Backend->DisplayReads;
    const auto window = ShowSearch();

    // Blanks around the uid are ignored.
    Search("  " + Me + " ");
    EXPECT_EQ(TextOf("InputErrorText"), "That's you!");
    // The uid is picked out of the words around it, as when a whole message is pasted.
    Search("my uid: " + eli);
    EXPECT_EQ(TextOf("InputErrorText"), "You are friends already.");
    EXPECT_EQ(Backend->DisplayReads, reads);

    // A player who asked this one is no obstacle.
    Search(cleo);
    EXPECT_EQ(window->ActiveStep(), FriendSearchStep::Result);
    EXPECT_EQ(window->ResultUid(), cleo);
}

TEST_F(FriendSearchTest, NamesakesShowFiveRowsAndTheNoteAndAnOnlyMatchGoesStraightOn) {
    // Six players share the nickname and differ by tag, A100 to A105: one more than the list
    // shows, which brings up the note.
    for (int i = 0; i < 6; ++i) {
        const std::string uid = fmt::format("uid_mochi_{}_00000000000000", i);
        Backend->Fake->RegisterProfile(uid, {.Uid = uid, .Nickname = "Mochi", .NicknameTag = fmt::format("A10{}", i)});
    }
    const auto window = ShowSearch();
    Search("mochi");
    EXPECT_EQ(window->ActiveStep(), FriendSearchStep::Candidates);
    EXPECT_EQ(window->CandidateCells().size(), 5u);
    EXPECT_TRUE(Shows("TooManyResultsText"));

    Click("SearchAgainButton");
    // The blanks around # are dropped and "a1o3" becomes A103, the tag of player 3, so a single
    // match is left and the candidate list is skipped.
    Search("Mochi # a1o3");
    EXPECT_EQ(window->ActiveStep(), FriendSearchStep::Result) << "the tag reads O as 0 and is upper-cased";
    EXPECT_EQ(window->ResultUid(), "uid_mochi_3_00000000000000");
    Click("SendButton");
    Settle();
    EXPECT_EQ(RelationWith("uid_mochi_3_00000000000000"), FriendRelationState::Requested);
    EXPECT_NE(GameLogic::Friend().TryGetDisplay("uid_mochi_3_00000000000000",
                                                TownRankSeasonLogic::GetSeasonId(Clock::UtcNow())),
              nullptr)
        << "the friend window draws the new row from the record that the search read";
}

TEST_F(FriendSearchTest, TenPendingRequestsStopASendWithoutACall) {
    const std::string target = AddPlayer("Target");
    // Ten unanswered requests reach the limit; the target is an eleventh.
    for (int i = 0; i < 10; ++i) Relate(Me, AddPlayer(fmt::format("Asked{}", i)), false);
    ShowFriends();
    const auto window = ShowSearch();
    Search(target);
    const int actions = Backend->Actions;
    Click("SendButton");
    // Read straight after the click without settling: the refusal is decided on the spot from the
    // known relations.
    EXPECT_EQ(TextOf("ResultErrorText"), "You have sent as many requests as you can. Wait for some answers first.");
    EXPECT_EQ(Backend->Actions, actions);
}

TEST_F(FriendSearchTest, TheSenderWithoutAScreenCountsAnExistingFriendshipAsSent) {
    const std::string eli = AddPlayer("Eli"), dot = AddPlayer("Dot");
    Relate(Me, eli, true);
    // Made as a bare component with no window opened, so the sender has to manage without one
    // having read the relations.
    FriendRequestSenderAdapter& sender =
        *Make("<FriendRequestSenderAdapter/>")->GetComponent<FriendRequestSenderAdapter>();
    // An existing friendship is reported as success, the same as the new request to Dot below.
    EXPECT_TRUE(Await(sender.SendFriendRequestAsync(eli)));
    EXPECT_TRUE(Await(sender.SendFriendRequestAsync(dot)));
    EXPECT_EQ(RelationWith(dot), FriendRelationState::Requested);
    // An empty uid and the player's own both come back as not sent.
    EXPECT_FALSE(Await(sender.SendFriendRequestAsync("")));
    EXPECT_FALSE(Await(sender.SendFriendRequestAsync(Me)));
}

}  // namespace
}  // namespace qm
