/*
 * Moves envelopes from the queues to their providers and puts back those worth another try.
 * FlushAsync repeats a cycle of taking a batch, dispatching it, returning the retries and backing
 * off. It stops when a batch leaves nothing to retry, nothing can be taken, the device is offline
 * or the flush is cancelled. The batch buffer and the offline flag are members that live across
 * awaits, so two flushes must not overlap.
 */
#include "analytics/pipeline/DispatchProcessor.h"

#include <algorithm>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/pipeline/Pools.h"
#include "engine/tasks/Waits.h"

namespace qm {
namespace {

/// The envelopes of one pass that are to be tried again.
class RetryLists {
public:
    // Gives the rented lists back to the pool on every way out of a flush, exceptions included.
    ~RetryLists() {
        Pool::Return(std::move(_normal));
        Pool::Return(std::move(_critical));
    }

    bool IsEmpty() const { return _normal->empty() && _critical->empty(); }
    void Add(DispatchEnvelope envelope) {
        (envelope.SourceEvent.IsCritical() ? _critical : _normal)->push_back(std::move(envelope));
    }
    /// The attempt number that decides how long to back off.
    int Attempt() const { return std::max({1, FirstAttempt(*_normal), FirstAttempt(*_critical)}); }
    void ReturnTo(IQueueManager& queues) {
        queues.ReturnToFront(*_normal);
        queues.RequeueCritical(*_critical);
    }

private:
    using Pool = ListPoolAdapter<DispatchEnvelope>;

    // Only the front envelope counts. Fronts with 2 and 3 attempts give attempt 3; an empty list
    // gives 0, and Attempt raises the result to at least 1.
    static int FirstAttempt(const Envelopes& list) { return list.empty() ? 0 : list.front().AttemptCount; }

    Pool::List _normal = Pool::Rent();
    Pool::List _critical = Pool::Rent();
};

}  // namespace

DispatchProcessor::DispatchProcessor(std::shared_ptr<IQueueManager> queueManager,
                                     std::shared_ptr<IProviderHost> providerHost,
                                     std::shared_ptr<RetryPolicy> retryPolicy, ConsentEvaluator consentEvaluator,
                                     std::shared_ptr<const IClock> clock)
    : _queueManager(std::move(queueManager)),
      _providerHost(std::move(providerHost)),
      _retryPolicy(std::move(retryPolicy)),
      _consentEvaluator(std::move(consentEvaluator)),
      _clock(std::move(clock)) {}

void DispatchProcessor::Configure(const FlushPolicyConfig& flushConfig, std::int64_t holdDurationMs) {
    // A count of 0 would leave no room in the batch, so at least 1 is used.
    _maxBatch = std::max(1, flushConfig.Count);
    _holdDurationMs = holdDurationMs < 1 ? AnalyticsConstants::DefaultHoldDurationMs : holdDurationMs;
}

Task<> DispatchProcessor::FlushAsync(CancellationToken cancellation) {
    _encounteredOffline = false;
    RetryLists retries;
    while (!cancellation.IsCancelled() && TakeBatch()) {
        for (std::size_t i = 0; i < _batchBuffer.size(); ++i) {
            // Once the device is found offline, the rest of the batch would only be told so too.
            if (cancellation.IsCancelled() || _encounteredOffline || co_await DispatchAsync(i, cancellation)) {
                // After cancellation or an offline send, the remaining envelopes come here
                // undispatched, with their attempt counts unchanged.
                retries.Add(std::move(_batchBuffer[i]));
            }
        }
        _batchBuffer.clear();
        if (retries.IsEmpty()) break;

        const int attempt = retries.Attempt();
        // Done before the wait, so the envelopes sit in the queues during the back-off and not in
        // this coroutine. The offline exit also needs them returned first.
        retries.ReturnTo(*_queueManager);
        if (_encounteredOffline) break;
        co_await Delay(std::chrono::milliseconds(_retryPolicy->GetDelayMs(attempt)), cancellation);
    }
}

bool DispatchProcessor::TakeBatch() {
    _queueManager->PruneHold(_clock->NowMonotonicMs(), _holdDurationMs, {});
    _batchBuffer.clear();
    _queueManager->DrainCritical(_maxBatch, _batchBuffer);
    // Normal envelopes get the room that critical ones leave: with a limit of 20 and 5 critical,
    // up to 15 are asked for.
    _queueManager->DequeueBatch(_maxBatch - static_cast<int>(_batchBuffer.size()), _batchBuffer);
    return !_batchBuffer.empty();
}

Task<bool> DispatchProcessor::DispatchAsync(std::size_t index, CancellationToken cancellation) {
    // This reference is used again after the send is awaited, so the buffer must not be cleared or
    // resized meanwhile.
    DispatchEnvelope& envelope = _batchBuffer[index];
    if (!_consentEvaluator(envelope.Provider.Channel)) {
        // Consent is judged at dispatch, not when the event was queued. The envelope has been
        // moved away here, so the answer must be false to keep the empty slot out of the retries.
        _queueManager->EnqueueHold(std::move(envelope), _clock->NowMonotonicMs());
        co_return false;
    }
    const auto provider = _providerHost->TryGetAnalyticsProvider(envelope.Provider.Name);
    if (!provider || provider->State() == ProviderLifecycleState::Failed) co_return false;
    // Finding the provider unready uses up an attempt. Were the limit 3, counts of 1 and 2 would
    // be retried and the third try would give up.
    if (!provider->IsReady()) co_return ++envelope.AttemptCount < AnalyticsConstants::MaxProviderReadyAttempts;
    co_return ShouldRetryAfter(co_await _providerHost->SendAsync(provider, envelope, cancellation), envelope);
}

bool DispatchProcessor::ShouldRetryAfter(const SendResult& result, DispatchEnvelope& envelope) {
    if (result.IsSettled()) return false;
    // Being offline is no attempt. Flushes come ten a second, and would use up an event's attempts in a moment.
    if (result.Outcome == SendOutcome::TransientFailure && result.IsOffline()) {
        _encounteredOffline = true;
        return true;
    }
    Analytics::ReportError({.Type = AnalyticsErrorType::ProviderFailure,
                            .Message = result.Message.empty() ? "Provider send failed." : result.Message,
                            .EventId = envelope.SourceEvent.SpecEventId,
                            .ProviderName = envelope.Provider.Name,
                            .Reason = result.Reason});
    // The raised count stays on the envelope when it is queued again, and later sets the back-off
    // through RetryLists::Attempt.
    return _retryPolicy->ShouldRetry(++envelope.AttemptCount);
}

}  // namespace qm
