/*
 * Checks the links that carry game state into analytics: the account, the user properties, the
 * experiment group and the playtime of the first session. Each test wires a real bridge or
 * tracker, changes what it watches and reads what reached the recorder that the fixture installs.
 * Some of them send only at the end of a frame or after a wait, so the tests move the clock or
 * tick before they look.
 */
#include <gmock/gmock.h>

#include "analytics/wiring/AbTestDeviceDiagnostics.h"
#include "analytics/wiring/AnalyticsCounterLogic.h"
#include "analytics/wiring/AnalyticsIdentityBridge.h"
#include "analytics/wiring/AnalyticsUserPropertyBridge.h"
#include "analytics/wiring/FirstSessionPlaytimeTracker.h"
#include "engine/Application.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopRemoteConfig.h"
#include "support/RecordedAnalytics.h"
#include "support/SaveTest.h"

namespace qm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Accounts final : Tracked {
    bool IsSignedIn() const { return !Id.empty(); }
    std::string UserId() const { return Id; }
    void Become(std::string id) {
        // The id changes before the events are raised, so a listener that asks for UserId already
        // gets the new account. An empty id means signed out and raises only the state change.
        Id = std::move(id);
        OnStateChanged.Raise(IsSignedIn());
        if (IsSignedIn()) OnSignInCompleted.Raise();
    }

    Event<> OnSignInCompleted;
    Event<bool> OnStateChanged;
    std::string Id;
};

class WiringTest : public SaveTest {
protected:
    // The whole time passes in one jump followed by one frame, so a tracker has to cope with a
    // step of any length.
    void Pass(double seconds) {
        Clock::Advance(TimeSpan::FromSeconds(seconds));
        Tick();
    }

    std::shared_ptr<RecordedAnalytics> Recorded = RecordedAnalytics::Install();
    Accounts Auth;
};

TEST_F(WiringTest, TheIdentityFollowsTheAccountOnce) {
    AnalyticsIdentityBridge::Wire(Handle(&Auth));
    // Wiring twice must not subscribe twice; the single login below would otherwise be two.
    AnalyticsIdentityBridge::Wire(Handle(&Auth));
    // Nobody was signed in before, so this must not be recorded as a logout.
    Auth.Become("");
    Auth.Become("A");
    AnalyticsIdentityBridge::AssertIdentityState();
    EXPECT_EQ(Recorded->CrashUserId, "A");
    EXPECT_TRUE(Recorded->UserProperties.contains("level"));

    Auth.Become("");
    EXPECT_THAT(Recorded->Ids(), ElementsAre("login", "logout"));
    EXPECT_THAT(Recorded->UserIds, ElementsAre("A", ""));
    EXPECT_THAT(Recorded->UserProperties, IsEmpty());
}

TEST_F(WiringTest, TheIdentityWaitsFifteenSecondsForAProvider) {
    Recorded->Providers.clear();
    AnalyticsIdentityBridge::Wire(Handle(&Auth));
    Auth.Become("A");
    RunFor(14.9f);
    EXPECT_THAT(Recorded->UserIds, IsEmpty());
    // At 15.2 seconds in all the wait is over, and the id is sent although there is still no
    // provider.
    RunFor(0.3f);
    EXPECT_THAT(Recorded->UserIds, ElementsAre("A"));
}

TEST_F(WiringTest, OnlyChangedPropertiesAreSentAtTheEndOfTheFrame) {
    AnalyticsUserPropertyBridge::Wire("SC-1");
    EXPECT_EQ(Recorded->UserProperties["language"], "English");
    EXPECT_EQ(Recorded->UserProperties["support_code"], "SC-1");

    Recorded->UserProperties.clear();
    // Of two changes in one frame only the last is sent. The watched ad changes the save too, but
    // none of the properties.
    Save().SetLevel(41);
    Save().SetLevel(42);
    GameLogic::AnalyticsCounter().RecordRewardedAdWatched(Save());
    EXPECT_THAT(Recorded->UserProperties, IsEmpty());
    Tick();
    EXPECT_EQ(Recorded->UserProperties, (TextMap{{"level", "42"}}));
    EXPECT_EQ(Save().Analytics().AdWatchCount(), 1);

    // Wiring again sends the full set at once, whether or not the values have changed.
    AnalyticsUserPropertyBridge::Wire("SC-1");
    EXPECT_EQ(Recorded->UserProperties.size(), 4u);
}

TEST_F(WiringTest, AForcedRefreshReportsTheNewGroupOrThatItFailed) {
    std::vector<std::string> parseErrors;
    // Does what a refresh needs in order: read the config, parse it, configure the provider, then
    // push. Push takes no arguments, so the provider must hold the new group before it is called.
    AbTestDeviceDiagnosticsBridge::Wire([&](const AbTestFailureReporter&) {
        const auto info = DesktopRemoteConfig::Current().GetString("experiment_info");
        AbTestExperimentProvider::Configure(
            AbTestExperimentInfoParser::Parse(info, [&](const std::string& text) { parseErrors.push_back(text); }));
        AbTestUserPropertyBridge::Push();
        return AbTestExperimentProvider::Current();
    });
    const auto refresh = [&](std::string info) {
        // The server function stays in place after this call returns, so it keeps its own copy of
        // the text.
        DesktopRemoteConfig::Current().Server = [info] {
            return TaskFromResult(JsonObject{{"experiment_info", info}});
        };
        // Tells a callback that never came from one that came with no value, which reads "failed".
        std::string result = "no answer";
        AbTestDeviceDiagnostics::Current().RequestForceRefresh(
            [&](auto answer) { result = answer.value_or("failed"); });
        Tick(2);
        return result;
    };

    // Joined by the underscore these make 20 + 1 + 15 = 36 characters, which is still accepted.
    // One more letter in the group makes the 37 that the log names, and the property is then gone.
    const std::string experiment(20, 'e'), group(15, 'g');
    const auto info = [&](std::string id) {
        return Json::Object({{"experiment_id", experiment}, {"group_id", id}}).Dump();
    };
    EXPECT_EQ(refresh(info(group)), experiment + "_" + group);
    EXPECT_EQ(Recorded->UserProperties["exp_group"], experiment + "_" + group);
    EXPECT_EQ(AbTestExperimentProvider::TryGetGroupId(experiment), group);

    refresh(info(group + "g"));
    EXPECT_TRUE(TestLog::TakeError("(37자)"));
    EXPECT_THAT(Recorded->UserProperties, IsEmpty());

    // A document without a group is no parse error, so only the broken one below adds to the list.
    EXPECT_EQ(refresh(R"({"experiment_id":"x"})"), "none");
    EXPECT_EQ(refresh("{oops"), "none");
    EXPECT_THAT(parseErrors, ElementsAre(testing::EndsWith("(원문: {oops)")));

    DesktopDevice::Current().SetReachability(Reachability::NotReachable);
    EXPECT_EQ(refresh(info(group)), "failed");
    EXPECT_TRUE(TestLog::TakeError("강제 갱신 실패"));
}

TEST_F(WiringTest, TheFirstSessionLeavesOutAdsAndAbsencesAndEndsWithALongOne) {
    const auto tracker = FirstSessionPlaytimeTracker::Instance();
    Pass(59);
    tracker->StartAdBreak();
    Pass(60);
    tracker->EndAdBreak();
    Application::SetPaused(true);
    Pass(179);
    Application::SetPaused(false);
    Tick();
    EXPECT_THAT(Recorded->Events, IsEmpty());
    // Only the first 59 seconds counted so far, as the ad and the pause are left out. These 62
    // make 121, which passes both marks in a single frame.
    Pass(62);
    EXPECT_THAT(Recorded->Ids(), ElementsAre("first_1min_complete", "first_2min_complete"));

    Application::SetFocused(false);
    Pass(100);
    Application::SetPaused(true);
    // Losing focus and then being paused is one absence: 100 + 80 = 180 seconds ends the session,
    // where 179 above did not.
    Pass(80);
    Application::SetPaused(false);
    Tick();
    EXPECT_FALSE(tracker);
}

TEST_F(WiringTest, OnlyARunShorterThanAMinuteGetsAnotherFirstSession) {
    FirstSessionPlaytimeTracker::Instance();
    Pass(30);
    RestartEngine();
    EXPECT_TRUE(FirstSessionPlaytimeTracker::Instance()->IsTracking());
    // The second run passes its first minute, so the third finds the first session used up.
    Pass(61);
    RestartEngine();
    EXPECT_FALSE(FirstSessionPlaytimeTracker::Instance()->IsTracking());
}

TEST_F(WiringTest, TheSixtiethMinuteEndsTheFirstSession) {
    const auto tracker = FirstSessionPlaytimeTracker::Instance();
    // One step over the full hour must still send each mark on the way.
    Pass(3600);
    EXPECT_EQ(Recorded->Events.size(), 17u);
    EXPECT_FALSE(tracker);
}

}  // namespace
}  // namespace qm
