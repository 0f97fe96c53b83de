// One set of cases for the in-memory backends and for the real ones on the local cloud.

#include <fmt/format.h>

#include "backend/documents/social/FirestoreMailBackend.h"
#include "backend/fake/FakeCouponBackend.h"
#include "backend/fake/FakeFriendBackend.h"
#include "backend/fake/FakeInviteBackend.h"
#include "backend/fake/FakeMailBackend.h"
#include "backend/fake/FakePushTokenBackend.h"
#include "backend/services/BackendProviders.h"
#include "core/text/Strings.h"
#include "platform/localcloud/server/ServerRecords.h"
#include "support/CloudTest.h"

namespace qm {
namespace {

using Action = FriendActionResult;
using Coupon = CouponRedeemResultCode;
using Claim = MailClaimResultCode;

const std::vector<MailAttachmentDto> Gems = {{"Gem", 100, -1}};

/// Whatever a case prepares goes to both worlds; the parameter decides which of them the providers hand out.
class BackendContractTest : public CloudTest, public testing::WithParamInterface<bool> {
protected:
    // The in-memory backends keep their data apart, so the coupon backend is linked to the mail
    // one here; otherwise a redeemed coupon would leave no mail to fetch. The members, and with
    // them the players ann and bob, exist before this body runs.
    BackendContractTest() {
        _coupons->MailIssuedHandler = [this](const std::string& uid, const MailDto& mail) {
            _mail->SeedMail(uid, mail);
        };
        Install<IFriendBackend>(_friends);
        Install<IInviteBackend>(_invites);
        Install<IMailBackend>(_mail);
        Install<ICouponBackend>(_coupons);
        Install<IPushTokenBackend>(_push);
    }

    static bool IsInMemory() { return GetParam(); }
    static IFriendBackend& Friends() { return FriendBackendProvider::Instance(); }
    static IInviteBackend& Invites() { return InviteBackendProvider::Instance(); }
    static IMailBackend& Mail() { return MailBackendProvider::Instance(); }

    // Publishes one player to both worlds and returns the uid. The clock moves a second first, so
    // later players are newer, which the nickname search sorts by. The server record keeps a
    // lower-case copy of the nickname, so that Tom, TOM and tom can be found by one key.
    std::string AddPlayer(const std::string& name, const std::string& nickname = "Cat",
                          const std::string& tag = "0001") {
        const std::string uid = UidOf(name);
        Clock::Advance(TimeSpan::FromSeconds(1));
        _friends->RegisterProfile(
            uid,
            {.Nickname = nickname, .NicknameTag = tag, .Score = 40, .Level = 7, .LastActiveAtUtc = Clock::UtcNow()});
        _invites->RegisterProfile(uid, {.Nickname = nickname, .Level = 7});
        Server().Set(CloudPaths::Profile(uid), Json::Object({{"nickname", nickname},
                                                             {"nicknameTag", tag},
                                                             {"_nicknameKey", ToLower(nickname)},
                                                             {"fixedScore", 40},
                                                             {"level", 7},
                                                             {"updatedAt", Timestamp::ServerTime()}}));
        return uid;
    }
    // Each edge gets its own second, as the lists are ordered by age and a full one drops its
    // oldest. The same direction, state and time go to both worlds.
    void AddEdge(const std::string& from, const std::string& to, bool isAccepted) {
        Clock::Advance(TimeSpan::FromSeconds(1));
        _friends->SeedEdge(from, to, isAccepted, Clock::UtcNow());
        auto store = Server();
        ServerRecords::StoreEdge(store, {from, to, isAccepted, Clock::UtcNow()});
    }
    void FillFriends(const std::string& uid) {
        for (int i = 0; i < 50; ++i) AddEdge(uid, fmt::format("friend{}", i), true);
    }
    /// For everybody when the uid is empty.
    void AddMail(const std::string& uid, const std::string& id, DateTime expiry) {
        // The mail is composed once in the server's form and converted with the real backend's own
        // mapping, so both worlds hold the same mail. An empty uid selects the mail for everybody
        // on both sides.
        const Json mail = ServerRules::ComposeMail(Json::Object({{"en", "Hi"}}), Json::Object(), Rewards(), expiry, {});
        Server().Set((uid.empty() ? CloudPaths::GlobalMail() : CloudPaths::Mail(uid)) / id, mail);
        const MailDto dto = FirestoreMailBackend::ToMailDto(id, mail);
        uid.empty() ? _mail->SeedGlobalMail(dto) : _mail->SeedMail(uid, dto);
    }
    // Stores a campaign and one code that leads to it. Calls with the same id and different codes
    // give one campaign several codes, as SHARED1 and SHARED2 do. Without rewards the campaign is
    // still stored, and redeeming it answers Malformed.
    void AddCoupon(const std::string& code, const std::string& id, ServerRules::CouponCampaign terms,
                   bool hasRewards = true) {
        _coupons->SeedCoupon(code, id, terms.Kind, terms.StartAtUtc, terms.EndAtUtc, terms.PerUserLimit,
                             hasRewards ? Gems : std::vector<MailAttachmentDto>());
        if (terms.IsDisabled) _coupons->DisableCampaign(id);
        if (hasRewards) terms.Rewards = Rewards();
        auto store = Server();
        ServerRecords::StoreCampaign(store, id, terms);
        ServerRecords::StoreCode(store, code, {id});
    }
    // Makes later calls fail, by a flag in the in-memory backends and by an unreachable link for
    // the real ones. Sign in and seed before it, since nothing here turns it off.
    void BreakEverything() {
        for (FakeBackend* fake :
             std::initializer_list<FakeBackend*>{&*_friends, &*_invites, &*_mail, &*_coupons, &*_push})
            fake->ForceFailure = true;
        CloudLink::Current().Intercept = [](const CloudCall&) { return CloudFault::Unreachable; };
    }

    Action Send(const std::string& uid) { return Await(Friends().SendFriendRequestAsync(uid)).Result; }
    Action Accept(const std::string& uid) { return Await(Friends().AcceptFriendRequestAsync(uid)).Result; }
    Action Reject(const std::string& uid) { return Await(Friends().RejectOrCancelFriendRequestAsync(uid)).Result; }
    Action Remove(const std::string& uid) { return Await(Friends().RemoveFriendAsync(uid)).Result; }
    std::vector<FriendEdgeDto> Edges(const std::string& uid) { return Await(Friends().ReadMyEdgesAsync(uid)).value(); }
    InviteReferralResultDto Refer(const std::string& uid) { return Await(Invites().CreateReferralAsync(uid)); }
    MailClaimResult ClaimMail(const std::string& id, MailScope scope = MailScope::Personal) {
        return Await(Mail().ClaimMailAsync(id, scope));
    }
    CouponRedeemResult Redeem(const std::string& code) {
        return Await(CouponBackendProvider::Instance().RedeemAsync(code));
    }
    bool Register(const std::string& uid, const std::string& token) {
        Clock::Advance(TimeSpan::FromSeconds(1));
        return Await(PushTokenBackendProvider::Instance().RegisterTokenAsync(uid, token, "android", Clock::UtcNow()));
    }

    std::shared_ptr<FakeFriendBackend> _friends = std::make_shared<FakeFriendBackend>();
    std::shared_ptr<FakeInviteBackend> _invites = std::make_shared<FakeInviteBackend>();
    std::shared_ptr<FakeMailBackend> _mail = std::make_shared<FakeMailBackend>();
    std::shared_ptr<FakeCouponBackend> _coupons = std::make_shared<FakeCouponBackend>();
    std::shared_ptr<FakePushTokenBackend> _push = std::make_shared<FakePushTokenBackend>();
    // Declared after the backends because AddPlayer already uses _friends and _invites, and
    // members are built in order of declaration.
    const std::string _ann = AddPlayer("ann", "Ann"), _bob = AddPlayer("bob", "Bob");

private:
    static Json Rewards() { return Json::Array({Json::Object({{"type", "Gem"}, {"amount", 100}})}); }

    template <class Backend>
    void Install(std::shared_ptr<Backend> fake) {
        // In the in-memory world the port is filled before the provider is first asked; otherwise
        // the provider supplies the real backend. The identity is a function, so it follows a
        // SignIn made later in the case; signed out, it gives the uid of a default AuthUser.
        if (IsInMemory()) Ports::Provide(fake);
        BackendProvider<Backend>::ConfigureIdentity([] { return Auth().CurrentUser().value_or(AuthUser()).Uid; });
        EXPECT_TRUE(Await(BackendProvider<Backend>::Instance().InitializeAsync()));
    }
};

INSTANTIATE_TEST_SUITE_P(Both, BackendContractTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "InMemory" : "LocalCloud"; });

TEST_P(BackendContractTest, AFriendshipFromRequestToRemoval) {
    SignIn("ann");
    EXPECT_EQ(Send(_ann), Action::SelfRequest);
    for (const char* nobody : {"", "stranger", "../users"}) EXPECT_EQ(Send(nobody), Action::TargetNotFound);
    EXPECT_EQ(Send(_bob), Action::Ok);
    const DateTime asked = Edges(_ann).at(0).CreatedAtUtc;
    // Time has to move for the repeated request to get a later date: it is answered as a duplicate
    // but renews the waiting edge.
    Tick();
    EXPECT_EQ(Send(_bob), Action::AlreadyRequested);
    EXPECT_GT(Edges(_ann).at(0).CreatedAtUtc, asked);
    // The one who asked can neither accept the request in the other's place nor remove a
    // friendship that does not exist yet.
    EXPECT_EQ(Accept(_bob), Action::EdgeNotFound);
    EXPECT_EQ(Remove(_bob), Action::EdgeNotFound);

    SignIn("bob");
    EXPECT_EQ(Await(Friends().CountReceivedRequestsAsync(_bob)), 1);
    EXPECT_EQ(Reject(_ann), Action::Ok);
    EXPECT_EQ(Send(_ann), Action::Ok);

    SignIn("ann");
    EXPECT_EQ(Accept(_bob), Action::Ok);
    EXPECT_EQ(Send(_bob), Action::AlreadyFriends);
    EXPECT_EQ(Reject(_bob), Action::EdgeNotFound);
    EXPECT_EQ(Remove(_bob), Action::Ok);
    EXPECT_TRUE(Edges(_ann).empty());
}

TEST_P(BackendContractTest, EdgesComeReceivedThenSentThenMutual) {
    AddEdge("old-friend", _ann, true);
    AddEdge(_ann, "zed", false);
    AddEdge(_ann, "abe", false);
    AddEdge("fan", _ann, false);
    AddEdge(_bob, "zed", false);
    SignIn("ann");
    std::vector<std::string> seen;
    for (const auto& edge : Edges(_ann)) seen.push_back(fmt::format("{} {}", edge.State, edge.OtherUid));
    // Groups come before age: old-friend was added first and still stands last. Within a group the
    // older comes first, zed before abe, which also rules out order by name. The edge between bob
    // and zed does not concern ann.
    EXPECT_EQ(Join(seen, ", "), "Received fan, Requested zed, Requested abe, Mutual old-friend");
}

TEST_P(BackendContractTest, FullFriendListsRefuseAllButCrossingRequests) {
    FillFriends(_ann);
    SignIn("ann");
    // Which error comes depends on who acts: ann, whose list is full, gets MyFriendsFull, while
    // bob accepting ann's request gets TargetFriendsFull. Sending toward a request that already
    // waits counts as a crossing and is accepted in spite of the 50 friends.
    EXPECT_EQ(Send(_bob), Action::MyFriendsFull);
    AddEdge(_bob, _ann, false);
    EXPECT_EQ(Accept(_bob), Action::MyFriendsFull);
    AddEdge(_ann, _bob, false);
    SignIn("bob");
    EXPECT_EQ(Accept(_ann), Action::TargetFriendsFull);
    EXPECT_EQ(Send(_ann), Action::AcceptedImmediately);
}

TEST_P(BackendContractTest, PendingRequestsAreLimitedAtBothEnds) {
    // The oldest is fan99 and the newest fan70. Thirty received requests are the limit, so ann's
    // pushes out fan99 and leaves 30, from fan98 to ann. The sending end refuses instead: nine and
    // the one to bob make ten, and the eleventh gives MySentFull.
    for (int i = 0; i < 30; ++i) AddEdge(fmt::format("fan{}", 99 - i), _bob, false);
    for (int i = 0; i < 9; ++i) AddEdge(_ann, fmt::format("idol{}", i), false);
    SignIn("ann");
    EXPECT_EQ(Send(_bob), Action::Ok);
    EXPECT_EQ(Send(AddPlayer("cy")), Action::MySentFull);
    SignIn("bob");
    const auto edges = Edges(_bob);
    ASSERT_EQ(edges.size(), 30u);
    EXPECT_EQ(edges.front().OtherUid, "fan98");
    EXPECT_EQ(edges.back().OtherUid, _ann);
}

TEST_P(BackendContractTest, ProfilesAreShownAndSearched) {
    _friends->RegisterSeasonEntry(_bob, "week", 90);
    Server().Set(CloudPaths::RankEntries(_bob) / "week", Json::Object({{"nickname", "Bob"}, {"score", 90}}));
    const auto entry = Await(Friends().ReadFriendDisplayAsync(_bob, "week")).value();
    EXPECT_EQ(std::tuple(entry.Uid, entry.Score, entry.HasSeasonEntry, entry.Level), std::tuple(_bob, 90, true, 7));
    const auto summary = Await(Friends().ReadFriendDisplayAsync(_bob, "other")).value();
    EXPECT_EQ(std::tuple(summary.Nickname, summary.Score, summary.HasSeasonEntry), std::tuple("Bob", 40, false));
    EXPECT_EQ(entry.LastActiveAtUtc, summary.LastActiveAtUtc);
    // This read gives no value for a stranger, just as when it fails; the lookup tells the two
    // apart.
    EXPECT_FALSE(Await(Friends().ReadFriendDisplayAsync("stranger", "week")));
    const FriendLookupDto bob = Await(Friends().LookUpPlayerAsync(_bob, "week"));
    EXPECT_TRUE(bob.IsSuccess && bob.Record && bob.Record->Score == 90);
    const FriendLookupDto stranger = Await(Friends().LookUpPlayerAsync("stranger", "week"));
    EXPECT_TRUE(stranger.IsSuccess && !stranger.Record) << "a read that found nobody";

    const std::string first = AddPlayer("a", "Tom", "1"), second = AddPlayer("b", "TOM", "2"),
                      third = AddPlayer("c", "tom", "3");
    const auto search = [&](const char* tag, int max) {
        const auto found = Await(Friends().SearchProfilesByNicknameAsync("tom", tag, max)).value();
        std::vector<std::string> uids;
        for (const auto& candidate : found.Candidates) uids.push_back(candidate.Uid);
        return std::pair(uids, found.HasMoreThanMax);
    };
    // Newest first: third, second, first. With a limit of 2 the flag tells that more matched; with
    // 3 nothing is left over. A tag narrows the three to one, and a limit of 0 gives no answer at
    // all.
    EXPECT_EQ(search("", 2), std::pair(std::vector{third, second}, true));
    EXPECT_EQ(search("", 3), std::pair(std::vector{third, second, first}, false));
    EXPECT_EQ(search("1", 2), std::pair(std::vector{first}, false));
    EXPECT_FALSE(Await(Friends().SearchProfilesByNicknameAsync("tom", "", 0)));
}

TEST_P(BackendContractTest, AReferrerIsNamedOnce) {
    SignIn("ann");
    EXPECT_EQ(Await(Invites().ReadInviteStateAsync(_ann)), InviteStateDto());
    EXPECT_EQ(Refer(_ann).Result, InviteReferralResult::SelfReferral);
    EXPECT_EQ(Refer(UidOf("unpublished")).Result, InviteReferralResult::TargetNotFound);
    // The profile exists in both worlds, so only the 19 letters of the uid can be the reason for
    // the refusal.
    const std::string tooShort(19, 'a');
    _invites->RegisterProfile(tooShort);
    Server().Set(CloudPaths::Profile(tooShort), Json::Object());
    EXPECT_EQ(Refer(tooShort).Result, InviteReferralResult::TargetNotFound);

    EXPECT_EQ(Refer(_bob).ReferrerProfile.value().Nickname, "Bob");
    // The first referral stands and a repeat adds nothing. The state pairs the uid of the referrer
    // with the number of players brought in: bob and 0 for ann, nobody and 1 for bob.
    EXPECT_EQ(Refer(_bob).Result, InviteReferralResult::AlreadyReferred);
    EXPECT_EQ(Await(Invites().ReadInviteStateAsync(_ann)), (InviteStateDto{_bob, 0}));
    SignIn("bob");
    EXPECT_EQ(Await(Invites().ReadInviteStateAsync(_bob)), (InviteStateDto{"", 1}));
}

TEST_P(BackendContractTest, MailIsClaimedOnceByEachPlayerUntilItExpires) {
    const DateTime now = Clock::UtcNow(), later = now.AddDays(1);
    AddMail(_ann, "gift", later);
    AddMail(_ann, "stale", now);
    AddMail(_bob, "private", later);
    AddMail("", "news", later);
    SignIn("ann");
    // Only gift counts: stale ends exactly now, which is already too late, private is bob's, and
    // news is not personal. For the same reason news is not found below until it is claimed with
    // the global scope.
    EXPECT_EQ(Await(Mail().CountUnclaimedAsync(_ann, now)), 1);
    for (const char* id : {"", "private", "news", "a/b"}) EXPECT_EQ(ClaimMail(id).ResultCode, Claim::NotFound);
    const auto stale = ClaimMail("stale");
    EXPECT_EQ(stale.ResultCode, Claim::Expired);
    EXPECT_TRUE(stale.Attachments.empty());

    // The inner list is built anew in each pass, so both mails are claimed in the first and asked
    // for again in the second. The repeat still brings the attachments, so the result code alone
    // tells whether they are new.
    for (const Claim expected : {Claim::Claimed, Claim::AlreadyClaimed}) {
        for (const auto& claim : {ClaimMail("gift"), ClaimMail("news", MailScope::Global)}) {
            EXPECT_EQ(claim.ResultCode, expected);
            EXPECT_EQ(claim.Attachments, Gems);
        }
    }
    EXPECT_EQ(Await(Mail().CountUnclaimedAsync(_ann, now)), 0);
    EXPECT_EQ(Await(Mail().FetchMailsAsync(_ann)).Mails.at(0).Status, "claimed");
    EXPECT_EQ(Await(Mail().FetchGlobalMailsAsync(_ann)).Mails.at(0).Status, "claimed");
    // Claims on a mail for everybody are kept for each player, so ann's leaves it open for bob.
    SignIn("bob");
    const MailDto news = Await(Mail().FetchGlobalMailsAsync(_bob)).Mails.at(0);
    EXPECT_EQ(std::pair(news.Status, news.Scope), std::pair(std::string("unclaimed"), MailScope::Global));
}

TEST_P(BackendContractTest, ACouponBringsOneMail) {
    AddCoupon("ONLYONE", "solo", {.Kind = "unique"});
    AddCoupon("SHARED1", "all", {.Kind = "shared"});
    AddCoupon("SHARED2", "all", {.Kind = "shared"});
    SignIn("ann");
    // Redeeming again names the same mail instead of issuing a second one, which the count of
    // mails confirms.
    for (const Coupon expected : {Coupon::Redeemed, Coupon::AlreadyRedeemed}) {
        const auto [code, mailId, campaignId] = Redeem("ONLYONE");
        EXPECT_EQ(std::tuple(code, mailId, campaignId), std::tuple(expected, "coupon-mail-0001", "solo"));
    }
    const auto mails = Await(Mail().FetchMailsAsync(_ann)).Mails;
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].ExpiresAtEpochSeconds - mails[0].CreatedAtEpochSeconds, 30 * 86400);
    EXPECT_EQ(ClaimMail(mails[0].Id).Attachments, Gems);
    EXPECT_EQ(Redeem("SHARED1").ResultCode, Coupon::Redeemed);
    // Both codes lead to the campaign all, and the limit counts by player and campaign, so the
    // second code is refused to ann while bob may still use the first.
    EXPECT_EQ(Redeem("SHARED2").ResultCode, Coupon::LimitReached);

    SignIn("bob");
    EXPECT_EQ(Redeem("ONLYONE").ResultCode, Coupon::AlreadyUsed);
    EXPECT_EQ(Redeem("SHARED1").ResultCode, Coupon::Redeemed);
}

TEST_P(BackendContractTest, CouponsOutsideTheirTermsAreRefused) {
    SignIn("ann");
    // An end at the present moment is over already. The start lies one second ahead and stays
    // there, because AddCoupon does not move the clock as AddPlayer and AddEdge do. A disabled
    // campaign answers like an unknown code.
    AddCoupon("OVER", "over", {.EndAtUtc = Clock::UtcNow()});
    AddCoupon("SOON", "soon", {.StartAtUtc = Clock::UtcNow().AddSeconds(1)});
    AddCoupon("SHUT", "shut", {.IsDisabled = true});
    AddCoupon("BARE", "bare", {}, false);
    const std::pair<const char*, Coupon> cases[] = {{"OVER", Coupon::Expired},  {"SOON", Coupon::NotStarted},
                                                    {"SHUT", Coupon::NotFound}, {"BARE", Coupon::Malformed},
                                                    {"NONE", Coupon::NotFound}, {"", Coupon::NotFound}};
    for (const auto& [code, expected] : cases) EXPECT_EQ(Redeem(code).ResultCode, expected) << code;
    EXPECT_TRUE(Await(Mail().FetchMailsAsync(_ann)).Mails.empty());
    EXPECT_THROW(_coupons->SeedSharedCoupon("ov-er", "again", {}, {}), ArgumentError);
    EXPECT_THROW(_coupons->SeedSharedCoupon("ABC", "short", {}, {}), ArgumentError);
}

TEST_P(BackendContractTest, TheFiveNewestPushTokensAreKept) {
    SignIn("ann");
    EXPECT_FALSE(Register(_bob, "a"));
    EXPECT_FALSE(Register(_ann, ""));
    for (const char* token : {"a", "b", "c", "d", "e", "c", "f"}) EXPECT_TRUE(Register(_ann, token));
    std::string kept;
    // Only one of the two stores is filled, depending on the parameter, so joining them gives one
    // list. The second c renews that token instead of adding another; of the six different ones a
    // is the oldest and drops out.
    for (const auto& entry : _push->GetTokens(_ann)) kept += entry.Token;
    const Json stored = Server().FieldsOf(CloudPaths::PushState(_ann));
    for (const Json& entry : stored["tokens"].Items()) kept += entry["token"].AsString();
    EXPECT_EQ(kept, "fcedb");
}

TEST_P(BackendContractTest, ActionsNeedAPlayer) {
    // No one has signed in. Neither gift nor CODE was seeded, so the missing player must be
    // noticed before the missing mail or code.
    EXPECT_EQ(Send(_bob), Action::Unauthenticated);
    EXPECT_EQ(Refer(_bob).Result, InviteReferralResult::Unauthenticated);
    EXPECT_EQ(ClaimMail("gift").ResultCode, Claim::Unauthenticated);
    EXPECT_EQ(Redeem("CODE").ResultCode, Coupon::Unauthenticated);
}

TEST_P(BackendContractTest, FailuresAreAnswersNotErrors) {
    SignIn("ann");
    BreakEverything();
    EXPECT_EQ(Send(_bob), Action::Failed);
    EXPECT_FALSE(Await(Friends().ReadMyEdgesAsync(_ann)));
    // A count of -1 keeps a failed read apart from 0, which means that nothing waits.
    EXPECT_EQ(Await(Friends().CountReceivedRequestsAsync(_ann)), -1);
    EXPECT_FALSE(Await(Friends().ReadFriendDisplayAsync(_bob, "")));
    EXPECT_FALSE(Await(Friends().LookUpPlayerAsync(_bob, "")).IsSuccess) << "a read that failed";
    EXPECT_FALSE(Await(Friends().SearchProfilesByNicknameAsync("bob", "", 5)));
    EXPECT_EQ(Refer(_bob).Result, InviteReferralResult::Failed);
    EXPECT_FALSE(Await(Invites().ReadInviteStateAsync(_ann)));
    EXPECT_FALSE(Await(Mail().FetchMailsAsync(_ann)).IsSuccess);
    EXPECT_FALSE(Await(Mail().FetchGlobalMailsAsync(_ann)).IsSuccess);
    EXPECT_EQ(Await(Mail().CountUnclaimedAsync(_ann, Clock::UtcNow())), -1);
    EXPECT_EQ(ClaimMail("gift").ResultCode, Claim::Error);
    // The real backend can tell that the cloud is out of reach; the in-memory one knows only a
    // general failure.
    EXPECT_EQ(Redeem("CODE").ResultCode, IsInMemory() ? Coupon::Error : Coupon::Offline);
    EXPECT_FALSE(Register(_ann, "token"));
}

}  // namespace
}  // namespace qm
