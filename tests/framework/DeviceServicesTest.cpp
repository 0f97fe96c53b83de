/*
 * Checks the services between the game and its device: notification permission, network state, log
 * policy and the back action. The tests change the desktop device's facts, answers or input and
 * watch what the services announce. RestartEngine separates what is stored from what lives only as
 * long as one run.
 */
#include <gmock/gmock.h>

#include "engine/Preferences.h"
#include "engine/input/Input.h"
#include "framework/core/BackActionInputDriver.h"
#include "framework/core/BackActionManager.h"
#include "framework/core/LogPolicy.h"
#include "framework/core/PermissionManager.h"
#include "framework/core/PlatformNetworkMonitor.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopPermissions.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using DeviceServicesTest = EngineTest;

TEST_F(DeviceServicesTest, NotificationsNeedPermissionFromApiLevel33On) {
    // The level is read from the "API-" part of the system's name, with or without text after it.
    // At 32 no permission is needed; a name without a level is treated the same way.
    const std::pair<const char*, PermissionStatus> cases[] = {
        {"Android OS 12 / API-32 (x)", PermissionStatus::Granted},
        {"Android OS 13 / API-33 (x)", PermissionStatus::Denied},
        {"Android OS 16 / API-36", PermissionStatus::Denied},
        {"Something else", PermissionStatus::Granted},
    };
    for (const auto& [system, expected] : cases) {
        DesktopDevice::Current().Facts.OperatingSystem = system;
        EXPECT_EQ(PermissionManager::Instance()->GetNotificationStatus(), expected) << system;
    }
}

TEST_F(DeviceServicesTest, EveryAnswerIsAnnouncedAndAGrantIsRemembered) {
    std::vector<bool> announced;
    const auto manager = PermissionManager::Instance();
    const auto watch = manager->OnNotificationConsentChanged.Watch([&](bool granted) { announced.push_back(granted); });
    for (const auto answer : {PermissionAnswer::Denied, PermissionAnswer::Granted, PermissionAnswer::Denied}) {
        DesktopPermissions::Current().Prompt = [answer](std::string) { return TaskFromResult(answer); };
        Await(manager->RequestNotificationPermissionAsync());
    }
    // The third answer is a denial, yet true is announced, because the earlier grant still stands.
    EXPECT_THAT(announced, testing::ElementsAre(false, true, true));

    RestartEngine();
    EXPECT_TRUE(PermissionManager::Instance()->IsNotificationGranted());
    DesktopPermissions::Current().SetAnswer(PostNotificationsPermission, PermissionAnswer::DeniedForGood);
    // Being denied for good outweighs the remembered grant.
    EXPECT_EQ(Await(PermissionManager::Instance()->RequestNotificationPermissionAsync()), PermissionStatus::Restricted);
}

TEST_F(DeviceServicesTest, OnlyComingBackOnlineIsAnnounced) {
    using enum Reachability;
    PlatformNetworkMonitor monitor;
    std::vector<Reachability> announced;
    const auto watch = monitor.OnlineStateChanged.Watch([&] { announced.push_back(monitor.GetNetworkType()); });
    // Going offline, staying offline and changing from mobile data to the local network are all
    // silent. Only the step from NotReachable to MobileData is announced, and the new type can
    // already be read inside the callback.
    for (const auto state : {MobileData, NotReachable, NotReachable, MobileData, LocalNetwork}) {
        DesktopDevice::Current().SetReachability(state);
        monitor.PollNetworkState();
    }
    EXPECT_THAT(announced, testing::ElementsAre(MobileData));
}

TEST_F(DeviceServicesTest, TheVerboseChoiceOutlastsARestart) {
    // The filter is global, so the one found at the start is put back however the test ends.
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    for (const bool isVerbose : {false, true}) {
        LogPolicy::SetVerbose(isVerbose);
        // Restarting between SetVerbose and Apply means that Apply can only know the choice from
        // what was stored.
        RestartEngine();
        LogPolicy::Apply();
        Log::Info("a detail");
        EXPECT_EQ(TestLog::Count(LogLevel::Info, "a detail"), isVerbose ? 1 : 0);
    }
    // A stored value other than 0 or 1 does not count as verbose.
    Preferences::SetInt("LogPolicy.Verbose", 2);
    EXPECT_FALSE(LogPolicy::ResolveDefaultVerbose());
}

TEST_F(DeviceServicesTest, AMeasurementKeepsItsLinesOverThePolicyUntilTheGameEnds) {
    const ScopeGuard restore([filter = Log::Filter()] { Log::SetFilter(filter); });
    LogPolicy::SetVerbose(false);
    // Lowers the limit to Info although verbose is off. Debug lies below it and is still dropped.
    LogPolicy::KeepFrom(LogLevel::Info);
    LogPolicy::Apply();
    Log::Info("measured");
    Log::Debug("too fine");
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "measured"), 1);
    EXPECT_EQ(TestLog::Count(LogLevel::Debug, "too fine"), 0);
    // Even a policy that would only let errors through is widened to Info.
    EXPECT_EQ(LogPolicy::Kept(LogLevel::Error), LogLevel::Info) << "as the boot's filter of a release build";

    // Unlike the verbose choice, this setting is not stored and ends with the run.
    RestartEngine();
    LogPolicy::Apply();
    Log::Info("after the game ended");
    EXPECT_EQ(TestLog::Count(LogLevel::Info, "after the game ended"), 0);
}

struct BackHandler final : IBackActionHandler, Tracked {
    BackHandler(std::string& asked, char name, int rank, bool consumes)
        : Asked(asked), Name(name), Rank(rank), Consumes(consumes) {}
    int Priority() const override { return Rank; }
    bool TryHandleBackAction(BackActionSource) override {
        Asked += Name;
        return Consumes;
    }

    std::string& Asked;
    char Name;
    int Rank;
    bool Consumes;
    // Declared last, so the other members are set before this handler is registered, and the
    // registration is the first member to be destroyed.
    BackActionRegistration Registration = BackActionManager::RegisterHandler(this);
};

TEST_F(DeviceServicesTest, BackGoesByPriorityThenToTheNewestUntilItIsConsumed) {
    std::string asked;
    BackHandler high(asked, 'h', 20, false), older(asked, 'o', 10, true), newer(asked, 'n', 10, false);
    BackHandler low(asked, 'l', 0, false);
    // The driver has to exist before the key press, as it turns the input into a back action.
    BackActionInputDriver::Instance();
    InputFeed::Back();
    Tick(3);
    // high comes first by rank but does not consume. newer and older share rank 10, so the newest
    // is asked first, and older consumes before low gets its turn.
    EXPECT_EQ(asked, "hno");

    // Running the registration takes the handler out, so older is missing from the second round.
    older.Registration.Run();
    // This handler is gone at the end of the statement. Its rank of 99 would put it first, yet no
    // 'x' appears below.
    BackHandler(asked, 'x', 99, true).Registration.Dismiss();
    // Nobody left consumes the action, so even low is asked and the request returns false.
    EXPECT_FALSE(BackActionManager::RequestBackAction(BackActionSource::UIBackButton));
    EXPECT_EQ(asked, "hnohnl");
}

}  // namespace
}  // namespace qm
