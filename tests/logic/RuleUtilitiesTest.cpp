/*
 * Checks small rule helpers for text, coupons, time, tokens and random draws against fixed
 * answers. The tests share no state. ServerClock reads time through two functions handed to it and
 * DeterministicRandom starts from a given seed, so neither depends on the machine's own time.
 */
#include <gtest/gtest.h>

#include "core/Encoding.h"
#include "logic/items/CouponLogic.h"
#include "logic/random/DeterministicRandom.h"
#include "logic/random/RandomPicker.h"
#include "logic/text/LocalizeExtensions.h"
#include "logic/text/TextUtils.h"
#include "logic/time/DailyCycleUtil.h"
#include "logic/time/JwtReaders.h"
#include "logic/time/ServerClock.h"

namespace qm {
namespace {

TEST(LocalizeExtensions, TheParticleFitsTheInsertedWord) {
    // The word's last letter picks one particle of the pair: 곰 ends in a consonant and takes 이 and
    // 과, 고양이 takes 가. The marks after 부산 are passed over. An unknown pair becomes nothing, an
    // unclosed marker stays, and a marker inside the inserted name is not filled in turn.
    const char* const cases[][3] = {
        {"{[NAME]}{[NAME:이가]} 왔다", "고양이", "고양이가 왔다"},
        {"{[NAME]}{[NAME:이가]} {[NAME]}{[NAME:와과]}", "곰", "곰이 곰과"},
        {"{[NAME:으로로]}", "서울", "로"},
        {"{[NAME:으로로]}", "“부산!”", "으로"},
        {"{[NAME:을를]}", "ABC", "를"},
        {"a{[NAME:뭐]}b {[NAME:이가", "곰", "ab {[NAME:이가"},
        {"{[NAME]}", "{[NAME:이가]}", "{[NAME:이가]}"},
    };
    for (const auto& [text, name, filled] : cases) EXPECT_EQ(ReplaceLocalizeWithJosa(text, "NAME", name), filled);
    EXPECT_EQ(ReplaceLocalize("{[N]}/{[N]} {[M]}", "N", 3), "3/3 {[M]}");
}

TEST(TextUtils, ShortensNumbersAndNarrowsLetters) {
    // 999,950 rounds up to 1000 but keeps its k instead of moving on to m, and a negative number
    // is not shortened.
    for (const auto& [value, text] : {std::pair(999.0, "999"),
                                      {1500, "1.5k"},
                                      {999'950, "1000k"},
                                      {1e6, "1m"},
                                      {2.5e9, "2.5b"},
                                      {-1500, "-1500"}}) {
        EXPECT_EQ(TextUtils::FormatNumber(value), text);
    }
    EXPECT_EQ(TextUtils::FormatNumber(1500, 0), "2k");
    EXPECT_EQ(TextUtils::NormalizeFullwidthToHalfwidth("ＡＢｃ　１２！～￦가"), "ABc 12!~₩가");
}

TEST(CouponLogic, TidiesWhatThePlayerTyped) {
    EXPECT_EQ(CouponLogic::FormatForDisplay(CouponLogic::NormalizeCode(" ab1 2-cd34\t")), "AB12-CD34");
    EXPECT_TRUE(CouponLogic::IsValidCodeFormat("AB12"));
    // These fail for having 3 characters, an underscore, letters outside ASCII, and 21 characters.
    for (const auto code : {"ABC", "AB_12", "냐옹", "ABCDEFGHIJKLMNOPQRSTU"})
        EXPECT_FALSE(CouponLogic::IsValidCodeFormat(code)) << code;
}

TEST(DailyCycleUtil, TheDayTurnsAtThreeInTheAfternoonUtc) {
    // 15:00 UTC is midnight at UTC+9, and the key is the date that begins there. At the turn
    // itself the next reset is a full day away, not zero.
    const DateTime turn = DateTime::Utc(2026, 6, 10, 15);
    EXPECT_EQ(DailyCycleUtil::GetCycleKey(turn.AddMinutes(-1)), "2026-06-10");
    EXPECT_EQ(DailyCycleUtil::GetCycleKey(turn), "2026-06-11");
    EXPECT_EQ(DailyCycleUtil::GetNextResetUtc(turn), turn.AddDays(1));
}

TEST(ServerClock, OnceAnchoredItIgnoresTheDeviceAndStaleAnswers) {
    const DateTime server = DateTime::Utc(2026, 6, 10);
    DateTime device = server.AddDays(1);
    TimeSpan elapsed;
    // The first function gives the time run so far, the second the device's clock, which is all
    // there is to go by until an anchor is applied.
    ServerClock clock([&] { return elapsed; }, [&] { return device; });
    EXPECT_EQ(clock.UtcNow(), device);
    EXPECT_TRUE(clock.ShouldResync());

    EXPECT_TRUE(clock.TryApplyServerAnchor(server));
    EXPECT_FALSE(clock.ShouldResync());
    elapsed = TimeSpan::FromSeconds(60);
    // The device is set back a day, yet the clock goes on from its anchor to server + 60 s; the
    // skew is how far the device is behind that.
    device = server;
    EXPECT_TRUE(clock.ShouldResync());
    EXPECT_EQ(clock.UtcNow(), server + elapsed);
    EXPECT_EQ(clock.TryGetDeviceClockSkew(), elapsed);

    // The clock stands at server + 60 s. An answer 30 s behind it is still taken, and one tick
    // more is too stale.
    EXPECT_FALSE(clock.TryApplyServerAnchor(server.AddSeconds(30) - TimeSpan(1)));
    EXPECT_TRUE(clock.TryApplyServerAnchor(server.AddSeconds(30)));
}

TEST(JwtReaders, ReadOnlyWellFormedClaims) {
    const auto token = [](std::string_view payload) { return "head." + ToBase64Url(payload) + ".signature"; };
    // The first "iat" is a value, not a name, and must be passed over. 86400.9 loses its fraction,
    // which leaves exactly one day after 1970 began.
    EXPECT_EQ(JwtIssuedAtReader::TryReadIssuedAtUtc(token(R"({"a":"iat","iat" : 86400.9})")),
              DateTime::Utc(1970, 1, 2));
    // 253402300800 is the first second of the year 10000, the longer number is beyond 64 bits, and
    // no Base64 text has the length of "bcdef".
    for (const std::string& bad :
         {token(R"({"iat":-5})"), token(R"({"iat":253402300800})"), token(R"({"iat":99999999999999999999})"),
          std::string("a.bcdef.g"), std::string("one")}) {
        EXPECT_EQ(JwtIssuedAtReader::TryReadIssuedAtUtc(bad), std::nullopt) << bad;
    }
    const std::string claims = token(R"({"banned": true,"bypass":false,"text":"true"})");
    EXPECT_EQ(JwtPayloadReader::TryReadBoolClaim(claims, "banned"), true);
    EXPECT_EQ(JwtPayloadReader::TryReadBoolClaim(claims, "bypass"), false);
    EXPECT_EQ(JwtPayloadReader::TryReadBoolClaim(claims, "text"), std::nullopt);
}

TEST(DeterministicRandom, ReplaysFromItsSeed) {
    EXPECT_EQ(DeterministicRandom(1).NextUInt(), 270369u);
    // The float is made of the upper 24 bits: 270369 >> 8 is 1056, and dividing by 2^24 keeps the
    // result below 1.
    EXPECT_EQ(DeterministicRandom(1).NextFloat(), 1056 / 16777216.f);
    EXPECT_EQ(DeterministicRandom(0).NextUInt(), DeterministicRandom(0x9E3779B9).NextUInt());
}

TEST(RandomPicker, ARepeatedIdAddsNoWeight) {
    RandomPicker picker({{1, 1}, {1, 1000}, {2, 0}});
    // Id 2 weighs nothing, so chance cannot change the outcome.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(picker.Pick().value_or(RandomPicker::Item{}).Id, 1);
    EXPECT_FALSE(RandomPicker({}).Pick());
}

}  // namespace
}  // namespace qm
