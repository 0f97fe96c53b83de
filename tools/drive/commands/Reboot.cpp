#include <malloc.h>

#include "app/auth/AuthManager.h"
#include "app/boot/GameRestart.h"
#include "app/time/ServerClockManager.h"
#include "app/time/TimeManager.h"
#include "core/json/Json.h"
#include "drive/Script.h"
#include "engine/Application.h"
#include "engine/scene/Scene.h"
#include "platform/Ports.h"
#include "platform/Shell.h"
#include "platform/cloud/PushMessaging.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

/// Caches and pools have reached their size after this many boots.
constexpr int WarmUpBoots = 5;
constexpr std::int64_t AllowedBytesPerBoot = 4 << 10;

/// What a boot that failed to let go of something would add to.
struct Footprint {
    static Footprint Measure() {
        const auto auth = AuthManager::Instance();
        const struct mallinfo2 heap = mallinfo2();
        return {
            .Handlers = {auth->OnStateChanged.SubscriberCount(), auth->OnSignInCompleted.SubscriberCount(),
                         auth->OnOwnershipEvaluated.SubscriberCount(), auth->OnRestartRequired.SubscriberCount(),
                         ServerClockManager::Instance()->OnServerTimeTampered.SubscriberCount(),
                         TimeManager::OnDailyReset().SubscriberCount(),
                         UIManager::Instance()->OnWindowShown.SubscriberCount(),
                         Application::OnPause().SubscriberCount(), Application::OnFocus().SubscriberCount(),
                         Scenes::OnLoaded().SubscriberCount(), SceneServices::OnServiceRegistered().SubscriberCount(),
                         Ports::Get<IShell>().OnLinkActivated.SubscriberCount(),
                         Ports::Get<IPushMessaging>().OnMessageReceived.SubscriberCount()},
            .Components = Scenes::FindComponents<Component>(Inactive::Include).size(),
            .HeapBytes = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd)};
    }

    std::vector<std::size_t> Handlers;
    std::size_t Components = 0;
    std::int64_t HeapBytes = 0;
};

void Reboot(Driver& driver, int count) {
    for (int i = 0; i < count; ++i) {
        GameRestart::RestartToBoot();
        driver.WaitFor("the boot", [] { return !GameRestart::IsBootSceneLoaded(); });
    }
    // The lines that the driver remembers are not the game's memory.
    driver.ForgetLog();
}

void RebootOnce(Driver& driver, const Arguments&) {
    GameRestart::RestartToBoot();
    driver.Tick();
}
QM_COMMAND("reboot", "ask the game to start over, without quitting", RebootOnce);

void Soak(Driver& driver, const Arguments& arguments) {
    const int count = arguments.Integer(0);
    Reboot(driver, WarmUpBoots);
    const Footprint before = Footprint::Measure();
    Reboot(driver, count);
    const Footprint after = Footprint::Measure();

    for (std::size_t i = 0; i < before.Handlers.size(); ++i) {
        if (after.Handlers[i] > before.Handlers[i]) {
            throw ScriptError(
                fmt::format("event {} went from {} handlers to {}", i, before.Handlers[i], after.Handlers[i]));
        }
    }
    if (after.Components > before.Components) {
        throw ScriptError(fmt::format("{} components were left behind", after.Components - before.Components));
    }
    const std::int64_t growth = (after.HeapBytes - before.HeapBytes) / std::max(count, 1);
    if (growth > AllowedBytesPerBoot) throw ScriptError(fmt::format("the heap grew by {} bytes a boot", growth));
    Script::Print(Json::Object({{"heapBytes", after.HeapBytes}, {"growthPerBoot", growth}}));
}
QM_COMMAND("soak-reboots", "COUNT: start over that often; fails if handlers, components or the heap grow", Soak);

}  // namespace
}  // namespace qm
