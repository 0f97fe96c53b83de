/*
 * Drives the mailbox and coupon windows, the claim flow and its outbox against in-memory backends,
 * and checks that a mail's items reach the save once whatever the server, the network or the disk
 * does. A claim writes its key to the outbox, asks the backend, then applies the items and drops
 * the key; replays take up the keys that are left. The mailbox fixture puts a wrapper that can
 * hold answers back in front of the fake server, so a test can choose the order in which they
 * arrive. The coupon fixture builds on it and feeds the mails that redeemed codes issue into the
 * same fake server. Balances are compared as differences, since one save runs through a whole
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/social/MailManager.h"
#include "backend/fake/FakeCouponBackend.h"
#include "backend/fake/FakeMailBackend.h"
#include "core/json/Json.h"
#include "data/savedata/RemoteSaveBookkeeping.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/text/Localization.h"
#include "logic/GameLogic.h"
#include "logic/account/AuthSession.h"
#include "logic/social/MailLogic.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/Ports.h"
#include "platform/desktop/DesktopDevice.h"
#include "support/StubAuthSession.h"
#include "support/WindowTest.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/mailbox/CouponWindow.h"
#include "ui/windows/mailbox/MailCell.h"
#include "ui/windows/mailbox/MailClaimFlow.h"
#include "ui/windows/mailbox/MailboxWindow.h"

namespace qm {
namespace {

// The account signed in by default, and the owner of the personal mails seeded below.
const std::string Ann(28, 'a');

/// The server in memory, whose answers to claims can be held back: the server decides at once, as the real one does,
/// and the answer reaches the game when the test lets it go.
class HeldMailBackend final : public IMailBackend, public Shared {
public:
    explicit HeldMailBackend(std::shared_ptr<FakeMailBackend> server) : Server(std::move(server)) {}

    Task<bool> InitializeAsync() override { return Server->InitializeAsync(); }
    Task<MailListResult> FetchMailsAsync(std::string uid) override {
        if (!HoldsLists) return Server->FetchMailsAsync(uid);
        // Result() is read at once, which relies on the fake server finishing its tasks without
        // waiting. A second held fetch replaces this pair, so one list at a time can be waiting
        // for its answer.
        HeldList = {Server->FetchMailsAsync(uid).Result(), {}};
        return HeldList.second.GetTask();
    }
    // Global lists are not held, so with HoldsLists set the mailbox waits for the personal list
    // alone.
    Task<MailListResult> FetchGlobalMailsAsync(std::string uid) override { return Server->FetchGlobalMailsAsync(uid); }
    Task<int> CountUnclaimedAsync(std::string uid, DateTime utcNow) override {
        return Server->CountUnclaimedAsync(uid, utcNow);
    }
    Task<MailClaimResult> ClaimMailAsync(std::string mailId, MailScope scope) override {
        // Counted before the hold is looked at, so claims still waiting for their answer are
        // included. Tests compare this with 0 to show that no claim left the game.
        ++ClaimCalls;
        // The server sees claims in the order of the calls, held or not: of two held claims for
        // one mail, the first is answered Claimed and the second AlreadyClaimed.
        const Task<MailClaimResult> answer = Server->ClaimMailAsync(mailId, scope);
        if (!HoldsClaims) return answer;
        Held.push_back({answer.Result(), {}});
        return Held.back().second.GetTask();
    }
    /// The answer to the nth claim held.
    void Release(size_t n) { Held[n].second.SetResult(Held[n].first); }

    // Tests swap in a fresh server here, while this wrapper stays the backend registered with
    // Ports.
    std::shared_ptr<FakeMailBackend> Server;
    // Read at each call. Clearing it lets later claims through but does not answer those already
    // in Held.
    bool HoldsClaims = false;
    bool HoldsLists = false;
    // The answer already decided, and the source that delivers it once a test calls SetResult on
    // it.
    std::pair<MailListResult, TaskSource<MailListResult>> HeldList;
    int ClaimCalls = 0;
    // In the order of the claim calls, which is the index that Release takes. It has to be cleared
    // between rounds for the indices to start at 0 again.
    std::vector<std::pair<MailClaimResult, TaskSource<MailClaimResult>>> Held;
};

// Signs in Ann and routes the game's mail calls through HeldMailBackend to a FakeMailBackend.
// Tests that need other answers provide their own backend through Ports, which bypasses the
// wrapper.
class MailboxTest : public WindowTest {
protected:
    MailboxTest() {
        // The handle points at the fixture's own member, so when a test changes Account the game's
        // code sees it.
        SceneServices::Register<IAuthSession>(Handle<StubAuthSession>(&Account));
        // Reads the uid at each call rather than now, so signing out in the middle of a test also
        // changes who the server thinks is calling. The provider belongs to the server object: a
        // replacement server needs it set again.
        Server->CallerUidProvider = [this] { return Account.Uid; };
        Ports::Provide<IMailBackend>(Backend);
        Account.Become(Ann);
    }

    // Builds an unclaimed mail with times relative to the game's clock. A larger createdAgo makes
    // it older, and a negative left makes it already expired: FromSeconds(-1) gives an expiry one
    // second before now. The body has English text only, which lets a test check the fallback from
    // another language.
    static MailDto Mail(std::string id, std::int64_t createdAgo = 60,
                        std::vector<MailAttachmentDto> items = {{"Gem", 5}}, TimeSpan left = TimeSpan::FromDays(3)) {
        const std::int64_t now = Clock::UtcNow().ToUnixSeconds();
        return {.Id = id,
                .TitleMap = {{"en", "Title " + id}, {"ko", "제목 " + id}},
                .BodyMap = {{"en", "Body"}},
                .Attachments = std::move(items),
                .Status = "unclaimed",
                .ExpiresAtEpochSeconds = now + static_cast<std::int64_t>(left.TotalSeconds()),
                .CreatedAtEpochSeconds = now - createdAgo};
    }

    Handle<MailboxWindow> ShowMailbox() { return Open<MailboxWindow>(WindowIds::Mailbox); }
    // The keys of claims begun but not yet settled, with their scope prefix, such as "p:gift".
    static std::vector<std::string> Outbox() { return RemoteSaveBookkeeping::GetPendingMailClaimIds(); }
    // In the order of the rows, so that tests can check the sorting as well as the content.
    static std::vector<std::string> ListedIds(const Handle<MailboxWindow>& window) {
        std::vector<std::string> ids;
        for (const auto& cell : window->SpawnedCells()) ids.push_back(cell->MailId());
        return ids;
    }
    // False for an object that does not exist as well as for an inactive one.
    static bool Shows(std::string_view path) { return Named(path) && Named(path)->IsActive(); }

public:
    // These are public because the Arrange functions in a case table reach them through a
    // MailboxTest reference, which protected access would not allow from a derived test.
    StubAuthSession Account;
    std::shared_ptr<FakeMailBackend> Server = std::make_shared<FakeMailBackend>();
    // Takes Server in its initializer, so Server has to be declared before it.
    std::shared_ptr<HeldMailBackend> Backend = std::make_shared<HeldMailBackend>(Server);
};

TEST_F(MailboxTest, OutboxKeysNameTheScopeAndAKeyWithoutAPrefixIsAPersonalMailsWholeId) {
    EXPECT_EQ(MailClaimFlow::EncodeOutboxKey("m1", MailScope::Personal), "p:m1");
    EXPECT_EQ(MailClaimFlow::EncodeOutboxKey("m1", MailScope::Global), "g:m1");
    // Only "g:" and "p:" are cut off. An unknown prefix such as "x:" stays part of the id, and an
    // empty key gives an empty personal id.
    const std::vector<std::tuple<std::string, std::string, MailScope>> cases{{"g:news", "news", MailScope::Global},
                                                                             {"p:gift", "gift", MailScope::Personal},
                                                                             {"x:gift", "x:gift", MailScope::Personal},
                                                                             {"", "", MailScope::Personal}};
    for (const auto& [key, id, scope] : cases) {
        // Starts from values that differ from what most cases expect, so that a decoder which
        // leaves an output untouched is caught.
        std::string decodedId = "stale";
        MailScope decodedScope = MailScope::Global;
        MailClaimFlow::DecodeOutboxKey(key, decodedId, decodedScope);
        EXPECT_EQ(decodedId, id) << key;
        EXPECT_EQ(decodedScope, scope) << key;
    }
}

// Final answers take the key out of the outbox, with or without items. An error or a missing
// sign-in leaves the mail's fate open, so the key stays for a later replay.
TEST_F(MailboxTest, EachAnswerGrantsOrKeepsTheOutboxEntryAsItShould) {
    struct Case {
        const char* Name;
        std::function<void(MailboxTest&)> Arrange;
        MailClaimResultCode Code;
        int Gems;
        // Whether "p:m" must still be in the outbox after the answer.
        bool KeepsEntry;
    };
    const std::vector<Case> cases{
        {"claimed", [](MailboxTest& t) { t.Server->SeedMail(Ann, Mail("m")); }, MailClaimResultCode::Claimed, 5, false},
        {"claimed before",
         [](MailboxTest& t) {
             MailDto mail = Mail("m");
             // AlreadyClaimed pays as well, because the server may have granted the mail in a run
             // that never saved the items. The same id "m" was paid in the case before, and that
             // must not stop it here.
             mail.Status = "claimed";
             t.Server->SeedMail(Ann, mail);
         },
         MailClaimResultCode::AlreadyClaimed, 5, false},
        {"expired",
         [](MailboxTest& t) { t.Server->SeedMail(Ann, Mail("m", 60, {{"Gem", 5}}, TimeSpan::FromSeconds(-1))); },
         MailClaimResultCode::Expired, 0, false},
        {"gone", [](MailboxTest&) {}, MailClaimResultCode::NotFound, 0, false},
        {"failing", [](MailboxTest& t) { t.Server->ForceFailure = true; }, MailClaimResultCode::Error, 0, true},
        {"signed out", [](MailboxTest& t) { t.Account.Uid.clear(); }, MailClaimResultCode::Unauthenticated, 0, true},
    };
    for (const Case& each : cases) {
        // A new server for each case, so that neither the mail "m" nor ForceFailure carries over
        // to the next.
        Server = std::make_shared<FakeMailBackend>();
        Server->CallerUidProvider = [this] { return Account.Uid; };
        Backend->Server = Server;
        // Undoes the signed-out case, so that the cases do not depend on their order.
        Account.Uid = Ann;
        each.Arrange(*this);
        const int gemsBefore = Save().Gem();

        const MailClaimResult result = Await(MailClaimFlow::ClaimAndApplyAsync("m", MailScope::Personal));
        EXPECT_EQ(result.ResultCode, each.Code) << each.Name;
        EXPECT_EQ(Save().Gem() - gemsBefore, each.Gems) << each.Name;
        EXPECT_EQ(Outbox(), each.KeepsEntry ? std::vector<std::string>{"p:m"} : std::vector<std::string>{})
            << each.Name;
        // Clears the key that a failing case leaves behind, which would otherwise show up in the
        // next case's outbox.
        RemoteSaveBookkeeping::RemovePendingMailClaimId("p:m");
    }
    // No id, no claim: nothing is written.
    EXPECT_EQ(Await(MailClaimFlow::ClaimAndApplyAsync("", MailScope::Personal)).ResultCode, MailClaimResultCode::Error);
    // An empty id is refused before the outbox is written, so there is no key that a replay could
    // stumble on.
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(MailboxTest, AClaimCutOffBeforeTheSaveIsFinishedByTheNextReplayOnce) {
    // The last run sent the claim and the server granted it, but the game closed before its items were saved.
    MailDto mail = Mail("gift", 60, {{"Gem", 30}, {"Coin", 200}});
    mail.Status = "claimed";
    Server->SeedMail(Ann, mail);
    // This key is the only sign on the device that the items are still owed.
    RemoteSaveBookkeeping::AddPendingMailClaimId("p:gift");
    const int gems = Save().Gem();
    const int coins = Save().Coin();

    Await(MailClaimFlow::ReconcileOutboxAsync());
    // The first replay emptied the outbox, so this one has nothing to send: one claim in all, and
    // 30 gems rather than 60.
    Await(MailClaimFlow::ReconcileOutboxAsync());
    EXPECT_EQ(Save().Gem() - gems, 30);
    EXPECT_EQ(Save().Coin() - coins, 200);
    EXPECT_TRUE(Outbox().empty());
    EXPECT_EQ(Backend->ClaimCalls, 1);
}

TEST_F(MailboxTest, AClaimKilledBeforeItLeftTheOutboxIsGrantedOnceAfterTheRestart) {
    MailDto mail = Mail("gift", 60, {{"Gem", 30}});
    mail.Status = "claimed";
    Server->SeedMail(Ann, mail);
    RemoteSaveBookkeeping::AddPendingMailClaimId("p:gift");
    // Puts the starting balance on the disk, so that the row read back below exists and holds the
    // gems from before the claim.
    SaveDataController::Instance()->SaveNow();
    const int gems = Save().Gem();
    // The game is killed before the claim's end in the outbox reaches the disk: no write that removes it goes through.
    const std::filesystem::path file = Environment::Current().DataDir / "preferences.db";
    // Makes the deletion of the outbox's row fail. The test relies on the outbox deleting its row
    // when the last key leaves, and on the items being written together with that deletion: if
    // they were saved first, they would stay on the disk next to a key that pays them again.
    Database(file).Run(
        "CREATE TRIGGER killed BEFORE DELETE ON preferences WHEN old.key = 'Quiltmoor_PendingMailClaimIds' "
        "BEGIN SELECT RAISE(ABORT, 'killed'); END");
    Await(MailClaimFlow::ReconcileOutboxAsync());
    // Shows that the trigger did stop a write. Without this, the checks below would also pass if
    // the replay had done nothing.
    EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));

    // What the next start reads: the claim still in the outbox, so its items must not be in the save yet.
    Database disk(file);
    // A trigger is stored in the database file itself, so it would go on blocking later deletions
    // if it were left there.
    disk.Run("DROP TRIGGER killed");
    const auto saved =
        disk.Run("SELECT value FROM preferences WHERE key = ?", {std::string(SaveDataController::SaveKey)});
    ASSERT_EQ(saved.size(), 1u);
    // A save that is missing or cannot be parsed ends up as -1 and fails the comparison instead of
    // breaking the test.
    EXPECT_EQ(Json::TryParse(std::get<std::string>(saved[0][0])).value_or(Json())["_currency"]["_freeGem"].IntOr(-1),
              gems);
    // The key on the disk and the old balance belong together: the next start replays the claim
    // and pays the 30 gems once.
    EXPECT_EQ(disk.Run("SELECT 1 FROM preferences WHERE key = 'Quiltmoor_PendingMailClaimIds'").size(), 1u);
}

// The mailbox's tap and the replay at sign-in claim the same mail at once. The server answers one `Claimed` and the
// other `AlreadyClaimed`, both with the items; whichever reaches the game first is applied, and only that one.
TEST_F(MailboxTest, ATapAndAReplayThatClaimTheSameMailAtOnceGrantItOnce) {
    // Both orders of arrival: 0 lets the tap's answer in first, 1 the replay's.
    for (const size_t firstAnswer : {0u, 1u}) {
        Server->SeedMail(Ann, Mail(firstAnswer ? "later" : "first", 60, {{"Gem", 40}}));
        const auto window = ShowMailbox();
        ASSERT_EQ(window->SpawnedCells().size(), 1u);
        const int gems = Save().Gem();
        Backend->HoldsClaims = true;
        // Drops the answers of the round before, so that 0 is again the tap's claim and 1 the
        // replay's.
        Backend->Held.clear();

        // The tap is now waiting for its answer with its key already in the outbox, which is where
        // the sync below finds the mail and sends the second claim.
        window->ClaimAsync(window->SpawnedCells()[0]).Forget();
        GameLogic::Mail().ResetSession();
        MailManager::SyncSessionAsync().Forget();
        ASSERT_EQ(Backend->Held.size(), 2u);
        EXPECT_EQ(Backend->Held[0].first.ResultCode, MailClaimResultCode::Claimed);
        EXPECT_EQ(Backend->Held[1].first.ResultCode, MailClaimResultCode::AlreadyClaimed);

        Backend->Release(firstAnswer);
        Backend->Release(1 - firstAnswer);
        Settle();
        // Both answers carry the 40 gems, so applying each of them would give 80.
        EXPECT_EQ(Save().Gem() - gems, 40) << firstAnswer;
        EXPECT_TRUE(Outbox().empty());
        EXPECT_FALSE(GameLogic::Mail().HasUnclaimedMail(Clock::UtcNow()));
        Backend->HoldsClaims = false;
        Await(UI().Pop(false));
        // The next round expects a single row, so the claimed mail of this round must not be
        // listed any more.
        Server = std::make_shared<FakeMailBackend>();
        Server->CallerUidProvider = [this] { return Account.Uid; };
        Backend->Server = Server;
    }
}

// A replay takes the outbox as it stood when it began; a mail that has left it since is not claimed again.
TEST_F(MailboxTest, AReplaySkipsAMailThatAnotherClaimFinishedMeanwhile) {
    for (const char* id : {"a", "b"}) Server->SeedMail(Ann, Mail(id, 60, {{"Gem", 7}}));
    RemoteSaveBookkeeping::AddPendingMailClaimId("p:a");
    RemoteSaveBookkeeping::AddPendingMailClaimId("p:b");
    const int gems = Save().Gem();
    Backend->HoldsClaims = true;

    const Task<> replay = MailClaimFlow::ReconcileOutboxAsync();
    // The replay claims one mail at a time: with "p:a" and "p:b" in the outbox, only a's claim is
    // out while its answer is held.
    ASSERT_EQ(Backend->Held.size(), 1u);
    // Lets b's claim through at once, while the answer for a stays held and the replay stays
    // stopped in the middle.
    Backend->HoldsClaims = false;
    Await(MailClaimFlow::ClaimAndApplyAsync("b", MailScope::Personal));
    Backend->Release(0);
    Await(replay);
    // One claim for a and one for b. A replay that trusted the keys it began with would claim b
    // again, making 3 calls, and the AlreadyClaimed answer would bring the gems to 21 instead of
    // 14.
    EXPECT_EQ(Backend->ClaimCalls, 2);
    EXPECT_EQ(Save().Gem() - gems, 14);
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(MailboxTest, ListsTheFiftyNewestClaimableFirstByExpiry) {
    // Age and expiry run against each other: m00 is the newest and has 100 hours left, m59 is the
    // oldest and has 41. So the mails chosen for being new are then listed in the reverse order,
    // by expiry.
    for (int i = 0; i < 60; ++i) {
        Server->SeedMail(Ann,
                         Mail(fmt::format("m{:02}", i), 1000 + i * 10, {{"Gem", 1}}, TimeSpan::FromHours(100 - i)));
    }
    MailDto claimed = Mail("claimed", 5);
    // Young enough to take one of the fifty places. Its three days would put it in the middle by
    // expiry, but claimed mails come after all claimable ones.
    claimed.Status = "claimed";
    Server->SeedMail(Ann, claimed);
    // Expires in 72.5 hours, between m28 with 72 and m27 with 73, which shows that global and
    // personal mails are sorted as one list.
    Server->SeedGlobalMail(Mail("news", 1, {{"Gem", 1}}, TimeSpan::FromMinutes(72 * 60 + 30)));
    // As new as the global mail but expired. If it were dropped only after the fifty were picked,
    // it would cost m47 its place.
    Server->SeedMail(Ann, Mail("gone", 1, {}, TimeSpan::FromSeconds(-5)));

    const auto window = ShowMailbox();
    const auto ids = ListedIds(window);
    ASSERT_EQ(ids.size(), 50u);
    // The 48 newest of the sixty, the global mail and the claimed one, which comes last; the expired one is gone.
    EXPECT_EQ(ids.front(), "m47");
    // From m47 at index 0 down to m28 at index 19 are twenty mails. The global one follows at 20,
    // then m27 to m00 fill 21 to 48.
    EXPECT_EQ(ids[19], "m28");
    EXPECT_EQ(ids[20], "news");
    EXPECT_EQ(ids[48], "m00");
    EXPECT_EQ(ids.back(), "claimed");
    EXPECT_TRUE(std::ranges::find(ids, "m48") == ids.end());
    EXPECT_TRUE(std::ranges::find(ids, "gone") == ids.end());
}

// A coupon drops the list it has, so that the next showing waits for its own reading rather than show the old one.
TEST_F(MailboxTest, TheLoadingIndicatorShowsOnlyWhileNoListIsInHand) {
    Server->SeedMail(Ann, Mail("gift"));
    Backend->HoldsLists = true;
    // The first showing has nothing to show until the answer comes. The second shows the row kept
    // from the first at once, without the indicator, while its own reading is still held.
    for (const bool hasList : {false, true}) {
        const auto window = ShowMailbox();
        EXPECT_EQ(Shows("ListGroup/LoadingIndicator"), !hasList) << hasList;
        EXPECT_EQ(window->SpawnedCells().size(), hasList ? 1u : 0u) << hasList;
        // Until the list has been read, the mailbox must not claim that it is empty.
        EXPECT_FALSE(Shows("ListGroup/EmptyText"));
        // Each showing fetches again and so renews HeldList, which makes this the source of the
        // current fetch and not one already answered.
        Backend->HeldList.second.SetResult(Backend->HeldList.first);
        Settle();
        EXPECT_FALSE(Shows("ListGroup/LoadingIndicator"));
        EXPECT_EQ(ListedIds(window), std::vector<std::string>{"gift"});
        Await(UI().Pop(false));
    }
}

TEST_F(MailboxTest, ARowShowsItsItemsTimeLeftAndClaimOrTheReceivedMark) {
    MailDto claimed = Mail("claimed", 5);
    claimed.Status = "claimed";
    Server->SeedMail(Ann, claimed);
    // The unknown item gets no icon and logs an error, but the items around it are still shown.
    Server->SeedMail(Ann, Mail("gift", 10, {{"Gem", 25}, {"NoSuchThing", 3}, {"Coin", 500}}));
    // Set before the window opens, so that the rows are built with the Korean texts.
    Localization::SetLanguage("Korean");
    const auto window = ShowMailbox();
    ASSERT_EQ(ListedIds(window), (std::vector<std::string>{"gift", "claimed"}));
    EXPECT_TRUE(TestLog::TakeError("NoSuchThing"));

    const auto& gift = window->SpawnedCells()[0];
    const auto& done = window->SpawnedCells()[1];
    EXPECT_EQ(gift->Object().Find("Header/Texts/TitleText")->GetComponent<Label>()->Text(), "제목 gift");
    // English where the mail has no Korean.
    EXPECT_EQ(gift->Object().Find("Header/Texts/BodyText")->GetComponent<Label>()->Text(), "Body");
    EXPECT_EQ(gift->Object().Find("Footer/Attachments")->ChildCount(), 3);  // the template and two icons
    EXPECT_TRUE(gift->Object().Find("Footer/Side/ClaimButton")->IsActive());
    EXPECT_FALSE(gift->Object().Find("Footer/Side/ClaimedGroup")->IsActive());
    EXPECT_FALSE(done->Object().Find("Footer/Side/ClaimButton")->IsActive());
    EXPECT_TRUE(done->Object().Find("Footer/Side/ClaimedGroup")->IsActive());
    // The time left is shown on a received mail too.
    EXPECT_FALSE(done->Object().Find("Footer/Side/RemainTime/Text")->GetComponent<Label>()->Text().empty());
}

TEST_F(MailboxTest, OneListFailingStillShowsTheOtherAndBothFailingSaysOffline) {
    Server->SeedGlobalMail(Mail("news"));
    // Gives a default MailListResult where a list should fail, which the mailbox takes as a failed
    // read and not as an empty list.
    struct PersonalFails final : IMailBackend, Shared {
        std::shared_ptr<FakeMailBackend> Inner;
        bool GlobalFails = false;
        Task<bool> InitializeAsync() override { return TaskFromResult(true); }
        Task<MailListResult> FetchMailsAsync(std::string) override { return TaskFromResult(MailListResult{}); }
        Task<MailListResult> FetchGlobalMailsAsync(std::string uid) override {
            return GlobalFails ? TaskFromResult(MailListResult{}) : Inner->FetchGlobalMailsAsync(uid);
        }
        Task<MailClaimResult> ClaimMailAsync(std::string id, MailScope scope) override {
            return Inner->ClaimMailAsync(id, scope);
        }
        Task<int> CountUnclaimedAsync(std::string, DateTime) override { return TaskFromResult(-1); }
    };
    const auto failing = std::make_shared<PersonalFails>();
    failing->Inner = Server;
    // Takes the place of the wrapper, so the HeldMailBackend switches have no effect in this test.
    Ports::Provide<IMailBackend>(failing);

    auto window = ShowMailbox();
    EXPECT_EQ(ListedIds(window), std::vector<std::string>{"news"});
    EXPECT_FALSE(Shows("ListGroup/OfflineText"));

    Await(UI().Pop(false));
    // The list from the first showing is kept by the game. Without this, the second showing would
    // still have "news" in hand and would not look offline.
    GameLogic::Mail().ClearServerState();
    failing->GlobalFails = true;
    window = ShowMailbox();
    EXPECT_TRUE(ListedIds(window).empty());
    EXPECT_TRUE(Shows("ListGroup/OfflineText"));
    // A failed read is not an empty mailbox, so only the offline text may show.
    EXPECT_FALSE(Shows("ListGroup/EmptyText"));
}

// What a tap on a listed mail does when the server does not grant it: the row is claimable again, and the mailbox says
// why, or reads its list again when the mail has gone.
TEST_F(MailboxTest, AClaimThatGrantsNothingSaysWhyAndLeavesTheRowClaimable) {
    // Serves the fake server's real lists but answers claims with a fixed code and no items. The
    // server never hears of a claim, so "gift" stays unclaimed and is listed again for each case.
    struct Answers final : IMailBackend, Shared {
        std::shared_ptr<FakeMailBackend> Inner;
        MailClaimResultCode Code = MailClaimResultCode::Error;
        // Counts the readings of the personal list, which is how the test notices that the mailbox
        // has read its list again.
        int Reads = 0;
        Task<bool> InitializeAsync() override { return TaskFromResult(true); }
        Task<MailListResult> FetchMailsAsync(std::string uid) override {
            ++Reads;
            return Inner->FetchMailsAsync(uid);
        }
        Task<MailListResult> FetchGlobalMailsAsync(std::string uid) override {
            return Inner->FetchGlobalMailsAsync(uid);
        }
        Task<MailClaimResult> ClaimMailAsync(std::string, MailScope) override {
            return TaskFromResult(MailClaimResult{Code});
        }
        Task<int> CountUnclaimedAsync(std::string uid, DateTime now) override {
            return Inner->CountUnclaimedAsync(uid, now);
        }
    };
    Server->SeedMail(Ann, Mail("gift"));
    const auto answers = std::make_shared<Answers>();
    answers->Inner = Server;
    Ports::Provide<IMailBackend>(answers);

    struct Case {
        MailClaimResultCode Code;
        const char* Toast;  // none for a mail that has gone, which the list shows by itself
        bool ReadsAgain;
    };
    // Expired and NotFound are final: the list is read again and the key leaves the outbox.
    // Offline and Unauthenticated may still turn out well later: no new reading, and the key
    // stays.
    for (const Case& each : {Case{MailClaimResultCode::Expired, "UI/Mailbox/Expired", true},
                             Case{MailClaimResultCode::NotFound, nullptr, true},
                             Case{MailClaimResultCode::Offline, "UI/Mailbox/ClaimFailed", false},
                             Case{MailClaimResultCode::Unauthenticated, "UI/Mailbox/ClaimFailed", false}}) {
        const auto window = ShowMailbox();
        ASSERT_EQ(window->SpawnedCells().size(), 1u);
        answers->Code = each.Code;
        // Taken once the window is open, so that the reading done by the showing itself is not
        // counted.
        const int reads = answers->Reads;
        Click("Mail1/Footer/Side/ClaimButton");
        Settle();
        const std::string name = EnumName(each.Code);
        EXPECT_EQ(Shows("SystemMessageWindow"), each.Toast != nullptr) << name;
        if (each.Toast) EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize(each.Toast)) << name;
        EXPECT_EQ(answers->Reads > reads, each.ReadsAgain) << name;
        EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Connection)) << name;
        EXPECT_TRUE(Named("Mail1/Footer/Side/ClaimButton")->GetComponent<Button>()->IsInteractable()) << name;
        // A failed claim waits in the outbox for the next replay; a mail that has gone leaves it.
        EXPECT_EQ(Outbox().empty(), each.ReadsAgain) << name;
        // The Offline and Unauthenticated cases leave this key behind. It has to go before the
        // next case, and before the check at the end that the outbox is empty.
        RemoteSaveBookkeeping::RemovePendingMailClaimId("p:gift");
        Await(SystemMessageWindow::DismissAsync());
        Await(UI().Pop(false));
    }

    // Offline, the tap says so at once without asking the server or blocking the screen.
    const auto window = ShowMailbox();
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    // The backend would answer Claimed if it were asked.
    answers->Code = MailClaimResultCode::Claimed;
    const int gems = Save().Gem();
    window->ClaimAsync(window->SpawnedCells()[0]).Forget();
    // Checked before anything settles, so even a blocking window that closes again soon would be
    // caught.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Connection));
    Settle();
    EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Mailbox/ClaimFailed"));
    EXPECT_EQ(Save().Gem(), gems);
    // Unlike the Offline answer in the loop above, this claim was turned away before it began, so
    // there is no key to replay.
    EXPECT_TRUE(Outbox().empty());
}

// The server would mark a mail claimed whose items this device could not save: on a full disk no claim is sent, the
// mailbox says that the game cannot save, and the mail waits to be claimed once it can.
TEST_F(MailboxTest, AClaimThatCannotBeWrittenDownIsNotSentAndTheMailStaysClaimable) {
    Server->SeedMail(Ann, Mail("gift", 60, {{"Gem", 30}}));
    Server->SeedGlobalMail(Mail("news", 90, {{"Coin", 200}}));
    const auto window = ShowMailbox();
    ASSERT_EQ(window->SpawnedCells().size(), 2u);
    const int gems = Save().Gem();
    const int coins = Save().Coin();
    {
        // Only on a full disk does the mailbox ask for room; a folder that takes no file is told as such.
        const FileSizeLimit full(1000);
        Click("Mail1/Footer/Side/ClaimButton");
        Settle();
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Save/CannotSave"));
        EXPECT_TRUE(Named("Mail1/Footer/Side/ClaimButton")->GetComponent<Button>()->IsInteractable());
        Await(SystemMessageWindow::DismissAsync());
    }
    {
        const ReadOnlyFolder readOnly(Environment::Current().DataDir);
        Click("Mail2/Footer/Side/ClaimButton");
        Settle();
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Save/CannotWrite"));
        EXPECT_TRUE(Named("Mail2/Footer/Side/ClaimButton")->GetComponent<Button>()->IsInteractable());
        Await(SystemMessageWindow::DismissAsync());
        // The flow has one code for both kinds of failed write; telling a full disk from a folder
        // that takes no file is left to the message.
        EXPECT_EQ(Await(MailClaimFlow::ClaimAndApplyAsync("gift", MailScope::Personal)).ResultCode,
                  MailClaimResultCode::CannotSave);
    }
    EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
    // The key must be on the disk before the claim is sent. Had a claim gone out without it, a
    // crash after the answer would lose the items with nothing left to replay.
    EXPECT_EQ(Backend->ClaimCalls, 0);
    // A key that could not be written must not linger in memory either, or a replay would send a
    // claim that the player was told had failed.
    EXPECT_TRUE(Outbox().empty());
    EXPECT_EQ(Save().Gem(), gems);
    EXPECT_EQ(Save().Coin(), coins);

    // With room again, each is claimed once.
    EXPECT_EQ(Await(MailClaimFlow::ClaimAndApplyAsync("gift", MailScope::Personal)).ResultCode,
              MailClaimResultCode::Claimed);
    EXPECT_EQ(Await(MailClaimFlow::ClaimAndApplyAsync("news", MailScope::Global)).ResultCode,
              MailClaimResultCode::Claimed);
    EXPECT_EQ(Save().Gem() - gems, 30);
    EXPECT_EQ(Save().Coin() - coins, 200);
}

// Adds a coupon backend whose issued mails land in the mailbox's fake server, so a test can follow
// a code from the text field to the claimed items.
class CouponTest : public MailboxTest {
protected:
    CouponTest() {
        Coupons->CallerUidProvider = [this] { return Account.Uid; };
        // Looks up Server when a mail is issued, not when the handler is set, so it follows a
        // replaced server.
        Coupons->MailIssuedHandler = [this](const std::string& uid, const MailDto& mail) {
            ++IssuedMails;
            Server->SeedMail(uid, mail);
        };
        Ports::Provide<ICouponBackend>(Coupons);
        // Valid from yesterday for ten days, and stored in capitals without separators, the form
        // that typed codes are brought into.
        Coupons->SeedSharedCoupon("PURR2026", "purr", Clock::UtcNow().AddDays(-1), Clock::UtcNow().AddDays(9));
    }

    Handle<CouponWindow> ShowCoupon() { return Open<CouponWindow>(WindowIds::Coupon); }
    static void Type(std::string_view code) { Named("CodeInput")->GetComponent<TextField>()->SetText(code); }
    static bool CanConfirm() { return Named("RedeemButton")->GetComponent<Button>()->IsInteractable(); }
    void Submit() {
        Click("RedeemButton");
        Settle();
    }
    // Gives "(none)" when the confirm dialog is not on top, so a missing dialog fails as a
    // readable mismatch.
    static std::string DialogText() {
        return UI().GetTopWindowId() == WindowIds::Confirm ? TextOf("DescriptionText") : std::string("(none)");
    }

    std::shared_ptr<FakeCouponBackend> Coupons = std::make_shared<FakeCouponBackend>();
    int IssuedMails = 0;
};

TEST_F(CouponTest, OnlyACodeOfTheRightShapeLeavesTheDevice) {
    ShowCoupon();
    EXPECT_FALSE(CanConfirm());
    // Spaces and hyphens do not count as part of a code, so this is as good as empty and the
    // button stays off.
    Type(" - -  ");
    EXPECT_FALSE(CanConfirm());
    // Three characters, twenty-one characters, an underscore, and a letter outside A to Z.
    for (const char* malformed : {"PUR", "PURR2026PURR2026PURR2", "PURR_2026", "PÜRR2026"}) {
        Type(malformed);
        // The button needs only some text. The shape is checked on the tap, which is what lets the
        // window explain the error.
        ASSERT_TRUE(CanConfirm()) << malformed;
        Submit();
        EXPECT_EQ(TextOf("ErrorText"), Localize("UI/Coupon/ErrorFormat")) << malformed;
        EXPECT_TRUE(Named("ErrorText")->IsActive());
        // A malformed code is reported within the window, with no dialog over it.
        EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Coupon);
    }
    // Typing again hides the error.
    Type("purr");
    EXPECT_FALSE(Named("ErrorText")->IsActive());
    EXPECT_EQ(IssuedMails, 0);
}

TEST_F(CouponTest, ARedeemedCouponSendsItsMailLightsTheBadgeAndClosesOnConfirm) {
    Server->SeedMail(Ann, Mail("old"));
    ShowMailbox();
    Await(UI().Pop(false));
    // There has to be a loaded list first, or the check below that the coupon dropped it would
    // prove nothing.
    ASSERT_TRUE(GameLogic::Mail().HasServerState());

    ShowCoupon();
    // Matches PURR2026 once the spaces and the hyphen are gone and the letters are capitals.
    Type(" purr-2026 ");
    Submit();
    EXPECT_EQ(DialogText(), Localize("UI/Coupon/Success"));
    EXPECT_EQ(IssuedMails, 1);
    // The mailbox's list is dropped, so that its next showing loads it again; the count alone lights the badge.
    EXPECT_FALSE(GameLogic::Mail().HasServerState());
    EXPECT_TRUE(GameLogic::Mail().HasUnclaimedMail(Clock::UtcNow()));
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Connection));
    Click("ConfirmButton");
    // Confirming a success closes the coupon window too; after an error it stays open, as checked
    // further down.
    EXPECT_FALSE(UI().IsWindowInStack(WindowIds::Coupon));

    // Once more: the dialog says so, the window stays with the code in it, and the count is read again.
    ShowCoupon();
    Type("PURR2026");
    // Puts the badge out by hand, so that it can be lit below only by a count read again after the
    // refused code.
    GameLogic::Mail().SetUnclaimedCount(0);
    Submit();
    EXPECT_EQ(DialogText(), Localize("UI/Coupon/ErrorAlreadyRedeemed"));
    EXPECT_TRUE(GameLogic::Mail().HasUnclaimedMail(Clock::UtcNow()));
    Click("ConfirmButton");
    EXPECT_EQ(UI().GetTopWindowId(), WindowIds::Coupon);
    EXPECT_EQ(Named("CodeInput")->GetComponent<TextField>()->Text(), "PURR2026");
    // Still the mail of the first redemption: the refused one issued none.
    EXPECT_EQ(IssuedMails, 1);
}

// A coupon's redemption grants its items by a mail: on a full disk the server takes the code, and the mail waits
// unclaimed until the game can save.
TEST_F(CouponTest, ACouponRedeemedOnAFullDiskKeepsItsMailClaimable) {
    const int gems = Save().Gem();
    {
        const FileSizeLimit full(1000);
        ShowCoupon();
        Type("PURR2026");
        Submit();
        // Redeeming succeeds under the limit, since the items wait in a mail on the server and
        // nothing has to be saved yet.
        EXPECT_EQ(DialogText(), Localize("UI/Coupon/Success"));
        Click("ConfirmButton");
        ASSERT_EQ(IssuedMails, 1);
        ShowMailbox();
        Click("Mail1/Footer/Side/ClaimButton");
        Settle();
        EXPECT_EQ(TextOf("SystemMessageWindow/MessageText"), Localize("UI/Save/CannotSave"));
        Await(SystemMessageWindow::DismissAsync());
    }
    EXPECT_TRUE(TestLog::TakeError("Nothing was saved"));
    EXPECT_EQ(Save().Gem(), gems);
    EXPECT_EQ(Backend->ClaimCalls, 0);

    // The limit ended with the block. The same row is tapped in the window that stayed open,
    // without a new showing.
    Click("Mail1/Footer/Side/ClaimButton");
    Settle();
    // The reward is set by the coupon backend and not by this test, so only a rise is checked.
    EXPECT_GT(Save().Gem(), gems);
    EXPECT_TRUE(Outbox().empty());
}

TEST_F(CouponTest, SignedOutOrOfflineTheDialogSaysSoWithoutAsking) {
    ShowCoupon();
    Type("PURR2026");
    // Signs out with the window open and the code typed, so the check must happen on the tap and
    // not only when the window opens.
    Account.Become("");
    Submit();
    EXPECT_EQ(DialogText(), Localize("UI/Coupon/ErrorSignInRequired"));
    Click("ConfirmButton");

    // The window and its text outlast the error dialog, so the second attempt needs no typing.
    Account.Become(Ann);
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    Submit();
    EXPECT_EQ(DialogText(), Localize("UI/Coupon/ErrorOffline"));
    // No mail was issued in either attempt, so the code can still be redeemed later.
    EXPECT_EQ(IssuedMails, 0);
}

}  // namespace
}  // namespace qm
