// The game's own configuration, from the consent form down to what each service receives.

#include "analytics/AnalyticsBootstrap.h"
#include "analytics/PipelineFixture.h"
#include "analytics/consent/AnalyticsConsentController.h"
#include "analytics/consent/TcfReader.h"
#include "analytics/consent/TestDeviceIdHasher.h"
#include "analytics/consent/UmpConsentFlow.h"
#include "analytics/events/EventFactory.h"
#include "analytics/generated/AnalyticsEventCatalog.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "analytics/providers/AdjustAdapter.h"
#include "analytics/providers/GameAnalyticsAdapter.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "framework/core/FrameworkHooks.h"
#include "platform/desktop/DesktopAnalyticsService.h"
#include "platform/desktop/DesktopAttributionService.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/DesktopCrashService.h"

namespace qm {
namespace {

using Controller = AnalyticsConsentController;
using testing::ElementsAre;
using testing::IsEmpty;

// The desktop services write what they receive to a journal. This reads one member from each line
// of a kind, so a test can compare a whole sequence at once.
std::vector<std::string> Column(const ServiceJournal& journal, std::string_view kind, std::string_view member) {
    std::vector<std::string> values;
    for (const Json& line : journal.Read(kind)) values.push_back(line[member].StringOr());
    return values;
}

std::vector<std::string> EventsReceived() {
    return Column(DesktopAnalyticsService::Current().Journal, "event", "name");
}

std::vector<std::string> TokensReceived() {
    return Column(DesktopAttributionService::Current().Journal, "event", "token");
}

// The lookup result is used unchecked, so the id must be in the catalog.
std::string TokenOf(std::string_view eventId) {
    return AnalyticsEventCatalog::TryGet(eventId)->AdjustToken;
}

// Starts analytics through the consent controller and not through Begin or Start. The fake
// provider is therefore not registered, and the events go to the services that the game
// configures. The pipeline's errors are not watched either, so Errors holds only what the consent
// flow reports.
class ServicesTest : public PipelineTest {
protected:
    /// The boot's first steps. The flow does not outlive them.
    void Boot() {
        AnalyticsLifecycleManager::Initialize();
        Controller::InitializeAnalyticsPreemptively();
        UmpConsentFlow flow;
        const auto watch = flow.OnFailure.Watch([this](const std::string& text) { Errors.push_back(text); });
        // Each round runs a frame and moves the flow on by ten seconds, so its limit of 600 s for
        // an unanswered form passes in some sixty rounds.
        for (flow.Begin(); !flow.IsCompleted(); flow.Tick(10)) Tick();
        // Called however the flow ended, whether by an answer, an error or a timeout.
        Controller::OnUmpFlowCompleted();
        RunFor(0.5f);
    }
    // The given task is the player's answer: settled for an immediate choice, unsettled for a form
    // that stays open. A restart undoes both settings, so a test that still needs them has to call
    // this again.
    static void LiveInRegulatedRegion(Task<bool> answer) {
        DesktopConsentPlatform::Current().IsRegulatedRegion = true;
        DesktopConsentPlatform::Current().Presenter = [answer](std::optional<bool>) { return answer; };
    }
};

TEST_F(ServicesTest, OutsideTheRegulatedRegionEventsGoWhereTheCatalogSays) {
    // Tracked before there is a pipeline, so it also shows that the early event survives the
    // consent flow.
    Analytics::Track(AnalyticsEvents::SplashStart());
    Boot();
    // Doubled braces are how fmt writes single ones; only the empty pair is filled in, with the
    // version.
    EXPECT_EQ(Preferences::GetString("qmr.consent.record.pending"),
              fmt::format(R"({{"granted":true,"region":"Other","source":"autoNonGdpr","appVersion":"{}",)"
                          R"("decidedAtUtc":"2026-06-10T12:00:00Z"}})",
                          Application::Version));
    EXPECT_FALSE(Controller::IsCmpRerunAvailable());

    Analytics::Track(AnalyticsEvents::PaintApply(7, 0, true, std::nullopt));
    Analytics::Track(AnalyticsEvents::Login());
    Application::SetFocused(false);
    // Losing focus and pausing both put the app in the background, yet only one event may come of
    // it.
    Application::SetPaused(true);
    EXPECT_THAT(EventsReceived(), ElementsAre("paint_apply", "login", "app_backgrounded"));
    // The absent last argument leaves no parameter behind, and the boolean arrives as 1.
    EXPECT_EQ(DesktopAnalyticsService::Current().Journal.Read("event").at(0)["parameters"].Dump(),
              R"({"tile_object_id":7,"palette_id":0,"is_restore":1})");
    // Together with the list above this shows the routing: the splash event goes only to
    // attribution, the login to both services, and the other two only to analytics.
    EXPECT_THAT(TokensReceived(), ElementsAre(TokenOf("splash_start"), TokenOf("login")));
}

TEST_F(ServicesTest, ARefusalKeepsEverythingButCrashReportsBackUntilThePlayerRelents) {
    LiveInRegulatedRegion(TaskFromResult(false));
    Boot();
    Analytics::Track(AnalyticsEvents::Login());
    // A user id must be held back as well; the journals are later read without a kind, so a line
    // of another sort would show too.
    Analytics::SetUserId("cat-lover");
    Analytics::Diagnostics::LogBreadcrumb("opened the shop");
    Await(Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error("hairball"))));

    // Not even a region that would grant by itself replaces a stored refusal.
    RestartEngine();
    Boot();
    EXPECT_THAT(DesktopAnalyticsService::Current().Journal.Read(), IsEmpty());
    EXPECT_THAT(DesktopAttributionService::Current().Journal.Read(), IsEmpty());
    // The crash was reported in the first run, under the refusal, and carries the breadcrumb left
    // just before it.
    const Json crash = DesktopCrashService::Current().Journal.Read("nonFatal").at(0);
    EXPECT_EQ(crash["error"].StringOr(), "Error: hairball");
    EXPECT_EQ(crash["breadcrumbs"].Dump(), R"(["opened the shop"])");

    // The restart reset the platform, so it has to be made regulated again before the form can be
    // answered anew.
    LiveInRegulatedRegion(TaskFromResult(true));
    bool wasShown = false;
    Controller::ShowCmpAndReapplyConsent([&](bool shown) { wasShown = shown; });
    RunFor(0.5f);
    EXPECT_TRUE(wasShown);
    EXPECT_EQ(Preferences::GetString("qmr.consent.source"), "cmpRerun");
    // The login was tracked in the first run. It waited in the hold queue, went through storage,
    // and leaves now that consent is there.
    EXPECT_THAT(EventsReceived(), ElementsAre("login"));
    // The event has been through the snapshot, which holds no tokens.
    EXPECT_THAT(TokensReceived(), ElementsAre(TokenOf("login")));
}

TEST_F(ServicesTest, AFormLeftOpenLetsTheBootGoOnAndItsLateAnswerCounts) {
    const TaskSource<bool> answer;
    LiveInRegulatedRegion(answer.GetTask());
    Boot();
    EXPECT_THAT(Errors, ElementsAre(testing::EndsWith("UserInput timeout (600s). Continue boot (fail-open).")));
    // Running out of time is not a refusal: nothing is stored, and ads stay off until there is an
    // answer.
    EXPECT_EQ(AnalyticsConsentStore::LoadStatus(), AnalyticsConsentStatus::Unset);
    EXPECT_FALSE(UmpConsentFlow::CanRequestAds());

    // By now the flow object is gone, so a late answer has to be stored without its help. It takes
    // effect at once, with no frame in between.
    answer.SetResult(true);
    EXPECT_EQ(AnalyticsConsentStore::LoadStatus(), AnalyticsConsentStatus::Granted);
    EXPECT_TRUE(UmpConsentFlow::CanRequestAds());

    RestartEngine();
    // This form would never be answered. If the stored grant did not prevent it from being shown,
    // the boot would time out again and add a second error.
    LiveInRegulatedRegion(TaskSource<bool>().GetTask());
    Boot();
    EXPECT_EQ(Errors.size(), 1u) << "The form was shown again.";
}

TEST_F(ServicesTest, AFailingConsentPlatformDecidesNothing) {
    DesktopConsentPlatform::Current().Failure = {7, "down"};
    Boot();
    EXPECT_THAT(Errors, ElementsAre(testing::EndsWith("consent update error code=7 message=down")));
    // A platform error must not pass for being outside the regulated region, because that would
    // grant consent without asking.
    EXPECT_EQ(Controller::LastKnownRegion(), AnalyticsConsentRegion::Unknown);
    EXPECT_EQ(AnalyticsConsentStore::LoadStatus(), AnalyticsConsentStatus::Unset);
}

TEST_F(ServicesTest, LeftToItselfTheEngineStartsThePipelineAndReportsItsErrorsAsCrashes) {
    AddResource("Scenes/Empty.xml", "<Scene/>");
    // Neither Boot nor Start is called here, so the pipeline can only come from the engine's own
    // start.
    TheEngine().Start("Empty");
    RunFor(0.2f);
    // The service now refuses what it is given. The first send fails and is reported, and the
    // retry succeeds once the journal works again, so the event arrives once beside one error.
    DesktopAnalyticsService::Current().Journal.SetFailing(true);
    FrameworkHooks::Current().Track("loading_step", {{"duration_ms", 12}});
    RunFor(0.5f);
    DesktopAnalyticsService::Current().Journal.SetFailing(false);
    RunFor(1.5f);
    EXPECT_THAT(EventsReceived(), ElementsAre("loading_step"));
    EXPECT_THAT(Column(DesktopCrashService::Current().Journal, "nonFatal", "error"),
                ElementsAre("Error: [Analytics] ProviderFailure: The service is unavailable."));
}

TEST_F(ServicesTest, AttributionSortsParametersIntoRevenueAndCallbacks) {
    const auto adapter = std::make_shared<AdjustAdapter>();
    Await(adapter->InitializeAsync({}, {}));
    adapter->SetUserId("u1");
    const auto send = [&](AnalyticsEvent event) { return Await(adapter->SendAsync(event, {})); };
    const auto& journal = DesktopAttributionService::Current().Journal;

    // The name is matched whatever its case. The value is parsed from text, and the currency,
    // which is not given, becomes USD. Parameters without a role of their own go along as text, so
    // 3 turns into "3", and the blank one is left out.
    send(EventFactory::From("AD_Impression", {{"ad_platform", AttributionAdRevenue::MediationName},
                                              {"value", "0.25"},
                                              {"ad_source", "house"},
                                              {"level", 3},
                                              {"blank", ""}}));
    const Json ad = journal.Read("adRevenue").at(0);
    EXPECT_EQ(ad["source"].StringOr(), AttributionAdRevenue::MediationSource);
    EXPECT_EQ(ad["network"].StringOr(), "house");
    EXPECT_EQ(ad["revenue"].Dump(), R"({"amount":0.25,"currency":"USD"})");
    EXPECT_EQ(ad["parameters"].Dump(), R"({"user_id":"u1","level":"3"})");

    auto payment = EventFactory::From("payment_success", {{"pay_amount", 4.99}, {"currency", "EUR"}});
    // An event without a token is not sent. The metadata key is found in spite of its capitals, a
    // malformed token fails for good, and "abc123" gets through.
    EXPECT_EQ(send(payment).Message, "missing_adjust_token");
    payment.ProviderMetadata["Adjust_Token"] = "short";
    EXPECT_EQ(send(payment).Outcome, SendOutcome::PermanentFailure);
    payment.ProviderMetadata["Adjust_Token"] = "abc123";
    send(payment);
    EXPECT_EQ(journal.Read("event").at(0)["revenue"].Dump(), R"({"amount":4.99,"currency":"EUR"})");
}

TEST_F(ServicesTest, AttributionWithoutAUsableSetUpNeedsAnAppToken) {
    AddResource("Manual.xml", R"(<AttributionSetup startManually="true"/>)");
    const auto adapter = std::make_shared<AdjustAdapter>();
    const auto start = [&](const char* path, TextMap keys) {
        // Awaiting passes the adapter's exception on, so a refused set-up throws from this call.
        Await(adapter->InitializeAsync(
            {.Environment = "PRODUCTION", .Keys = keys, .Options = {{"adjust_prefab_path", path}}}, {}));
    };
    // The resource exists but asks to be started by hand, which an app token does not make up for.
    // With no resource at all the token decides: without one the start fails, with one it
    // succeeds.
    EXPECT_THROW(start("Manual", {{"app_token", "t"}}), InvalidOperationError);
    EXPECT_THROW(start("Missing", {}), InvalidOperationError);
    start("Missing", {{"app_token", "t"}});
    // There is a single session, so the two refused attempts opened none, and the upper-case
    // environment name was understood.
    EXPECT_THAT(Column(DesktopAttributionService::Current().Journal, "session", "environment"),
                ElementsAre("Production"));
}

TEST_F(ServicesTest, GameEventsAreSortedIntoTheirFourKinds) {
    const auto adapter = std::make_shared<GameAnalyticsAdapter>();
    Await(adapter->InitializeAsync({.Options = {{"custom_dimension_02", "mood"}}}, {}));
    // Each row gives the parameters and a piece of the expected log line. The type is matched
    // whatever its case, and an event without one counts as a design event. Missing parts are
    // filled in, such as USD and "item" for a business event, and the text "12" is read as a
    // number.
    const std::pair<EventParams, std::string> cases[] = {
        {{{"ga_type", "Progression"}, {"progression_status", "complete"}},
         "ProgressionEvent status=Complete e// score=null"},
        {{{"ga_type", "business"}, {"business_amount", "12"}}, "BusinessEvent USD 12 item/e cart="},
        {{{"ga_type", "resource"}, {"resource_amount", 1.5}}, "ResourceEvent Source 1.5 gems e/e"},
        {{{"design_value", 2}}, "DesignEvent e value=2 { design_value: 2 }"}};
    for (const auto& [parameters, line] : cases) {
        Await(adapter->SendAsync(EventFactory::From("e", parameters), {}));
        EXPECT_EQ(TestLog::Count(LogLevel::Info, line), 1) << line;
    }
    // The option given at the start ties this property to the second custom dimension.
    adapter->SetUserProperty("mood", "calm");
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "SetCustomDimension02 calm"), 1);
}

TEST_F(ServicesTest, AJournalKeepsItsNewestLinesWithinItsSize) {
    ServiceJournal journal("small", 200);
    // Fifty lines exceed the size of 200, so older ones have to make way. Between four and eight
    // remain, and the last one written is among them.
    for (int i = 0; i < 50; ++i) journal.Append("line", Json::Object({{"n", i}}));
    const auto lines = journal.Read();
    EXPECT_EQ(lines.back()["n"].AsInt(), 49);
    EXPECT_THAT(lines.size(), testing::AllOf(testing::Gt(3), testing::Lt(9)));
}

using ServicesDeathTest = ServicesTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST_F(ServicesDeathTest, AnUncaughtErrorIsReportedAsFatal) {
    Boot();
    // The statement runs in a child process. Terminating inside the handler keeps the exception
    // current, so its text can still be read, and the parent sees the report only because the
    // journal is stored outside the child's memory.
    EXPECT_DEATH(try { throw Error("cat on the keyboard"); } catch (...) { std::terminate(); }, "");
    EXPECT_THAT(Column(DesktopCrashService::Current().Journal, "fatal", "error"),
                ElementsAre("Error: cat on the keyboard"));
}

TEST(Tcf, PurposesOneAndEightDecide) {
    // Each pair holds whether the regulation applies and one digit per purpose, counted from one.
    // Zero grants without any digits. "10000001" has purposes one and eight and grants; "1111111"
    // ends before the eighth and refuses. A missing or foreign flag, missing digits or a stray
    // character leave the question open.
    const std::pair<TcfSnapshot, std::optional<bool>> cases[] = {{{0, {}}, true},
                                                                 {{1, "10000001"}, true},
                                                                 {{1, "1111111"}, false},
                                                                 {{1, "0111111111"}, false},
                                                                 {{1, {}}, std::nullopt},
                                                                 {{1, "1111x111"}, std::nullopt},
                                                                 {{{}, "11111111"}, std::nullopt},
                                                                 {{2, "11111111"}, std::nullopt}};
    for (const auto& each : cases) {
        EXPECT_EQ(TcfConsentMapper::MapAnalyticsConsent(each.first), each.second) << &each - cases;
    }
    // The country decides and not the language, so French in Canada is outside the region, as is a
    // locale that names no country.
    EXPECT_TRUE(DesktopConsentPlatform::IsRegulatedLocale("de_DE.UTF-8"));
    EXPECT_FALSE(DesktopConsentPlatform::IsRegulatedLocale("fr_CA"));
    EXPECT_FALSE(DesktopConsentPlatform::IsRegulatedLocale("C"));
}

TEST(TestDeviceIdHasher, ListsEachSpellingOnce) {
    // Digits have no case, so "123" gives one MD5 hash in upper-case and lower-case hex. "aB" can
    // be hashed as it stands, in capitals or in small letters, which makes three hashes in two
    // spellings each, or six.
    EXPECT_THAT(TestDeviceIdHasher::ComputeCandidateHashes("123"),
                ElementsAre("202CB962AC59075B964B07152D234B70", "20afc63422f93c1d3adf1ba1802f9049"));
    EXPECT_EQ(TestDeviceIdHasher::ComputeCandidateHashes("aB").size(), 6u);
}

}  // namespace
}  // namespace qm
