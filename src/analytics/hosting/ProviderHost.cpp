/*
 * Starts the configured providers, then passes events, identity, consent and crash calls to those
 * that are ready. Each start is a task of its own that records its progress on a shared context;
 * when all have ended, the contexts are sorted into the analytics and crash lists that later calls
 * go through. Calls without a result fan out to the ready targets, while a send goes to one
 * context and turns exceptions into a `SendResult`. `_gate` is released before a provider is
 * called.
 */
#include "analytics/hosting/ProviderHost.h"

#include <algorithm>
#include <utility>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsError.h"
#include "analytics/hosting/ProviderRegistry.h"
#include "core/async/Combinators.h"
#include "core/text/Strings.h"
#include "engine/tasks/Waits.h"
#include "framework/core/PlatformNetworkMonitor.h"

namespace qm {
namespace {

using enum ProviderLifecycleState;
using Context = std::shared_ptr<ProviderContext>;

void ReportFailure(const ProviderContext& context, std::string message, std::exception_ptr exception = nullptr) {
    Analytics::ReportError({.Type = AnalyticsErrorType::ProviderFailure,
                            .Message = std::move(message),
                            .ProviderName = context.Meta.Name,
                            .Exception = std::move(exception)});
}

/// One attempt at starting a provider, recorded on its context. Gives what the provider threw, if anything.
Task<std::exception_ptr> TryInitialize(Context context, std::shared_ptr<IProviderLifecycle> provider,
                                       CancellationToken cancellation) {
    // Fires on the caller's cancellation or after 30 seconds, whichever comes first; the timeout
    // leaves the caller's own token untouched.
    const auto attempt = CancellationSource::Linked({cancellation});
    CancelAfter(attempt, ProviderHost::InitializeTimeout);

    std::exception_ptr failure;
    try {
        co_await provider->InitializeAsync(context->Configuration, attempt.Token());
        // Returning normally is not proof of a start: the provider has to say so itself, or the
        // attempt counts as failed.
        if (provider->IsInitialized()) {
            context->SetState(Initialized);
        } else {
            context->RecordFailure(std::string(ProviderHost::NotInitializedError));
        }
    } catch (...) {
        // Returned, not rethrown, so the retry loop goes on and the crash reporter's notice can
        // carry it. The state is left as it was, which is not `Initialized`, so callers test
        // `IsReady()`.
        failure = std::current_exception();
        context->RecordFailure(MessageOf(failure));
    }
    co_return failure;
}

Task<> InitializeWithRetries(Context context, std::shared_ptr<RetryPolicy> retryPolicy,
                             CancellationToken cancellation) {
    // `attempt` counts from zero: after the first failure the policy is asked `ShouldRetry(0)`,
    // and a yes waits for `GetDelayMs(1)` before the next round.
    for (int attempt = 0; !cancellation.IsCancelled(); ++attempt) {
        context->SetState(Initializing);
        co_await TryInitialize(context, context->Instance, cancellation);
        if (context->IsReady()) co_return;

        const std::string error = context->LastError();
        if (!retryPolicy->ShouldRetry(attempt)) {
            context->SetState(Failed, error);
            ReportFailure(*context, fmt::format("Provider '{}' failed to initialize: {}", context->Meta.Name, error));
            co_return;
        }
        context->SetState(Retrying, error);
        co_await Delay(std::chrono::milliseconds(retryPolicy->GetDelayMs(attempt + 1)), cancellation);
    }
}

Task<> InitializeCrashReporter(Context context, CancellationToken cancellation) {
    const auto failure = co_await TryInitialize(context, context->CrashReporter, cancellation);
    if (context->IsReady()) co_return;

    const std::string error = context->LastError();
    context->SetState(Failed, error);
    ReportFailure(*context, fmt::format("Crash reporter '{}' failed to initialize: {}", context->Meta.Name, error),
                  failure);
}

/// Runs a send and records its outcome. `send` is called before the first suspension, so it may capture references.
Task<SendResult> RecordSend(Context context, std::function<Task<SendResult>()> send) {
    SendResult result;
    try {
        result = co_await send();
    } catch (const CancelledError&) {
        // Cancellation counts as a transient timeout, so the event is not written off as
        // permanently refused.
        result = SendResult::Transient(SendFailureReason::Timeout, "canceled");
    } catch (...) {
        result = SendResult::Transient(SendFailureReason::ProviderError, MessageOf(std::current_exception()));
    }
    // A failed send changes the message and the time but not the state, so a ready provider is
    // still offered the next event. A privacy drop counts as a success here and clears the
    // message.
    if (result.IsSettled()) {
        context->RecordSuccess();
    } else {
        context->RecordFailure(result.Message.empty() ? "provider_send_failed" : result.Message);
    }
    co_return result;
}

// Call it from inside a catch block; `std::current_exception()` is null elsewhere.
void ReportFlushFailure(const ProviderContext& context) {
    const auto failure = std::current_exception();
    ReportFailure(context, fmt::format("Provider flush failed for '{}': {}", context.Meta.Name, MessageOf(failure)),
                  failure);
}

// `std::invoke` takes raw and shared pointers alike, so one template serves both kinds of list.
// The arguments go by const reference and are not moved, as the next target needs them too.
template <class Targets, class Method, class... Arguments>
void FanOut(const Targets& targets, Method method, const Arguments&... arguments) {
    for (const auto& target : targets) {
        try {
            std::invoke(method, target, arguments...);
        } catch (...) {
            // One provider's failure must not keep the call from the others.
        }
    }
}

auto HasName(std::string_view name) {
    return [name](const Context& context) { return EqualsIgnoreCase(context->Meta.Name, name); };
}

}  // namespace

Task<> ProviderHost::InitializeAsync(std::vector<ProviderConfig> configs, std::shared_ptr<RetryPolicy> retryPolicy,
                                     CancellationToken cancellation) {
    // `SortByChannel` appends, so without this a second initialization would add to the old lists.
    Clear();
    std::vector<Task<>> starts;
    for (const ProviderConfig& config : configs) {
        // A name registered as both kinds starts only as an analytics provider; a name found in
        // neither registry is skipped.
        if (const auto factory = ProviderRegistry::TryGetAnalytics(config.Name)) {
            const auto context =
                std::make_shared<ProviderContext>(config, factory->Create(config), factory->Describe());
            Add(context);
            starts.push_back(InitializeWithRetries(context, retryPolicy, cancellation));
        } else if (const auto crash = ProviderRegistry::TryGetDiagnostics(config.Name)) {
            const auto context = std::make_shared<ProviderContext>(config, crash->Create(config), crash->Describe());
            Add(context);
            starts.push_back(InitializeCrashReporter(context, cancellation));
        }
    }
    co_await WhenAll(std::move(starts));
    SortByChannel();
}

void ProviderHost::Clear() {
    const std::scoped_lock lock(_gate);
    _providers.clear();
    _analyticsProviders.clear();
    _crashReporters.clear();
}

void ProviderHost::Add(const Context& context) {
    const std::scoped_lock lock(_gate);
    // Two configurations whose providers resolve to one name, ignoring case, leave one entry: the
    // later context, in the earlier one's place.
    if (const auto same = std::ranges::find_if(_providers, HasName(context->Meta.Name)); same != _providers.end()) {
        *same = context;
    } else {
        _providers.push_back(context);
    }
}

// The channel decides, not the kind: a provider put on `Diagnostics` goes into the crash list
// although its `CrashReporter` is null, which is why `ReadyCrashReporters` tests for that.
void ProviderHost::SortByChannel() {
    const std::scoped_lock lock(_gate);
    for (const Context& context : _providers) {
        (context->IsAnalyticsChannel() ? _analyticsProviders : _crashReporters).push_back(context);
    }
}

Context ProviderHost::TryGetAnalyticsProvider(std::string_view name) const {
    const auto found = std::ranges::find_if(_providers, HasName(name));
    return found == _providers.end() ? nullptr : *found;
}

// The contexts own what these bare pointers refer to, so use them at once on the main thread,
// before the lists can change. No lock is taken because only that thread changes them.
template <class Contract>
std::vector<Contract*> ProviderHost::ReadyProviders() const {
    std::vector<Contract*> ready;
    for (const Context& context : _analyticsProviders) {
        auto* provider = dynamic_cast<Contract*>(context->Instance.get());
        if (provider && context->IsReady()) ready.push_back(provider);
    }
    return ready;
}

// Hands out owning pointers because callers use them after the lock is gone, and
// `ReportCrashAsync` holds them across suspensions, when a new start could clear the lists.
std::vector<std::shared_ptr<ICrashReporter>> ProviderHost::ReadyCrashReporters() const {
    const std::scoped_lock lock(_gate);
    std::vector<std::shared_ptr<ICrashReporter>> ready;
    for (const Context& context : _crashReporters) {
        if (context->CrashReporter && context->IsReady()) ready.push_back(context->CrashReporter);
    }
    return ready;
}

void ProviderHost::SetUserId(std::string_view userId) {
    FanOut(ReadyProviders<ISupportsIdentity>(), &ISupportsIdentity::SetUserId, userId);
}

void ProviderHost::SetUserProperty(std::string_view name, std::string_view value) {
    FanOut(ReadyProviders<ISupportsUserProperties>(), &ISupportsUserProperties::SetUserProperty, name, value);
}

void ProviderHost::SetConsent(ConsentState consent) {
    auto targets = ReadyProviders<ISupportsConsent>();
    for (const auto& reporter : ReadyCrashReporters()) {
        if (auto* target = dynamic_cast<ISupportsConsent*>(reporter.get())) targets.push_back(target);
    }
    FanOut(targets, &ISupportsConsent::SetConsent, consent);
}

std::vector<ProviderStatus> ProviderHost::GetStatusSnapshot() const {
    const std::scoped_lock lock(_gate);
    std::vector<ProviderStatus> statuses;
    for (const Context& context : _providers) statuses.push_back(context->ToStatus());
    return statuses;
}

Task<SendResult> ProviderHost::SendAsync(Context context, const DispatchEnvelope& dispatch,
                                         CancellationToken cancellation) {
    // These refusals return before `RecordSend`, so being offline or not yet started leaves the
    // recorded status alone. A crash reporter's context has no `Instance` and ends here as a
    // permanent failure.
    if (!context || !context->Instance) {
        return TaskFromResult(SendResult::Permanent(SendFailureReason::ProviderError, "provider_missing"));
    }
    if (!context->IsReady()) {
        return TaskFromResult(SendResult::Transient(SendFailureReason::NotInitialized, "provider_not_initialized"));
    }
    if (!_network->IsOnline()) return TaskFromResult(SendResult::Offline("offline"));
    return RecordSend(context, [&] { return context->Instance->SendAsync(dispatch.SourceEvent, cancellation); });
}

// Works on its own copy of the list, so a change to the host's lists during a suspension cannot
// break the loop. Providers flush one after another, and a cancelled token stops the loop before
// the next.
Task<> ProviderHost::FlushProvidersAsync(ProviderContexts contexts, CancellationToken cancellation) {
    for (const Context& context : contexts) {
        if (cancellation.IsCancelled()) break;
        if (!context->Instance || !context->IsReady()) continue;
        try {
            co_await context->Instance->FlushAsync(cancellation);
        } catch (const CancelledError&) {
            if (cancellation.IsCancelled()) ReportFlushFailure(*context);
        } catch (...) {
            ReportFlushFailure(*context);
        }
    }
}

Task<> ProviderHost::ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) {
    if (!exception) co_return;
    for (const auto& reporter : ReadyCrashReporters()) {
        try {
            co_await reporter->ReportCrashAsync(exception, cancellation);
        } catch (...) {
            // A notice of this would come straight back as another crash report.
        }
    }
}

void ProviderHost::LogBreadcrumb(std::string_view message) {
    FanOut(ReadyCrashReporters(), &ICrashReporter::LogBreadcrumb, message);
}

void ProviderHost::SetCrashCustomKey(std::string_view key, std::string_view value) {
    FanOut(ReadyCrashReporters(), &ICrashReporter::SetCustomKey, key, value);
}

void ProviderHost::SetCrashUserId(std::string_view identifier) {
    FanOut(ReadyCrashReporters(), &ICrashReporter::SetUserId, identifier);
}

}  // namespace qm
