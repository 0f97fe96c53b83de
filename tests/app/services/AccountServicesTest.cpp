#include <filesystem>

#include "app/notifications/PushNotificationManager.h"
#include "app/social/DeeplinkManager.h"
#include "app/social/MailManager.h"
#include "app/support/InstallationSupportCodeStore.h"
#include "app/support/MailtoUrlBuilder.h"
#include "app/support/SupportMailManager.h"
#include "backend/fake/FakeMailBackend.h"
#include "backend/fake/FakePushTokenBackend.h"
#include "core/Encoding.h"
#include "engine/Preferences.h"
#include "engine/text/Localization.h"
#include "logic/account/AuthSession.h"
#include "logic/social/MailLogic.h"
#include "platform/Ports.h"
#include "platform/cloud/PushMessaging.h"
#include "platform/desktop/phone/DesktopShell.h"
#include "support/RecordedAnalytics.h"
#include "support/StubAuthSession.h"
#include "support/WindowTest.h"

namespace qm {
namespace {

const std::string Ann(28, 'a');
const std::string Bea(28, 'b');

// Notes each topic with a plus for joining and a minus for leaving, so that the order of a switch
// can be compared. The token is the same at every request, as on a device where nothing has
// changed.
struct Messaging final : IPushMessaging {
    void EnableTokenRegistration() override {}
    Task<std::string> GetTokenAsync() override { return TaskFromResult<std::string>("first"); }
    Task<> SubscribeAsync(std::string topic) override { return Note("+" + topic); }
    Task<> UnsubscribeAsync(std::string topic) override { return Note("-" + topic); }
    Task<> Note(std::string call) {
        Calls.push_back(std::move(call));
        return {};
    }

    std::vector<std::string> Calls;
};

class AccountServicesTest : public WindowTest {
protected:
    // Invite has no condition to meet, so a link isn't held back by the progress of the save.
    AccountServicesTest() : WindowTest({{"data_feature_unlock", "UnlockFeature,ConditionType\nInvite,Always\n"}}) {
        // Has to come before the tests wire their services, since they pick the session up through
        // Find.
        SceneServices::Register<IAuthSession>(Handle<StubAuthSession>(&Account));
    }

    template <class Port, class Fake>
    std::shared_ptr<Fake> Provide() {
        const auto fake = std::make_shared<Fake>();
        // A fake backend asks for the uid when it needs it, so it serves whoever is signed in at
        // that moment. Messaging isn't one and has no such field, which is why the choice is made
        // at compile time.
        if constexpr (std::derived_from<Fake, FakeBackend>) fake->CallerUidProvider = [this] { return Account.Uid; };
        Ports::Provide<Port>(fake);
        return fake;
    }

    StubAuthSession Account;
};

TEST_F(AccountServicesTest, PushFollowsTheAccountAndTheLanguageAndRestartsDoubleNothing) {
    const auto messaging = Provide<IPushMessaging, Messaging>();
    const auto backend = Provide<IPushTokenBackend, FakePushTokenBackend>();
    // Run several times in one process, this stands for a game that starts over while its earlier
    // subscriptions may still be there.
    const auto boot = [] {
        PushNotificationManager::Wire(IAuthSession::Find());
        PushNotificationManager::Initialize();
    };
    boot();
    // With nobody signed in there is no account to register the token for.
    EXPECT_EQ(backend->RegisterTokenCallCount, 0);
    Account.Become(Ann);
    boot();
    // Signing in and starting again both lead here, but the same token is registered once.
    EXPECT_EQ(backend->RegisterTokenCallCount, 1);

    Localization::SetLanguage("Korean");
    boot();
    messaging->OnTokenReceived.Raise("second");
    // The new token is added to the account's first one and doesn't replace it.
    EXPECT_EQ(backend->GetTokens(Ann).size(), 2u);
    // The second start with the same language joins nothing. After the change the English topic is
    // left before the Korean one is joined.
    EXPECT_EQ(messaging->Calls, (std::vector<std::string>{"+global-notice-en", "-global-notice-en", "+global-notice-ko",
                                                          "+global-notice-ko"}));
    messaging->OnMessageReceived.Raise({"hello"});
    // After three starts a message is still handled once.
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "수신: hello"), 1);
}

TEST_F(AccountServicesTest, TheMailBadgeIsThatOfWhoeverIsSignedIn) {
    const auto backend = Provide<IMailBackend, FakeMailBackend>();
    const auto hasMailAs = [this](const std::string& uid) {
        // Signing out first makes each check begin with a real change of account, even for the
        // same uid.
        Account.Become("");
        Account.Become(uid);
        return GameLogic::Mail().HasUnclaimedMail(Clock::UtcNow());
    };
    const std::int64_t now = Clock::UtcNow().ToUnixSeconds();
    backend->SeedMail(Ann, {.Id = "gift", .Status = "unclaimed", .ExpiresAtEpochSeconds = now + 99});
    // It ran out a second ago, so it must not light the badge for Bea, who has no other mail yet.
    backend->SeedGlobalMail({.Id = "old", .Status = "unclaimed", .ExpiresAtEpochSeconds = now - 1});
    MailManager::Wire(IAuthSession::Find());
    EXPECT_TRUE(hasMailAs(Ann));
    // Ann's gift is still unclaimed, but the badge must not outlast her session.
    EXPECT_FALSE(hasMailAs(""));
    EXPECT_FALSE(hasMailAs(Bea));
    // Mail for everyone that is still valid reaches Bea without being addressed to her.
    backend->SeedGlobalMail({.Id = "news", .Status = "unclaimed", .ExpiresAtEpochSeconds = now + 99});
    EXPECT_TRUE(hasMailAs(Bea));
}

TEST_F(AccountServicesTest, OnlyTheNewestLinkIsFollowedAndOnlyOverTheMainWindow) {
    std::vector<std::string> offers;
    const auto watch = DeeplinkManager::OnReferralOffered().Watch([&](const auto& uid) { offers.push_back(uid); });
    Environment::Current().Link = "quiltmoor://invite?ref=" + Ann;
    DeeplinkManager::Initialize();
    // Arrives while the link from the start is still waiting, and takes its place.
    DesktopShell::Current().OnLinkActivated.Raise("quiltmoor://invite?ref=" + Bea);
    // There is no main window yet, so the link waits and nothing is offered.
    Tick(2);
    EXPECT_TRUE(offers.empty());

    AddWindow(WindowIds::Main);
    Open(WindowIds::Main);
    // Starting again must not bring back the link of the launch, which would push out the newer
    // one.
    DeeplinkManager::Initialize();
    Account.Become(Ann);
    // An invitation from Ann herself is the last to arrive while she is signed in, yet Bea's is
    // the one offered.
    DeeplinkManager::Enqueue("quiltmoor://invite?ref=" + Ann);
    Tick(2);
    EXPECT_EQ(offers, std::vector{Bea});
}

TEST_F(AccountServicesTest, ASupportMailCarriesTheDiagnosticsAndLeavesAReport) {
    const auto recorded = RecordedAnalytics::Install();
    Preferences::SetString(InstallationSupportCodeStore::PrefsKey, "SC-0123456789abcdef");
    Account.Become(Ann);
    ASSERT_TRUE(SupportMailManager::RequestSupportMail("Lost\ncat", "Tell us:"));

    DesktopShell& shell = DesktopShell::Current();
    // The line break in the subject becomes a space. The body begins with the very text left on
    // the clipboard, so a player whose mail app drops it can paste it in.
    EXPECT_TRUE(shell.OpenedUrls().at(0).ends_with("?subject=Lost%20cat&body=" +
                                                   PercentEncode(shell.Clipboard() + "\n\nTell us:\n\n\n")));
    const auto fields = SupportMailComposer::TryParseDiagnosticBlock(shell.Clipboard()).value();
    EXPECT_EQ(fields.GetOr("User ID", ""), Ann);
    // The mail and the crash data must carry the same code for a report to be matched to its
    // sender. They are compared with each other, not with the stored preference.
    EXPECT_EQ(fields.GetOr("Installation Support Code", ""), recorded->CrashKeys["support_code"]);
    EXPECT_TRUE(InstallationSupportCodeStore::IsWellFormed(recorded->CrashKeys["support_code"]));
    EXPECT_EQ(recorded->CrashReports.size(), 1u);

    // With no app to take the mail, the request has to say that it failed.
    shell.HasOtherApps = false;
    EXPECT_FALSE(SupportMailManager::RequestSupportMail("", ""));
}

TEST_F(AccountServicesTest, UnsafeAddressesAndLinksGoNowhere) {
    // An empty subject is left out altogether, and a space becomes %20, as mail apps may show a
    // plus sign as it is.
    EXPECT_EQ(MailtoUrlBuilder::Build("a@b.c", "", "x y"), "mailto:a@b.c?body=x%20y");
    // In turn: nothing, no name, two at signs, no dot in the domain, a dot at its end, a space,
    // and a query that would add a recipient.
    for (const char* address : {"", "@b.c", "a@@b.c", "a@bcd", "a@b.c.", "a b@c.d", "a@b.c?bcc=d"}) {
        EXPECT_EQ(MailtoUrlBuilder::Build(address, "s", "b"), "") << address;
    }
    // Of files, only a web page that the game ships opens.
    const std::string content = std::filesystem::canonical("/proc/self/exe").parent_path() / "content";
    // These cover a file outside the content, words without a scheme, a folder, a file that is no
    // web page, a path that climbs out of the pages, and a real page with a query. That same page
    // opens below once the query is gone.
    for (const std::string& url : std::initializer_list<std::string>{
             "file:///etc/passwd", "--help", "/bin/sh", "file://" + content + "/settings",
             "file://" + content + "/account/Settings/Contact.xml",
             "file://" + content + "/settings/Pages/../../account/Settings/Contact.xml",
             "file://" + content + "/settings/Pages/OrderId.en.html?x"}) {
        EXPECT_FALSE(DesktopShell::Current().OpenUrl(url)) << url;
    }
    EXPECT_TRUE(DesktopShell::Current().OpenUrl("file://" + content + "/settings/Pages/OrderId.en.html"));
}

}  // namespace
}  // namespace qm
