/*
 * Turns a tracked event either into an immediate send or into one queue entry per targeted
 * provider. Before start-up is done, events wait in a bounded buffer, which DrainPreInitBuffer
 * later feeds to TrackInternal, the path that later events take directly. Enriching and queueing
 * run on the calling thread, while immediate sends and critical flushes are posted to the main
 * thread. An immediate send that does not settle falls back to the queue.
 */
#include <algorithm>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/generated/AnalyticsEventCatalog.h"
#include "analytics/pipeline/AnalyticsCore.h"
#include "core/text/Strings.h"
#include "framework/core/PlatformNetworkMonitor.h"

namespace qm {

void AnalyticsCore::Track(AnalyticsEvent event) {
    ThrowIfDisposed();
    if (event.InstanceId.empty()) throw ArgumentError("AnalyticsEvent.InstanceId must be provided. Use EventFactory.");
    if (!_initialized) {
        const std::scoped_lock lock(_preInitGate);
        // Asked again under the lock, for the drain may have finished since the first look.
        // Without this the event would land in a buffer that is not drained again.
        if (!_initialized) {
            if (_preInitBuffer.size() < MaxPreInitEvents) _preInitBuffer.push_back(std::move(event));
            return;
        }
    }
    TrackInternal(std::move(event));
}

std::vector<AnalyticsEvent> AnalyticsCore::SnapshotPreInitBuffer() const {
    const std::scoped_lock lock(_preInitGate);
    return _preInitBuffer;
}

void AnalyticsCore::DrainPreInitBuffer() {
    std::unique_lock lock(_preInitGate);
    // Events tracked while the lock was open need another round. If 3 wait and handling them
    // tracks 1 more, the second round takes that 1 and the third check finds nothing. The flag is
    // then set under the same lock, so no event slips in between.
    while (!_preInitBuffer.empty()) {
        auto waiting = std::exchange(_preInitBuffer, {});
        // Providers and error handlers may track events of their own.
        lock.unlock();
        for (AnalyticsEvent& event : waiting) TrackInternal(std::move(event));
        lock.lock();
    }
    _initialized = true;
}

void AnalyticsCore::TrackInternal(AnalyticsEvent event) {
    EnrichEvent(event);
    if ((event.IsCritical() || _config.Flush.Mode == FlushMode::Immediate) && ShouldSendImmediately()) {
        RunOnMainThread([this, event] { SendImmediateAsync(event).Forget(); });
        return;
    }
    EnqueueToQueue(event);
    _flushScheduler->RequestFlush(event.IsCritical());
    if (event.IsCritical()) RunOnMainThread([this, id = event.SpecEventId] { FlushCriticalAsync(id).Forget(); });
}

void AnalyticsCore::EnrichEvent(AnalyticsEvent& event) const {
    // Metadata of any kind already on the event stops the lookup, so it is left exactly as it
    // came.
    if (!_dependencies.Catalog || !event.ProviderMetadata.empty()) return;
    const auto* definition = _dependencies.Catalog(event.SpecEventId);
    if (definition && !definition->AdjustToken.empty()) {
        event.ProviderMetadata.emplace(AnalyticsEvent::AdjustTokenMetadataKey, definition->AdjustToken);
    }
}

bool AnalyticsCore::ShouldSendToProvider(std::string_view eventId, std::string_view providerName) const {
    const auto* definition = _dependencies.Catalog ? _dependencies.Catalog(eventId) : nullptr;
    // An uncatalogued event, or one with no targets listed, goes to every provider. With targets a
    // and b, a provider named A passes and one named C does not.
    if (!definition || definition->TargetProviders.empty()) return true;
    return std::ranges::any_of(definition->TargetProviders,
                               [&](std::string_view target) { return EqualsIgnoreCase(target, providerName); });
}

QueueWriteResult AnalyticsCore::Enqueue(const AnalyticsEvent& event, const ProviderMeta& provider, std::int64_t now) {
    const std::scoped_lock lock(_consentGate);
    return _queueManager->EnqueueEvent(event, provider, event.IsCritical(), _consent.Allows(provider.Channel), now);
}

void AnalyticsCore::EnqueueToQueue(const AnalyticsEvent& event) {
    const auto now = Now();
    for (const auto& provider : _providerHost->AnalyticsProviders()) {
        const std::string& name = provider->Meta.Name;
        if (!ShouldSendToProvider(event.SpecEventId, name)) continue;
        if (Enqueue(event, provider->Meta, now) != QueueWriteResult::Dropped) continue;
        Analytics::ReportError(
            {.Type = AnalyticsErrorType::QueueOverflow,
             .Message = fmt::format("Event '{}' dropped for provider '{}' (queue full).", event.SpecEventId, name),
             .EventId = event.SpecEventId,
             .ProviderName = name});
    }
}

// Started with Forget, so nobody awaits it and failures must be caught here. The id is taken by
// value because the lambda that passes it may be gone before the flush ends.
Task<> AnalyticsCore::FlushCriticalAsync(std::string eventId) {
    try {
        co_await FlushSchedulerAndProvidersAsync({});
    } catch (...) {
        ReportCaughtFailure(AnalyticsErrorType::FlushFailure, "Critical flush failed: ", eventId);
    }
}

bool AnalyticsCore::ShouldSendImmediately() const {
    // Without a monitor the provider host is a custom one, and answers for being offline itself.
    const bool isOnline = !_dependencies.Network || _dependencies.Network->IsOnline();
    return isOnline && MaySend(AnalyticsChannel::Analytics) && !_providerHost->AnalyticsProviders().empty();
}

Task<> AnalyticsCore::SendImmediateAsync(AnalyticsEvent event) {
    for (const auto& provider : _providerHost->AnalyticsProviders()) {
        const ProviderMeta& meta = provider->Meta;
        if (!ShouldSendToProvider(event.SpecEventId, meta.Name) || !provider->IsReady()) continue;
        try {
            // Consent may have been withdrawn on the way from the tracking thread.
            if (MaySend(meta.Channel)) {
                const auto envelope = DispatchEnvelope::Create(event, meta, *_dependencies.MappingStrategy, Now());
                if ((co_await _providerHost->SendAsync(provider, envelope, {})).IsSettled()) continue;
            }
        } catch (...) {
            // The queue tries again, and reports it if that fails too.
        }
        // Reached when consent is missing, the send did not settle or something threw. If the
        // first of two providers settles and the second fails, only the second gets a queue entry.
        Enqueue(event, meta, Now());
    }
}

}  // namespace qm
