/*
 * Plays whole ad sessions through the ad manager on top of the desktop mediation, with time
 * advanced by hand. A case sets the outcome, load error or presenter on the mediation, asks the
 * manager for an ad, and compares the callbacks, the recorded analytics and the saved counters.
 * Hooks on the manager carry input blocking, the offline notice, the tutorial and error reports
 * back to the case.
 */
#include "app/ads/AdManager.h"

#include "analytics/consent/AnalyticsConsentController.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "platform/desktop/DesktopConsentPlatform.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/phone/DesktopAdMediation.h"
#include "support/RecordedAnalytics.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

class AdManagerTest : public RulesTest {
protected:
    AdManagerTest() {
        CurrentSave().SetLevel(100);
        CurrentSave().Currency().SetAdSkipTicket(0);
        AdManager::Hooks().SetInputBlockCallback = [this](bool isBlocked) { IsBlocked = isBlocked; };
    }

    static AdManager& Ads() { return *AdManager::Instance(); }
    static DesktopAdMediation& Service() { return DesktopAdMediation::Current(); }

    void Start() {
        // Consent is updated before the manager's first use here, and the five ticks let loading
        // finish, so a case begins with an ad ready.
        DesktopConsentPlatform::Current().UpdateConsentInfo([](const auto&) {});
        Ads();
        Tick(5);
    }

    /// Asks for a rewarded ad, and tells which callbacks came.
    std::string Watch() {
        // Both callbacks append, so a second one would show as text such as paidNoAd; an equal
        // string proves that exactly one came.
        Results.clear();
        Ads().ShowRewardAd(
            AdEntryPoint::CoreRevive, [this] { Results += "paid"; },
            [this](AdFailure why) { Results += EnumName(why); });
        RunFor(3s);
        return Results;
    }

    void LeaveAndReturn() {
        Application::SetPaused(true);
        Application::SetPaused(false);
        RunFor(3s);
    }

    const std::shared_ptr<RecordedAnalytics> Recorded = RecordedAnalytics::Install();
    std::string Results;
    bool IsBlocked = false;
};

TEST_F(AdManagerTest, EveryEndingGivesExactlyOneCallback) {
    Start();
    // Two completed ads give a total of 2. All four runs make a request, but the failed one has
    // nothing to close, hence 3 closes.
    for (const auto& [outcome, result] : {std::pair{AdOutcome::Complete, "paid"},
                                          {AdOutcome::Close, "ClosedEarly"},
                                          {AdOutcome::Fail, "NoAd"},
                                          {AdOutcome::Complete, "paid"}}) {
        Service().Outcome = outcome;
        EXPECT_EQ(Watch(), result);
        EXPECT_FALSE(IsBlocked || Ads().IsAdBreakActive());
    }
    EXPECT_EQ(Preferences::GetInt("TotalWatchAdCount"), 2);
    EXPECT_EQ(Recorded->Count("ad_request"), 4);
    EXPECT_EQ(Recorded->Count("ad_close"), 3);
    EXPECT_EQ(Recorded->Last<std::string>("ad_close", "source"), "CoreRevive");
    EXPECT_EQ(Recorded->Last<std::string>("ad_fail", "fail_reason"), "NOT_READY");
}

TEST_F(AdManagerTest, ALateRewardDoesNotPayForTheNextAd) {
    Start();
    Service().Outcome = AdOutcome::Close;
    Watch();
    // This reward arrives after its ad was closed. If it were kept, the next ad, closed early as
    // well, would pay.
    Service().Events(AdKind::Rewarded).OnRewardReceived.Raise({});
    EXPECT_EQ(Watch(), "ClosedEarly");
}

TEST_F(AdManagerTest, OfflineOnlyATicketPays) {
    Start();
    int notices = 0;
    AdManager::Hooks().ShowOfflineNoticeCallback = [&] { ++notices; };
    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    CurrentSave().Currency().SetAdSkipTicket(1);
    // The first request spends the only ticket and pays offline; the second finds none, so it
    // fails and raises the single notice.
    EXPECT_EQ(Watch(), "paid");
    EXPECT_FALSE(Ads().IsRewardAdAvailable());
    EXPECT_EQ(Watch(), "Offline");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Recorded->Count("spend_virtual_currency"), 1);
}

TEST_F(AdManagerTest, TheAdWaitsForItsTutorial) {
    Start();
    std::function<void()> goOn;
    // Returning true tells the manager that the tutorial has taken over; the ad stays on hold
    // until the stored continuation runs.
    AdManager::Hooks().TryShowAdTutorialCallback = [&](auto continuation) { return (goOn = continuation), true; };
    EXPECT_EQ(Watch(), "");
    goOn();
    EXPECT_TRUE(IsBlocked);
    Tick(2);
    EXPECT_EQ(Results, "paid");
}

TEST_F(AdManagerTest, NothingLoadsBeforeConsent) {
    Ads().ShowBannerAd();
    Tick(5);
    EXPECT_FALSE(Service().IsReady(AdKind::Rewarded) || Service().IsBannerVisible());
    Start();
    AnalyticsConsentController::OnConsentApplied().Raise();
    Tick(2);
    // Nobody asks for the banner again after consent, so the earlier request must have been
    // remembered.
    EXPECT_TRUE(Ads().IsRewardedAdReady() && Service().IsBannerVisible() && Service().HasUserConsent());

    Ads().OnAdRemovalPurchased();
    Ads().ShowBannerAd();
    EXPECT_FALSE(Service().IsBannerVisible());
}

TEST_F(AdManagerTest, FailedLoadsBackOffAndAReturnCutsTheWaitShort) {
    Service().LoadError = AdErrorCode::NoFill;
    std::vector<int> seconds;
    Stopwatch sinceLast;
    const auto watch = Ads().OnRewardedAdReadyChanged.Watch([&] {
        seconds.push_back(static_cast<int>(sinceLast.Elapsed().TotalSeconds() + 0.5));
        sinceLast.Restart();
    });
    Start();
    // The waits double from 4 up to 64 seconds and add up to 192, within the limit of 200. The
    // return then brings the next try after 2 seconds instead of 64.
    RunUntil([&] { return seconds.size() == 8; }, 200);
    LeaveAndReturn();
    EXPECT_EQ(seconds, (std::vector{0, 4, 4, 8, 16, 32, 64, 64, 2}));
    EXPECT_EQ(Recorded->Count("ad_fail"), 0);
}

TEST_F(AdManagerTest, MoreCatsMeanFewerAppOpenAds) {
    Start();
    CurrentSave().Cats().clear();
    for (int i = 0; i < 9; ++i) {
        CurrentSave().Cats().push_back(std::make_shared<CatSaveRecord>());
        CurrentSave().Cats().back()->CatInstanceId = std::to_string(i);
    }
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        LeaveAndReturn();
        shown.push_back(Recorded->Count("ad_show"));
    }
    // Counts add up over the returns: with nine cats the third and the sixth show an ad.
    EXPECT_EQ(shown, (std::vector{0, 0, 1, 1, 1, 2}));
}

TEST_F(AdManagerTest, ADeferredAppOpenAdRespectsARemovalBoughtMeanwhile) {
    Start();
    // The pass without a purchase comes first because a removal would last into the next one.
    for (const bool buysRemoval : {false, true}) {
        Service().LoadError = AdErrorCode::NoFill;
        LeaveAndReturn();
        const int shown = Recorded->Count("ad_show");
        LeaveAndReturn();
        if (buysRemoval) Ads().OnAdRemovalPurchased();
        Service().LoadError.reset();
        RunFor(20s);
        EXPECT_EQ(Recorded->Count("ad_show"), shown + !buysRemoval);
    }
}

TEST_F(AdManagerTest, AnAdThatNeverEndsIsReported) {
    Start();
    const TaskSource<bool> never;
    int reports = 0;
    Service().Outcome = AdOutcome::Card;
    Service().Presenter = [&](AdKind) { return never.GetTask(); };
    AdManager::Hooks().ReportNonFatalCallback = [&](const std::exception&) { ++reports; };
    Watch();
    RunFor(400s);
    // Waiting alone brings five warnings and no report; the report needs a return to the game
    // while the ad is still open.
    EXPECT_EQ(TestLog::Count(LogLevel::Warning, "[SoftLockProbe]"), 5);
    EXPECT_EQ(reports, 0);

    LeaveAndReturn();
    RunFor(3s);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Recorded->Count("ad_show"), 1) << "coming back from an ad shows no app-open ad";
    Ads().ShowBannerAd();
    EXPECT_EQ(Recorded->CrashKeys["ad_state"], "rewarded");
    // Ending the ad lets the state fall back to the banner requested while it was open.
    never.SetResult(true);
    EXPECT_EQ(Recorded->CrashKeys["ad_state"], "banner_only");
}

}  // namespace
}  // namespace qm
