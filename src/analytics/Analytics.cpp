/*
 * Passes the facade's static calls on to one shared core, which is built on first use with the
 * default dependencies, so a call may come before `Init`. The gate guards the pointer alone:
 * `Core()` hands out a shared copy, and the call on it runs unlocked and keeps that core alive
 * even if another takes its place meanwhile. `ConfigureDependencies` and `InstallCore` replace the
 * core; only the former carries waiting events and user properties over. Error notices bypass the
 * core, so their subscribers outlast a replacement.
 */
#include "analytics/Analytics.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "analytics/AnalyticsError.h"
#include "analytics/AnalyticsLifecycleManager.h"
#include "analytics/events/EventFactory.h"
#include "analytics/generated/AnalyticsEventCatalog.h"
#include "analytics/pipeline/AnalyticsCore.h"
#include "analytics/storage/FileSystemStorage.h"
#include "core/ProcessState.h"
#include "core/async/Workers.h"
#include "framework/core/PermissionService.h"

namespace qm {
namespace {

std::mutex gate;
ProcessState<std::shared_ptr<IAnalyticsCore>> currentCore;
ProcessState<AnalyticsErrorNotice> errorNotice;

// The default dependencies are built with the gate held, so nothing that runs in there may come
// back to `Core()`: the mutex is not recursive and the thread would block on itself.
std::shared_ptr<IAnalyticsCore> Core() {
    const std::scoped_lock lock(gate);
    if (!*currentCore) *currentCore = std::make_shared<AnalyticsCore>(Analytics::BuildDefaultDependencies());
    return *currentCore;
}

}  // namespace

void Analytics::Init(AnalyticsConfig config) {
    Core()->Init(std::move(config));
}

void Analytics::Track(AnalyticsEvent event) {
    Core()->Track(std::move(event));
}

void Analytics::Track(std::string_view eventId, EventParams parameters) {
    Track(EventFactory::From(eventId, std::move(parameters)));
}

void Analytics::SetUserId(std::string userId) {
    Core()->SetUserId(std::move(userId));
}

void Analytics::SetUserProperty(std::string_view name, std::string_view value) {
    Core()->SetUserProperty(name, value);
}

void Analytics::SetUserProperties(const TextMap& properties) {
    // Each pair is a call of its own, so another thread can read the properties while only some
    // are set.
    for (const auto& [name, value] : properties) SetUserProperty(name, value);
}

void Analytics::ClearUserProperty(std::string_view name) {
    SetUserProperty(name, {});
}

TextMap Analytics::GetUserProperties() {
    return Core()->GetUserProperties();
}

void Analytics::SetConsent(ConsentState consent) {
    Core()->SetConsent(consent);
}

Task<> Analytics::FlushAsync(CancellationToken cancellation) {
    return Core()->FlushAsync(std::move(cancellation));
}

void Analytics::RequestFlush(bool force) {
    Core()->RequestFlush(force);
}

void Analytics::SetAppBackgrounded(bool value, std::string_view source) {
    Core()->SetAppBackgrounded(value, source);
}

void Analytics::NotifyQuitRequested() {
    Core()->NotifyQuitRequested();
}

Task<> Analytics::NotifyQuitRequestedAsync(CancellationToken cancellation) {
    return Core()->NotifyQuitRequestedAsync(std::move(cancellation));
}

void Analytics::NotifyLowMemory() {
    Core()->NotifyLowMemory();
}

std::vector<ProviderStatus> Analytics::GetProviderStatus() {
    return Core()->GetProviderStatus();
}

bool Analytics::HasReadyProvider(AnalyticsChannel channel) {
    // Looks through a snapshot of the states. A provider that is still starting does not count,
    // and a channel without providers gives false.
    return std::ranges::any_of(GetProviderStatus(), [channel](const ProviderStatus& status) {
        return status.Channel == channel && status.State == ProviderLifecycleState::Initialized;
    });
}

AnalyticsStatistics Analytics::GetStatistics() {
    return Core()->GetStatistics();
}

void Analytics::Diagnostics::LogBreadcrumb(std::string_view message) {
    Core()->LogBreadcrumb(message);
}

Task<> Analytics::Diagnostics::ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) {
    // The posted call arrives here again on the main thread and takes this branch. The lambda
    // holds its own copies of the exception and the token because it outlives the caller's frame;
    // cancelling still reaches the report, but its outcome reaches nobody.
    if (MainThread::IsCurrent()) return Core()->ReportCrashAsync(std::move(exception), std::move(cancellation));
    MainThread::Post([exception, cancellation] { ReportCrashAsync(exception, cancellation).Forget(); });
    return {};
}

void Analytics::Diagnostics::SetCustomKey(std::string_view key, std::string_view value) {
    Core()->SetCrashCustomKey(key, value);
}

void Analytics::Diagnostics::SetUserId(std::string_view identifier) {
    Core()->SetCrashUserId(identifier);
}

AnalyticsErrorNotice& Analytics::OnError() {
    return *errorNotice;
}

bool Analytics::HasErrorSubscribers() {
    return errorNotice->HasSubscribers();
}

void Analytics::ReportError(const AnalyticsError& error) {
    errorNotice->Raise(error);
}

AnalyticsCoreDependencies Analytics::BuildDefaultDependencies() {
    // The network monitor has to be the one that AnalyticsLifecycleManager polls and subscribes
    // to, so it is fetched from there and not made here like the others.
    return {.Clock = std::make_shared<SystemClock>(),
            .Network = AnalyticsLifecycleManager::GetNetworkMonitor(),
            .Storage = std::make_shared<FileSystemStorage>(),
            .MainThreadDispatcher = std::make_shared<TaskMainThreadDispatcher>(),
            .MappingStrategy = std::make_shared<DefaultEventMappingStrategy>(),
            .PermissionService = PermissionServiceFactory::Create(),
            .Catalog = &AnalyticsEventCatalog::TryGet};
}

void Analytics::ConfigureDependencies(const AnalyticsCoreDependencies& dependencies) {
    const std::scoped_lock lock(gate);
    // The cast gives null both when there is no core yet and when the core is of another kind. The
    // next check tells them apart: no core is fine, another kind is refused.
    const auto previous = std::dynamic_pointer_cast<AnalyticsCore>(*currentCore);
    if (*currentCore && !previous) {
        throw InvalidOperationError(
            "Cannot configure dependencies after Analytics has been customized. "
            "Call ConfigureDependencies() before any other Analytics API.");
    }
    // Both checks come before any change, so a refused call leaves the current core working as it
    // was.
    if (previous && previous->HasInitializationStarted()) {
        throw InvalidOperationError("Cannot configure dependencies after Analytics initialization has started.");
    }
    auto next = std::make_shared<AnalyticsCore>(dependencies);
    if (previous) {
        next->RestoreUserProperties(previous->SnapshotUserProperties());
        // The events go straight to `next`. `Analytics::Track` would ask for the gate that this
        // method already holds.
        for (AnalyticsEvent& event : previous->SnapshotPreInitBuffer()) next->Track(std::move(event));
        previous->Dispose();
    }
    *currentCore = std::move(next);
}

void Analytics::InstallCore(std::shared_ptr<IAnalyticsCore> core) {
    const std::scoped_lock lock(gate);
    // After the swap the parameter holds the old core. Parameters are destroyed after local
    // variables, so the lock is released before the old core can be destroyed. Installing null
    // makes the next call build a default core.
    currentCore->swap(core);
}

}  // namespace qm
