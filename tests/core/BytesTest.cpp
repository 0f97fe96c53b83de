/*
 * Checks hashes and encodings against fixed strings, seeded randomness against repeated draws, and
 * file writes against a scratch folder. Random keeps process-wide state, so the test that relies
 * on it seeds it first.
 */
#include <gtest/gtest.h>

#include "core/Encoding.h"
#include "core/Error.h"
#include "core/Files.h"
#include "core/Random.h"

namespace qm {
namespace {

TEST(Encoding, MatchesThePublishedVectors) {
    EXPECT_EQ(ToHex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(ToBase64("fooba"), "Zm9vYmE=");
    EXPECT_EQ(PercentEncode("a b/é~"), "a%20b%2F%C3%A9~");
}

TEST(Encoding, DecodesWhatItEncodesAndNothingElse) {
    for (const std::string bytes : {"", "\xFF", "\xFB\xFF", "\xFB\xFF\xFE"}) {
        EXPECT_EQ(FromBase64(ToBase64(bytes)), bytes);
        // FB FF splits into the values 62, 63 and 60, "+/8=" in plain base64. The URL alphabet
        // spells 62 and 63 as - and _, so the one decoder must take both.
        EXPECT_EQ(FromBase64(ToBase64Url(bytes)), bytes);
    }
    for (const char* text : {"A", "AA=A", "AA!A"}) EXPECT_FALSE(FromBase64(text)) << text;
    EXPECT_EQ(PercentDecode("%41+%zz%-1%4"), "A+%zz%-1%4");
}

TEST(Random, ASeedAlwaysMeansTheSame) {
    EXPECT_EQ(Random(0).NextBits(), 0x99EC5F36CB75F2B4u);

    Random::SeedProcess(7);
    const std::string id = NewId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(NewId(), id);
    // The two ids drawn since seeding must not have moved the shared stream: its first draw still
    // equals that of a fresh Random(7).
    EXPECT_EQ(Random::Shared().NextBits(), Random(7).NextBits());
    Random::SeedProcess(7);
    EXPECT_EQ(NewId(), id);
}

TEST(Random, RangesAndShufflesAreEven) {
    Random random(1);
    std::array<int, 3> rolls{};
    std::array<int, 3> firsts{};
    for (int i = 0; i < 9000; ++i) {
        // The upper bound is exclusive: the draws are -1, 0 and 1, shifted to slots 0 to 2.
        ++rolls.at(random.Range(-1, 2) + 1);
        std::array order{0, 1, 2};
        random.Shuffle(order);
        ++firsts.at(order[0]);
    }
    for (const int count : rolls) EXPECT_NEAR(count, 3000, 150);
    for (const int count : firsts) EXPECT_NEAR(count, 3000, 150);
    EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(Files, AWriteReplacesWhollyOrFailsLeavingNothingBehind) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ToHex(SecureRandomBytes(8));
    WriteFileAtomically(folder / "deep/file", "a longer first version");
    WriteFileAtomically(folder / "deep/file", "second");
    EXPECT_EQ(ReadFile(folder / "deep/file"), "second");

    EXPECT_THROW(WriteFileAtomically(folder / "deep", "over a folder"), IoError);
    // The one entry is "deep" itself; a temporary file left by the failed write would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    EXPECT_FALSE(TryReadFile(folder / "deep"));
    EXPECT_THROW(ReadFile(folder / "missing"), IoError);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm
