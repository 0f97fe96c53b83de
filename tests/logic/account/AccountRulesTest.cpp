/*
 * Pins down the decisions made around an account: whether the game may start, whether a ban holds,
 * which save wins, whose save it is and which nicknames pass. The first three are plain functions
 * from inputs to a decision, so their tests are tables of cases. Ownership and nicknames work on
 * the fixture's save, where each call can change what the next one finds, so the order of those
 * lines matters.
 */
#include <gmock/gmock.h>

#include "engine/text/Localization.h"
#include "logic/account/AccountBanLogic.h"
#include "logic/account/AuthAccountLogic.h"
#include "logic/account/BootGateLogic.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/account/SaveResolveLogic.h"
#include "logic/account/SemVer.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

TEST(BootGate, ComparesVersionsAsNumbersAndPassesWhatItCannotRead) {
    using enum BootGateDecision;
    // Compared as text, 1.10.0 would come before 1.9.9 and force an update.
    EXPECT_EQ(BootGateLogic::Decide(false, false, "1.10.0", "1.9.9"), Pass);
    // A true second flag lifts the maintenance set by the first, but the next case shows that it
    // does not lift a forced update.
    EXPECT_EQ(BootGateLogic::Decide(true, true, "1.01.0", "1.1.0"), Pass);
    EXPECT_EQ(BootGateLogic::Decide(true, true, "1.0.9", "1.1.0"), ForceUpdate);
    EXPECT_EQ(BootGateLogic::Decide(true, false, "1.0.0", "junk"), Maintenance);
    // A minimum version must be three plain numbers that each fit an int; 2147483648 is one too
    // many. Whatever cannot be read is reported as such and blocks nobody.
    for (const char* text :
         {"", "9.0", "9.0.0.0", " 9.0.0", "+9.0.0", "v9.0.0", "9.0.0-rc", "9..0", "2147483648.0.0"}) {
        const auto check = BootGateLogic::IsForceUpdateRequired("1.0.0", text);
        EXPECT_TRUE(check.IsParseFailed && !check.IsRequired) << text;
    }
    EXPECT_EQ(SemVer::TryParse("01.2.30")->ToString(), "1.2.30");
}

TEST(AccountBan, OnlyAReadableRecordLiftsAClaimedBan) {
    using enum AccountBanDecision;
    using namespace AccountBanLogic;
    const DateTime now = DateTime::Utc(2026, 6, 10);
    EXPECT_EQ(Decide(false, true, true, {}, now), NotBanned);
    // A true second flag holds the ban, though the third is false and the end has already come.
    EXPECT_EQ(Decide(true, true, false, now, now), Banned);
    EXPECT_EQ(Decide(true, false, false, {}, now), NotBanned);
    // A ban without an end does not run out; one with an end is over at that very moment, as the
    // last case shows.
    EXPECT_EQ(Decide(true, false, true, {}, now), Banned);
    EXPECT_EQ(Decide(true, false, true, now.AddSeconds(1), now), Banned);
    EXPECT_EQ(Decide(true, false, true, now, now), NotBanned);

    using testing::FieldsAre;
    EXPECT_THAT(ParseReasonCode("CHEAT"), FieldsAre(BanReasonCode::Cheat, false));
    EXPECT_THAT(ParseReasonCode(ReasonCodeOther), FieldsAre(BanReasonCode::Other, false));
    // A digit is not taken for the enum's underlying value. The second field tells that the text
    // was unknown and a default stands in.
    EXPECT_THAT(ParseReasonCode("1"), FieldsAre(BanReasonCode::Other, true));
    EXPECT_THAT(ParseSeverity(SeveritySevere), FieldsAre(BanSeverity::Severe, false));
    EXPECT_THAT(ParseSeverity(""), FieldsAre(BanSeverity::Standard, true));
}

TEST(SaveResolve, OverwritesUnaskedOnlyWhatIsSafeToLose) {
    using enum ResolveDecision;
    // The first pair of texts is the remote's, the second the one last synced. A change in the
    // first text alone can be fast-forwarded unless one of the last two flags is set, and then it
    // branches. A change in the second text forces the remote even over local changes, but only
    // when there is a synced value to differ from.
    const std::pair<SaveResolveInput, ResolveDecision> cases[] = {
        {{false, "", "", "a", "1", true, true}, NoRemote},       {{true, "a", "1", "a", "1", true, false}, LocalOnly},
        {{true, "b", "1", "a", "1", false, false}, FastForward}, {{true, "b", "1", "a", "1", true, false}, Branch},
        {{true, "a", "1", "a", "1", false, true}, Branch},       {{true, "a", "2", "a", "1", true, true}, CsForced},
        {{true, "a", "2", "", "", true, false}, Branch},         {{true, "a", "2", "", "", false, true}, Branch},
    };
    // The index is printed on failure, as the inputs have no name.
    for (const auto& each : cases) EXPECT_EQ(SaveResolveLogic::Decide(each.first), each.second) << &each - cases;

    EXPECT_TRUE(SaveResolveLogic::IsLocalEmptyOrRegressed(1, 0, 1, 1));
    EXPECT_FALSE(SaveResolveLogic::IsLocalEmptyOrRegressed(1, 0, 1, 0));
    // 5 is less than half of 11, while 11 is exactly half of 22 and does not count as regressed.
    EXPECT_TRUE(SaveResolveLogic::IsLocalEmptyOrRegressed(5, 3, 11, 3));
    EXPECT_FALSE(SaveResolveLogic::IsLocalEmptyOrRegressed(11, 3, 22, 9));

    const auto isDirty = SaveResolveLogic::IsLocalDirtySinceSyncPoint;
    EXPECT_FALSE(isDirty("", ""));
    EXPECT_TRUE(isDirty("2026-06-10T12:00:00Z", ""));
    EXPECT_TRUE(isDirty("2026-06-10T12:00:01Z", "2026-06-10T12:00:00Z"));
    // 21:00 at +09:00 is 12:00 UTC: moments are compared, not texts.
    EXPECT_FALSE(isDirty("2026-06-10T21:00:00+09:00", "2026-06-10T12:00:00Z"));
}

using AccountRulesTest = RulesTest;

TEST_F(AccountRulesTest, ASaveKeepsItsFirstOwnerButWearsTheTagOfTheAccountItIsSignedInWith) {
    // This call finds no owner and writes "abc" as one. The mismatch after it must leave that
    // owner in place, or the third call would not match.
    EXPECT_EQ(AuthAccountLogic::TagOrEvaluateOwnership(Save(), "abc"), SaveOwnership::Untagged);
    EXPECT_EQ(AuthAccountLogic::TagOrEvaluateOwnership(Save(), "other"), SaveOwnership::Mismatch);
    EXPECT_EQ(AuthAccountLogic::TagOrEvaluateOwnership(Save(), "abc"), SaveOwnership::Match);
    EXPECT_THROW(AuthAccountLogic::EvaluateOwnership("abc", ""), ArgumentError);

    // The result tells whether the tag changed, so a second call gives false, and an empty account
    // id leaves the tag alone.
    EXPECT_TRUE(NicknameFilterLogic::EnsureDisplayTag(Save(), "abc"));
    EXPECT_FALSE(NicknameFilterLogic::EnsureDisplayTag(Save(), "abc"));
    EXPECT_FALSE(NicknameFilterLogic::EnsureDisplayTag(Save(), ""));
    EXPECT_EQ(Save().Profile().NicknameTag(), "TRPZ");  // The hash of "abc" begins BA 78 16 BF.
    // The tag takes one letter for each of the hash's 32 bytes and then starts over, so letters 33
    // to 36 repeat the first four.
    EXPECT_EQ(AuthAccountLogic::BuildDisplayTag("abc", 36).substr(32), "TRPZ");
    // The tag of another account, or one drawn before any sign-in, would be another player's.
    for (const char* tag : {"0421", "A1B2"}) {
        Save().Profile().SetNicknameTag(tag);
        EXPECT_TRUE(NicknameFilterLogic::EnsureDisplayTag(Save(), "abc")) << tag;
        EXPECT_EQ(Save().Profile().NicknameTag(), "TRPZ") << tag;
    }
}

TEST_F(AccountRulesTest, NicknamesAreCheckedThroughTheirDisguises) {
    NicknameFilterLogic& filter = GameLogic::NicknameFilter();
    // The longest names here have 12 letters. Others hold a refused word inside a harmless one,
    // which must not count against them.
    for (const char* name : {"Jo", "TwelveLetter", "열두글자까지는괜찮습니다", "GrapeJelly", "Peacock", "새끼고양이",
                             "มงกุฎทอง", "หีบสมบัติ", "ĐĩaSữa"}) {
        EXPECT_TRUE(filter.IsValid(name)) << name;
    }
    // Digits and signs that look like letters, dots, spaces and combining marks are seen through.
    // PeacockCock fails where Peacock passes, because an allowed word excuses only the letters it
    // covers itself.
    for (const char* name : {"", "J", "  ", "ThirteenChars", "🐱🐱🐱🐱🐱🐱🐱", "4DM!N", "a.d.m.i.n", "$hit", "운 영 자",
                             "PeacockCock", "fu\u0308ck", "แอดมิน"}) {
        EXPECT_FALSE(filter.TryApplyNickname(Save(), name)) << name;
    }
    EXPECT_TRUE(filter.ContainsWhitespace("a\u3000b"));
    EXPECT_TRUE(filter.ContainsIncompleteHangul("고양ㅇ"));
    EXPECT_FALSE(filter.ContainsIncompleteHangul("고양이"));

    ASSERT_TRUE(filter.TryApplyNickname(Save(), "Mina"));
    const std::string tag = Save().Profile().NicknameTag();
    // With no account involved the tag is four digits, and a later change of name must keep it.
    EXPECT_THAT(tag, testing::MatchesRegex("[0-9]{4}"));
    filter.TryApplyNickname(Save(), "Nari");
    EXPECT_EQ(Save().Profile().NicknameTag(), tag);
}

TEST_F(AccountRulesTest, EveryDefaultNicknameIsAllowed) {
    NicknameFilterLogic& filter = GameLogic::NicknameFilter();
    for (const std::string& language : Localization::Languages()) {
        EXPECT_TRUE(filter.AreAllDefaultNicknameCombinationsValid(language));
        // The tens pick the adjective and the units the noun, so 47 joins adjective 4 to noun 7
        // and the 100 rounds meet each pairing of the first ten of both.
        for (int pair = 0; pair < 100; ++pair) {
            const auto name =
                filter.GetDefaultAdjective(pair / 10, language) + filter.GetDefaultNoun(pair % 10, language);
            EXPECT_TRUE(filter.IsClean(name)) << name;
        }
    }
    EXPECT_TRUE(filter.EnsureDefaultNickname(Save()));
    // The name given by the first call is kept, so there is nothing left to do.
    EXPECT_FALSE(filter.EnsureDefaultNickname(Save()));
}

}  // namespace
}  // namespace qm
