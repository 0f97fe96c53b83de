#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "analytics/hosting/ProviderHost.h"
#include "analytics/queue/QueueManager.h"

namespace qm {

/// Sends one batch, critical envelopes first, and sorts out what becomes of each: sent, held for consent, tried again
/// or given up. One flush runs at a time, on the main thread.
class DispatchProcessor final : public Shared {
public:
    using ConsentEvaluator = std::function<bool(AnalyticsChannel)>;

    DispatchProcessor(std::shared_ptr<IQueueManager> queueManager, std::shared_ptr<IProviderHost> providerHost,
                      std::shared_ptr<RetryPolicy> retryPolicy, ConsentEvaluator consentEvaluator,
                      std::shared_ptr<const IClock> clock);

    void Configure(const FlushPolicyConfig& flushConfig, std::int64_t holdDurationMs);

    /// Ends after the first batch in which nothing failed, or at the first send that finds the device offline. Whatever
    /// was not handled when it is cancelled or offline goes back to its queue.
    Task<> FlushAsync(CancellationToken cancellation = {});
    /// Whether the last flush found the device offline.
    bool EncounteredOffline() const { return _encounteredOffline; }

private:
    bool TakeBatch();
    /// Gives true when the batch's envelope at `index` is to be tried again.
    Task<bool> DispatchAsync(std::size_t index, CancellationToken cancellation);
    bool ShouldRetryAfter(const SendResult& result, DispatchEnvelope& envelope);

    std::shared_ptr<IQueueManager> _queueManager;
    std::shared_ptr<IProviderHost> _providerHost;
    std::shared_ptr<RetryPolicy> _retryPolicy;
    ConsentEvaluator _consentEvaluator;
    std::shared_ptr<const IClock> _clock;
    Envelopes _batchBuffer;
    int _maxBatch = FlushPolicyConfig().Count;
    std::int64_t _holdDurationMs = AnalyticsConstants::DefaultHoldDurationMs;
    bool _encounteredOffline = false;
};

}  // namespace qm
