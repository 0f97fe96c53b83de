#include <cmath>
#include <span>
#include <vector>

#include "analytics/hosting/ProviderHost.h"
#include "app/auth/AuthManager.h"
#include "app/boot/GameRestart.h"
#include "app/time/ServerClockManager.h"
#include "app/time/TimeManager.h"
#include "core/json/Json.h"
#include "drive/Heap.h"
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
/// Less than one subscription or name kept by every boot. What is in flight when the heap is read varies by about a
/// kilobyte, which a fit over a hundred boots brings down to a few bytes a boot.
constexpr double AllowedBytesPerBoot = 32;

/// What a boot that failed to let go of something would add to, besides the heap.
struct Footprint {
    static Footprint Measure() {
        const auto auth = AuthManager::Instance();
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
            .Components = Scenes::FindComponents<Component>(Inactive::Include).size()};
    }

    std::vector<std::size_t> Handlers;
    std::size_t Components = 0;
};

/// The least-squares slope of the heap read after each boot: what a boot leaves behind, without the chance of any one
/// reading.
double GrowthPerBoot(std::span<const std::int64_t> heap) {
    const double meanBoot = static_cast<double>(heap.size() - 1) / 2;
    double meanBytes = 0;
    for (const std::int64_t bytes : heap) meanBytes += static_cast<double>(bytes) / static_cast<double>(heap.size());
    double covariance = 0;
    double variance = 0;
    for (std::size_t boot = 0; boot < heap.size(); ++boot) {
        const double fromMean = static_cast<double>(boot) - meanBoot;
        covariance += fromMean * (static_cast<double>(heap[boot]) - meanBytes);
        variance += fromMean * fromMean;
    }
    return covariance / variance;
}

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
    if (count < 2) throw ScriptError("growth needs two boots at least");
    Reboot(driver, WarmUpBoots);
    // The process starts the analytics providers once, each with a timeout, which would read as a shrinking heap.
    driver.Run(ProviderHost::InitializeTimeout);
    const Footprint before = Footprint::Measure();
    std::vector<std::int64_t> heap;
    // Made at its full size first, as its own growth would be read.
    heap.reserve(count);
    for (int i = 0; i < count; ++i) {
        Reboot(driver, 1);
        heap.push_back(HeapInUse());
    }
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
    const double growth = GrowthPerBoot(heap);
    if (growth > AllowedBytesPerBoot) throw ScriptError(fmt::format("the heap grew by {:.0f} bytes a boot", growth));
    Script::Print(Json::Object({{"heapBytes", heap.back()}, {"growthPerBoot", std::round(growth * 10) / 10}}));
}
QM_COMMAND("soak-reboots",
           "COUNT: start over that often, at least twice; fails if handlers, components or the heap grow", Soak);

}  // namespace
}  // namespace qm
