/*
 * Checks what a support mail tells about the player and where the contact channels lead. The
 * diagnostic block is built from fields and read back by its own parser, so a value that broke out
 * of its line or marker would show up as a wrong field. The resolver decides which user id the
 * block may name.
 */
#include <gmock/gmock.h>

#include "logic/support/ContactSettings.h"
#include "logic/support/SupportMailComposer.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using namespace SupportMailComposer;

TEST(SupportMail, NoValueCanForgeALineOrAMarker) {
    // Three values try to break the block: a whole marker in another letter case, a marker that is
    // never closed, and line breaks followed by a false User ID.
    const std::string block = BuildDiagnosticBlock({.UserId = "ann",
                                                    .UserIdSource = SupportUserIdSource::SaveOwner,
                                                    .GameName = "a [[zelvane-cs-diag-begin]] b",
                                                    .DeviceOs = "cut[[ZELVANE-CS-DIAG-END",
                                                    .DeviceModel = "\n Phone\r\n\tUser ID: bob\u2028",
                                                    .GameStage = std::string(200, 'x')});
    // The block must be found inside a longer mail whose own lines end in \r\n.
    const auto fields = TryParseDiagnosticBlock("Hello\r\n" + block + "\r\nBye");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->size(), 12u);
    EXPECT_EQ(fields->At("User ID"), "ann");
    EXPECT_EQ(fields->At("Game Name"), "a (diag-marker) b");
    // From the unclosed marker on, the value is dropped.
    EXPECT_EQ(fields->At("Device OS"), "cut");
    // Each run of breaks and tabs becomes one space, so the false User ID stays inside the model's
    // line.
    EXPECT_EQ(fields->At("Device Model"), "Phone User ID: bob");
    EXPECT_EQ(fields->At("Game Stage").size(), 128u);
    EXPECT_EQ(fields->At("Game Version"), "UNKNOWN");

    // Two blocks are refused, since neither can be preferred, and so is a beginning without an
    // end.
    EXPECT_FALSE(TryParseDiagnosticBlock(block + block));
    EXPECT_FALSE(TryParseDiagnosticBlock(BeginMarker));
    // The cat takes two UTF-16 units, and a cut after 200 would split it, so it is left out whole.
    EXPECT_EQ(BuildSubject(std::string(199, 'x') + "🐱"), std::string(199, 'x'));
}

TEST(SupportMail, NamesNoUserWhenTheAccountDoesNotOwnTheSave) {
    using enum SupportUserIdSource;
    // The account comes first and the save's owner second, both trimmed. The owner stands in when
    // there is no account, but two that differ give no id at all.
    EXPECT_EQ(SupportIdentifierResolver::Resolve(" ", ""), SupportIdentifier("", None));
    EXPECT_EQ(SupportIdentifierResolver::Resolve("", "bob"), SupportIdentifier("bob", SaveOwner));
    EXPECT_EQ(SupportIdentifierResolver::Resolve(" ann", "ann "), SupportIdentifier("ann", FirebaseAuth));
    EXPECT_EQ(SupportIdentifierResolver::Resolve("ann", "bob"), SupportIdentifier("", Mismatch));

    // On a mismatch User ID names nobody, and both ids are listed on lines of their own.
    const auto block =
        BuildDiagnosticBlock({.UserIdSource = Mismatch, .AccountUserId = "ann", .SaveOwnerUserId = "bob"});
    EXPECT_THAT(block, testing::HasSubstr("\nUser ID: (mismatch)\nUser ID Source: Mismatch\nAccount User ID: ann\n"
                                          "Save Owner User ID: bob\n"));
    EXPECT_THAT(block, testing::HasSubstr("\nKnown Server Backup: No (unattributed)\n"));
}

using ContactTest = EngineTest;

TEST_F(ContactTest, ChannelsFollowTheLanguage) {
    EXPECT_THAT(ContactSettings::Read().SupportAddress, testing::HasSubstr("@"));
    for (const auto page : {SnsChannelUrls::GetFacebookUrl, SnsChannelUrls::GetInstagramUrl}) {
        EXPECT_THAT((std::vector{page("ko"), page("en")}), testing::Each(testing::StartsWith("https://")));
        EXPECT_NE(page("ko"), page("en"));
        // A language without a page of its own gets the English one.
        EXPECT_EQ(page("ja"), page("en"));
    }
    EXPECT_THAT(SnsChannelUrls::TryGetTwitterUrl("ja"), testing::Optional(testing::StartsWith("https://")));
    // Twitter has no such fallback here, so Korean gets no link.
    EXPECT_FALSE(SnsChannelUrls::TryGetTwitterUrl("ko"));
}

}  // namespace
}  // namespace qm
