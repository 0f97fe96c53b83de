/*
 * Covers the rules for friends, invitations, links and mail, most of them as tables of input and
 * expected result. Search text and links are parsed without any save, while the fixture tests push
 * server state into the logic classes, apply local changes on top and read back order, counts and
 * rewards. Times are measured from one fixed moment, so ages and expiries come out exact.
 */
#include <gmock/gmock.h>

#include "core/Encoding.h"
#include "logic/social/Deeplink.h"
#include "logic/social/FriendLogic.h"
#include "logic/social/FriendSearchQueryLogic.h"
#include "logic/social/InviteLogic.h"
#include "logic/social/MailLogic.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

using enum FriendRelationState;

// Twenty characters long; each digit is the last digit of its own position counted from zero.
// Dropping the first character makes it too short for a uid.
const std::string Ann = "ann_4567890123456-89";
const std::string Bob = "bob_4567890123456-89";

TEST(FriendSearch, TellsUidsFromNicknamesAndTags) {
    const auto named = FriendSearchQuery::ForNickname;
    // Names lose their spaces and capitals, and tags are put in capitals with look-alikes read as
    // digits: iLoO becomes 1100. Three characters after the # are no tag, so they stay in the
    // name. A uid is found inside a sentence and may be repeated, but two different ones are
    // ambiguous and give nothing.
    const std::pair<std::string, std::optional<FriendSearchQuery>> cases[] = {
        {" Cosy Paws  # a7km ", named("cosypaws", "A7KM")},
        {"Jo#iLoO", named("jo", "1100")},
        {"Jo#123", named("jo#123", "")},
        {"\u1100\u1161\u1102\u1161", named("가나", "")},
        {"My code: " + Ann + " thanks", FriendSearchQuery::ForUid(Ann)},
        {Ann + "：" + Ann, FriendSearchQuery::ForUid(Ann)},
        {Ann + " " + Bob, std::nullopt},
        {Ann.substr(1), std::nullopt},
        {Ann + ".", std::nullopt},
        {std::string(129, 'a'), std::nullopt},
        {"J#1234", std::nullopt},
        {" ", std::nullopt},
    };
    for (const auto& [input, query] : cases) EXPECT_EQ(FriendSearchQueryLogic::TryParse(input), query) << input;
}

TEST(Deeplinks, AnInvitationPrefillsAnybodyButThePlayer) {
    const std::string link = "quiltmoor://invite?ref=" + Ann;
    const std::string web = "https://links.example/go?";
    // Case does not matter in the scheme, route or key, and the first ref wins. A wrapped link is
    // opened one level deep, so the doubly wrapped one gives nothing; if deep_link leads
    // elsewhere, adj_deep_link is tried. Bob is the player, so his own uid is refused even behind
    // a prefix.
    const std::pair<std::string, std::string> cases[] = {
        {link + "#fragment", Ann},
        {"HTTPS://any.example/Invite/x?&REF=" + Ann + "&ref=" + Bob, Ann},
        {"quiltmoor:invite?ref=code%3A" + Ann, Ann},
        {web + "deep_link=" + PercentEncode(link), Ann},
        {web + "deep_link=quiltmoor:shop&adj_deep_link=" + PercentEncode(link), Ann},
        {web + "deep_link=" + PercentEncode(web + "deep_link=" + PercentEncode(link)), ""},
        {"https://invite?ref=" + Ann, ""},
        {"quiltmoor://invite?ref=short", ""},
        {"quiltmoor://invite?ref=" + Bob, ""},
        {"quiltmoor://invite?ref=x:" + Bob, ""},
    };
    for (const auto& [url, referrer] : cases) {
        // Calling value() requires that each of these links parses, so an empty referrer comes
        // from routing and not from a parse failure.
        const auto decision = DeeplinkRouteResolver::Resolve(DeeplinkParser::TryParse(url).value(), true, false, Bob);
        EXPECT_EQ(decision.ReferrerUid, referrer) << url;
        EXPECT_EQ(decision.Handling == DeeplinkHandling::Ignore, referrer.empty()) << url;
    }
    // The same good link gives the default decision when the first flag is false, and also when
    // the second is true.
    EXPECT_EQ(DeeplinkRouteResolver::Resolve(*DeeplinkParser::TryParse(link), false, false, Bob), DeeplinkDecision());
    EXPECT_EQ(DeeplinkRouteResolver::Resolve(*DeeplinkParser::TryParse(link), true, true, Bob), DeeplinkDecision());
    // A scheme must be present, begin with a letter and contain no space.
    for (const char* url : {"", "invite", ":invite", "1a://invite", "a b://invite"})
        EXPECT_FALSE(DeeplinkParser::TryParse(url)) << url;
}

class SocialRulesTest : public RulesTest {
protected:
    // The coin rewards of 1, 10 and 100 use separate decimal places, so their sum shows which
    // missions paid and how often. Invitation goals rise from 1 to 3 so that they can be reached
    // in stages.
    SocialRulesTest()
        : RulesTest({{"data_feature_unlock", "UnlockFeature,ConditionType,ConditionValue\nInvite,LevelReached,5"},
                     {"data_invite_mission",
                      "Index,MissionType,TargetValue,RewardType,RewardIndex,RewardAmount\n"
                      "0,EnterReferral,1,GameItem,1,20\n1,Share,1,GameItem,0,1\n2,InviteCount,1,GameItem,0,10\n"
                      "3,InviteCount,2,TileObject,1043,1\n4,InviteCount,3,GameItem,0,100"}}) {}

    // Initialised after the base class, so it reads the clock as the base constructor left it.
    const DateTime Now = Clock::UtcNow();
};

TEST_F(SocialRulesTest, FriendRowsAreRequestsByAgeAndThenFriendsByScore) {
    FriendLogic& friends = GameLogic::Friend();
    const auto order = [&] {
        std::string uids;
        for (const auto& row : friends.GetOrderedRows("week")) uids += row.OtherUid;
        return uids;
    };
    friends.SetServerState({{"b", Mutual, Now},
                            {"a", Mutual, Now},
                            {"c", Mutual, Now},
                            {"d", Requested, Now.AddDays(-9)},
                            {"e", Received, Now},
                            {"f", Received, Now.AddDays(-1)}});
    friends.SetDisplaySnapshot("c", "week", {.Score = 5});
    friends.SetDisplaySnapshot("b", "last week", {.Score = 9});
    // Received requests come first, oldest leading (f, e), then sent ones (d), then friends. c
    // leads those with 5 points; b's 9 belong to another week, so a and b tie at nothing and go by
    // uid.
    EXPECT_EQ(order(), "fedcab");

    friends.ApplyLocalEdgeChange("f", Requested, Now.AddDays(-20));
    friends.ApplyLocalEdgeChange("e", std::nullopt, Now);
    friends.ApplyLocalEdgeChange("g", Requested, Now);
    // f turns into a sent request but keeps its one-day age: with the 20 days passed in it would
    // stand before d, which is nine days old. e is gone.
    EXPECT_EQ(order(), "dfgcab");
    EXPECT_FALSE(friends.HasReceivedRequest());

    // d, f and g are already sent, so seven more make ten, and the tenth uses up the allowance.
    for (int sent = 3; sent < 10; ++sent) {
        EXPECT_TRUE(friends.CanSendMore());
        friends.ApplyLocalEdgeChange(std::to_string(sent), Requested, Now);
    }
    EXPECT_FALSE(friends.CanSendMore());
}

TEST_F(SocialRulesTest, InvitationRewardsAreEachClaimedOnce) {
    using enum InviteParticipationState;
    InviteLogic& invite = GameLogic::Invite();
    EXPECT_EQ(invite.GetState(Save(), true), Locked);
    Save().SetLevel(5);
    EXPECT_EQ(invite.GetState(Save(), false), SignInRequired);
    EXPECT_EQ(invite.GetState(Save(), true), AwaitingReferral);
    EXPECT_FALSE(invite.TryClaimRefereeReward(Save()));

    const int coins = Save().Coin();
    invite.SetServerState({Ann, 2});
    EXPECT_EQ(invite.GetState(Save(), true), InProgress);
    EXPECT_EQ(invite.TryClaimRefereeReward(Save()), GameItem(GameItemType::Gem, 20));
    EXPECT_FALSE(invite.TryClaimRefereeReward(Save()));
    for (int mission = 0; mission <= 5; ++mission) {
        // Two invited friends satisfy missions 2 and 3. Mission 0 was paid as the referee reward,
        // 1 needs a share, 4 needs a third friend, and 5 does not exist.
        EXPECT_EQ(invite.TryClaimMission(Save(), mission).has_value(), mission == 2 || mission == 3) << mission;
    }
    // Mission 3 was the last to pay, so its tile object is at the back of the queue.
    EXPECT_EQ(Save().PendingRewards().back()->PaletteId, InviteLogic::MissionRewardPaletteId);
    EXPECT_FALSE(invite.ShouldShowRedDot(Save()));

    invite.MarkShared(Save());
    invite.SetServerState({Ann, 5});
    for (int mission = 0; mission <= 5; ++mission) invite.TryClaimMission(Save(), mission);
    // Mission 2 gave 10 in the first round; the share adds 1 and the third friend 100. Repeating
    // the loop pays nothing twice.
    EXPECT_EQ(Save().Coin(), coins + 111);
    EXPECT_EQ(invite.GetState(Save(), false), Completed);
}

TEST_F(SocialRulesTest, MailThatCanBeClaimedComesFirst) {
    const auto mail = [&](std::string id, MailStatus status, int secondsLeft, int createdAt) {
        return MailListItem{.Id = id,
                            .Status = status,
                            .ExpiresAtEpochSeconds = Now.ToUnixSeconds() + secondsLeft,
                            .CreatedAtEpochSeconds = createdAt};
    };
    using enum MailStatus;
    std::vector mails{mail("a", Unclaimed, 0, 1), mail("b", ClaimPending, 9, 3), mail("d", Unclaimed, 9, 9),
                      mail("c", Unclaimed, 9, 0), mail("e", Claimed, 9, 2),      mail("f", Unclaimed, 1, 0)};
    MailLogic::SortMails(mails, Now);
    std::string order;
    for (const auto& each : mails) order += each.Id;
    // Claimable mail leads, soonest expiry first, and c precedes d because it is older. The rest
    // follow newest first: b, e, a. With 0 seconds left, a already counts as expired.
    EXPECT_EQ(order, "fcdbea");

    MailLogic& box = GameLogic::Mail();
    box.SetUnclaimedCount(1);
    // The box knows no mail called x, but the claim still lowers the bare count from 1 to 0.
    box.ApplyLocalClaim("x", Now);
    EXPECT_FALSE(box.HasUnclaimedMail(Now));
    box.SetServerState(mails, Now);
    box.ApplyLocalClaim("c", Now);
    // Of the claimable f, c and d, the local claim takes c away. Nine seconds later the other two
    // have expired.
    EXPECT_EQ(box.CountClaimable(Now), 2);
    EXPECT_FALSE(box.HasUnclaimedMail(Now.AddSeconds(9)));
}

TEST_F(SocialRulesTest, AMailWithMistakesStillGivesTheRest) {
    const int coins = Save().Coin();
    // Types match by exact name or by number, so "Coin" and "0" pay 2 + 4 = 6 and count as two
    // attachments. "coin" and "99" are unknown, and -1 is no payable amount; each is skipped
    // without stopping the rest.
    EXPECT_EQ(MailLogic::EnqueueClaimedAttachments({{"coin", 1}, {"Coin", 2}, {"0", 4}, {"99", 8}, {"Coin", -1}}), 2);
    EXPECT_EQ(Save().Coin(), coins + 6);
    EXPECT_TRUE(TestLog::TakeError("미지의 첨부 타입"));
    EXPECT_TRUE(TestLog::TakeError("지급 불가 수량"));

    EXPECT_EQ(MailLogic::ResolveLocalizedText({{"en", "Hi"}, {"ko", "안녕"}}, "ko"), "안녕");
    // An empty translation counts as missing and falls back to English.
    EXPECT_EQ(MailLogic::ResolveLocalizedText({{"en", "Hi"}, {"ko", ""}}, "ko"), "Hi");
    EXPECT_EQ(MailLogic::ResolveLocalizedText({{"ja", "やあ"}}, "ko"), "");
    EXPECT_TRUE(TestLog::TakeError("en 도 없습니다"));
}

}  // namespace
}  // namespace qm
