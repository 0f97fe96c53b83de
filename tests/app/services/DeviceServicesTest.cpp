/*
 * Checks how device tier, automatic render quality, the daily and weekly rollover and local
 * notifications react to specs, frame times, the clock and saved state. The clock and the engine's
 * ticks are moved by hand, so results depend on exact times. Notification cases write the save,
 * let the manager schedule, and read the outcome back from the desktop notification center; some
 * restart the engine to see what lasts.
 */
#include "app/notifications/LocalNotificationManager.h"
#include "app/quality/RenderScaleApplier.h"
#include "app/time/TimeManager.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "engine/Preferences.h"
#include "engine/text/Localization.h"
#include "framework/core/PermissionManager.h"
#include "platform/desktop/DesktopPermissions.h"
#include "platform/desktop/phone/DesktopNotificationCenter.h"
#include "support/RulesTest.h"

namespace qm {
namespace {

TEST(DeviceTier, TheChipsNameDecidesOverTheNumbers) {
    // Equal numbers give High for llvmpipe and Low for Mali-G57, and Adreno 610 reaches Medium on
    // the smallest numbers. With an unknown name the numbers count: 4 as the third value gives Low
    // even beside 8000.
    const std::pair<DeviceSpecs, DeviceTier> cases[] = {
        {{8000, 2000, 8, "llvmpipe"}, DeviceTier::High},    {{4000, 2000, 8, "unknown"}, DeviceTier::Medium},
        {{8000, 2000, 4, "unknown"}, DeviceTier::Low},      {{8000, 2000, 8, "Mali-G57"}, DeviceTier::Low},
        {{2000, 200, 4, "Adreno 610"}, DeviceTier::Medium},
    };
    for (const auto& [specs, tier] : cases) EXPECT_EQ(specs.Tier(), tier) << specs.GraphicsDeviceName;
}

using AutoQualityTest = EngineTest;

TEST_F(AutoQualityTest, SlowFramesStepDownAndFastOnesBackUpToTheChoice) {
    const auto play = [this](float seconds, float frame) {
        for (float time = 0; time < seconds; time += frame) TheEngine().Tick(frame);
        return Quality::Current().RenderScale;
    };
    RenderScaleApplier::Install();
    AutoQualityManager::Instance()->SetUserQuality(QualityLevel::Mid);
    // Mid starts at 0.9. Frames of 0.021 leave it alone for 7.5 seconds and lower it within one
    // more. Recovery is slower: still absent after 68 fast seconds, and there after 150 more.
    EXPECT_EQ(play(20, 0.6f), 0.9f) << "spikes do not count";
    EXPECT_EQ(play(7.5f, 0.021f), 0.9f);
    EXPECT_EQ(play(1, 0.021f), 0.75f);
    EXPECT_EQ(play(68, 0.012f), 0.75f);
    EXPECT_EQ(play(150, 0.012f), 0.9f);
}

TEST_F(AutoQualityTest, ADetectionByAnOlderRuleIsMadeAgain) {
    Preferences::SetInt(AutoQualityManager::PrefAutoKey, 0);
    EXPECT_EQ(AutoQualityManager::Instance()->CurrentQuality(), QualityLevel::High);
    Preferences::SetInt(AutoQualityManager::PrefAutoKey, -4);
    // The manager has already settled on a quality, so a restart is needed for it to read the new
    // value.
    RestartEngine();
    EXPECT_EQ(AutoQualityManager::Instance()->CurrentQuality(), QualityLevel::Low);
}

using RolloverTest = RulesTest;

TEST_F(RolloverTest, DaysAndWeeksResetTheirOwnLimits) {
    LoadTables({{"data_shop", "Index,PurchaseLimitResetType\n1,None\n2,Daily\n3,Weekly\n"}});
    auto& records = CurrentSave().Shop().ShopSaveDataList();
    for (int index = 1; index <= 3; ++index) records.push_back(std::make_shared<ShopSaveRecord>(index, 1));
    int resets = 0;
    const auto watch = TimeManager::OnDailyReset().Watch([&] { ++resets; });
    // Each digit is a record's count, for no limit, daily and weekly: 1 was kept and 0 was reset.
    // All go back to 1 before the clock moves, so one step does not hide the next. A new session
    // asks for the rollover directly, while a running one must notice it in a tick.
    const auto countsAt = [&](const char* time, bool isNewSession) {
        for (const auto& record : records) record->PurchaseCount = 1;
        Clock::SetUtcNow(*DateTime::TryParseUtc(time));
        isNewSession ? TimeManager::Instance()->EvaluateDailyRollover() : Tick();
        return fmt::format("{}{}{}", records[0]->PurchaseCount, records[1]->PurchaseCount, records[2]->PurchaseCount);
    };
    EXPECT_EQ(countsAt("2026-06-10T15:30", true), "100") << "the first start ever";
    // The stored stamp uses a twelve-hour clock: 15:30 is written as 033000.
    EXPECT_EQ(CurrentSave().Meta().LastSessionDate(), "20260610033000");
    EXPECT_EQ(countsAt("2026-06-10T23:00", true), "111");
    EXPECT_EQ(countsAt("2026-06-14T00:10", true), "101") << "Sunday ends the week";
    EXPECT_EQ(countsAt("2026-06-14T23:59", false), "111");
    EXPECT_EQ(countsAt("2026-06-15T00:00", false), "100");
    // The 10th, the 14th and the 15th each bring a daily reset; the calls at 23:00 and 23:59 do
    // not.
    EXPECT_EQ(resets, 3);
    // Asked at the very start of a week, the answer is the next Monday, not the current one.
    EXPECT_EQ(TimeManager::TryGetNextPurchaseLimitResetLocal(PurchaseLimitResetType::Weekly, Clock::Now()),
              DateTime(2026, 6, 22));
}

class NotificationTest : public RulesTest {
protected:
    NotificationTest() {
        CurrentSave().SetLevel(10);
        Permit(PermissionAnswer::Granted);
        Manager();
    }

    static LocalNotificationManager& Manager() { return *LocalNotificationManager::Instance(); }
    static DesktopNotificationCenter& Center() { return DesktopNotificationCenter::Current(); }
    static void Permit(PermissionAnswer answer) {
        DesktopPermissions::Current().SetAnswer(PostNotificationsPermission, answer);
    }
    static std::int64_t InHours(int hours) { return Clock::UtcNow().AddHours(hours).ToUnixSeconds(); }

    // Writes each entry as id@day/hour with a space behind it, and checks on the way that none
    // lacks a title or text.
    static std::string Schedule() {
        std::string text;
        for (const auto& [id, notification] : Center().Scheduled()) {
            text += fmt::format("{}@{} ", id, notification.FireTimeLocal.Format("dd/HH"));
            EXPECT_FALSE(notification.Title.empty() || notification.Text.empty());
        }
        return text;
    }
};

TEST_F(NotificationTest, TheSetFollowsTheSave) {
    PlayerSaveData& save = CurrentSave();
    save.StrayFeed().State = StrayFeedState::Waiting;
    save.StrayFeed().WaitingEndAtEpochSeconds = InHours(1);
    // The case begins in hour 12 of the 10th. Of the upgrades ending in hours 17 and 15 only the
    // earlier is announced, as 10006@10/15.
    for (const int hours : {5, 3}) {
        const auto tile = save.PlacedTiles().emplace_back(std::make_shared<TownTilePlacementSaveRecord>());
        tile->State = TileObjectState::Upgrading;
        tile->UpgradeEndAt = InHours(hours);
    }
    save.CatPlayAction().CatPlayActionItemDict().Set(GameDataContainer::CatPlayActionsByIndex().begin()->first, 1);
    Manager().RegisterLocalNotifications();
    Manager().RecalculatePlayCatNotification();
    EXPECT_EQ(Schedule(), "10001@10/18 10002@13/18 10003@11/18 10005@10/13 10006@10/15 ");

    // Seven hours on it is hour 19, so the entries for 13, 15 and 18 that day are past.
    // Registering again must drop them and not move them to the next day.
    Clock::Advance(TimeSpan::FromHours(7));
    Manager().RegisterLocalNotifications();
    Manager().RecalculatePlayCatNotification();
    EXPECT_EQ(Schedule(), "10002@13/18 10003@11/18 ");
}

TEST_F(NotificationTest, ChangingTheLanguageRewritesWhatIsScheduled) {
    CurrentSave().CatPlayAction().CatPlayActionItemDict().Set(GameDataContainer::CatPlayActionsByIndex().begin()->first,
                                                              1);
    Localization::SetLanguage("Thai");
    Manager().RegisterLocalNotifications();
    Manager().RecalculatePlayCatNotification();
    const std::string schedule = Schedule();
    const auto texts = [] {
        std::string text;
        for (const auto& [id, notification] : Center().Scheduled()) text += notification.Title + notification.Text;
        return text;
    };
    EXPECT_EQ(texts().find(Localization::Get("AppName", "English")), std::string::npos);

    // No call to register follows: the language change itself must rewrite the texts, while ids
    // and times stay.
    Localization::SetLanguage("English");
    EXPECT_EQ(Schedule(), schedule) << "this evening's invitation stands too";
    for (const auto& [id, notification] : Center().Scheduled()) {
        EXPECT_EQ(notification.Title, Localization::Get("AppName", "English"));
        EXPECT_EQ(
            notification.Text,
            Localization::Get(id == 10002 ? "Notification/Local/Remind" : "Notification/Local/PlayCat", "English"))
            << id;
    }
    for (const auto& [id, channel] : Center().Channels()) EXPECT_EQ(channel.Name, "Quiltmoor") << id;
}

TEST_F(NotificationTest, ThePlayersSwitchHoldsUntilThePermissionChanges) {
    Manager().RegisterLocalNotifications();
    EXPECT_FALSE(Await(Manager().SetNotificationReceiveEnabledAsync(false)));
    EXPECT_EQ(Schedule(), "");
    // The permission is still granted here, and asking again must not undo the player's choice.
    Await(PermissionManager::Instance()->RequestNotificationPermissionAsync());
    EXPECT_FALSE(Manager().IsNotificationReceiveEnabled()) << "every boot asks again";

    Await(Manager().SetNotificationReceiveEnabledAsync(true));
    Permit(PermissionAnswer::DeniedForGood);
    Manager().RegisterLocalNotifications();
    EXPECT_EQ(Schedule(), "");
    RestartEngine();
    SaveDataController::Instance();
    EXPECT_FALSE(Manager().IsNotificationReceiveEnabled());
}

TEST_F(NotificationTest, WhatFellDueWhileTheGameWasClosedIsDeliveredOnce) {
    Manager().RegisterLocalNotifications();
    Tick();
    RestartEngine();
    // Two days on it is the 12th, so 10003, set for the 11th, is due and 10002 is not. The second
    // delivery must find nothing left.
    Clock::Advance(TimeSpan::FromDays(2));
    std::vector<int> delivered;
    const auto watch = Center().OnDelivered.Watch([&](const DeviceNotification& due) { delivered.push_back(due.Id); });
    Center().DeliverDue();
    Center().DeliverDue();
    EXPECT_EQ(delivered, std::vector{10003});
    EXPECT_EQ(Schedule(), "10002@13/18 ");
}

}  // namespace
}  // namespace qm
