/*
 * Turns the app's life into calls on Analytics. `Update` polls the network and requests flushes on
 * two timers, and focus and pause changes are merged into one background state. Quitting runs a
 * flush with a time limit, in which the helpers pump the main thread themselves. At shutdown the
 * flush is repeated if the stored snapshot has fallen behind since.
 */
#include "analytics/AnalyticsLifecycleManager.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/pipeline/IAnalyticsCore.h"
#include "core/async/Workers.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace qm {
namespace {

// Together with the save limit, one quit flush waits for about 2.3 seconds at worst.
constexpr std::chrono::milliseconds QuitFlushLimit{300};
/// What a slow disk is given, after that, to take the snapshot.
constexpr std::chrono::milliseconds QuitSaveLimit{2000};

ProcessState<Handle<AnalyticsLifecycleManager>> instance;
ProcessState<bool> hasFlushedForQuit;
std::mutex monitorGate;
ProcessState<std::shared_ptr<PlatformNetworkMonitor>> monitor;

/// There are no more frames, so the workers' results are delivered from here. The limit is in real time, whatever
/// clock the game runs on: it is the operating system's patience.
void PumpUntilDone(const Task<>& task, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The limit is checked only between pumps, so a slow callback can overrun it. A task that is
    // already done returns without a sleep.
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        MainThread::Pump();
    }
}

void FlushForQuit() {
    *hasFlushedForQuit = true;
    const CancellationSource timeLimit;
    const Task<> quit = Analytics::NotifyQuitRequestedAsync(timeLimit.Token());
    PumpUntilDone(quit, QuitFlushLimit);
    // Gives up the sending but not the storing, which is what the second wait is for.
    timeLimit.Cancel();
    PumpUntilDone(quit, QuitSaveLimit);
    if (quit.IsCancelled()) {
        Log::Warning("[AnalyticsLifecycleManager] Flush timed out during quit ({}ms).", QuitFlushLimit.count());
    }
}

/// An object may track an event as it is destroyed, which would leave the snapshot behind the queues.
void FlushAgainIfChanged() {
    // Does nothing unless the quit flush has run, or while the snapshot is still current.
    if (!*hasFlushedForQuit || !Analytics::GetStatistics().IsSnapshotDirty) return;
    FlushForQuit();
    // Must follow the flush, which needs both the tasks and the workers to get through.
    AbandonAllTasks();
    Workers::Discard();
}

}  // namespace

QM_COMPONENT(AnalyticsLifecycleManager);
QM_FRAME_SYSTEM(BeforeFirstScene, AnalyticsLifecycleManager::Initialize);
QM_FRAME_SYSTEM(Shutdown, FlushAgainIfChanged);

void AnalyticsLifecycleManager::Initialize() {
    if (*instance) return;
    SceneObject::Create("[AnalyticsLifecycle]")->AddComponent<AnalyticsLifecycleManager>();
    Log::Info("[AnalyticsLifecycleManager] Initialized.");
}

std::shared_ptr<PlatformNetworkMonitor> AnalyticsLifecycleManager::GetNetworkMonitor() {
    // Locked because the first Analytics call, from whatever thread, builds the core and asks for
    // the monitor.
    const std::scoped_lock lock(monitorGate);
    if (!*monitor) *monitor = std::make_shared<PlatformNetworkMonitor>();
    return *monitor;
}

void AnalyticsLifecycleManager::EmitStartupLifecycleEvent() {
    // Only the first call resets the state; a later one leaves a known background state alone.
    if (!std::exchange(_didEmitStartupEvent, true)) _isBackgrounded = false;
}

void AnalyticsLifecycleManager::Awake() {
    // The spare instance returns before it subscribes, or quitting would flush once for each.
    if (*instance) {
        SetEnabled(false);
        Object().Destroy();
        return;
    }
    *instance = this;
    Object().KeepAcrossScenes();
    // The event comes after every component's own quit callback, and so after whatever those track.
    Application::OnQuit().Subscribe(this, [] { Guarded(FlushForQuit); });
}

void AnalyticsLifecycleManager::Start() {
    Application::OnLowMemory().Subscribe(this, &AnalyticsLifecycleManager::OnLowMemory);
    GetNetworkMonitor()->OnlineStateChanged.Subscribe(this, &AnalyticsLifecycleManager::OnNetworkOnline);
    EmitStartupLifecycleEvent();
}

void AnalyticsLifecycleManager::Update() {
    const double now = Time::Now();
    // Both times start at 0, so the first update polls and requests at once. The next time counts
    // from now and not from the missed one: a flush check at 5.0 sets 5.1, and if the next frame
    // comes only at 6.0, there is one request and the next is due at 6.1.
    if (now >= _nextNetworkPollTime) {
        _nextNetworkPollTime = now + NetworkPollInterval;
        GetNetworkMonitor()->PollNetworkState();
    }
    if (now >= _nextFlushCheckTime) {
        _nextFlushCheckTime = now + FlushCheckInterval;
        Analytics::RequestFlush();
    }
}

void AnalyticsLifecycleManager::HandleAppVisibilityChange(bool isBackgrounded, std::string_view source) {
    // Losing focus and being paused often come together. The first reports the change under its
    // own source, and the second finds the state already set and is dropped. The return works the
    // same way.
    if (std::exchange(_isBackgrounded, isBackgrounded) == isBackgrounded) return;
    Analytics::SetAppBackgrounded(isBackgrounded, source);
}

void AnalyticsLifecycleManager::OnLowMemory() {
    Log::Warning("[AnalyticsLifecycleManager] Low memory warning received.");
    Guarded(Analytics::NotifyLowMemory);
}

Task<> AnalyticsLifecycleManager::OnNetworkOnline() {
    Log::Info("[AnalyticsLifecycleManager] Network came online, triggering flush.");
    try {
        co_await Analytics::FlushAsync();
    } catch (...) {
        Log::Exception(std::current_exception());
        // Stays inside the catch block, since it rethrows the current exception. A cancellation is
        // logged above but raises no notice.
        ReportCaughtFailure(AnalyticsErrorType::FlushFailure, "Flush triggered by network-online failed: ");
    }
}

}  // namespace qm
