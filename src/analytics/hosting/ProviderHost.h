#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "analytics/config/RetryPolicy.h"
#include "analytics/hosting/ProviderContext.h"
#include "core/Handle.h"

namespace qm {

class INetwork;

using ProviderContexts = std::vector<std::shared_ptr<ProviderContext>>;

/// The pipeline's only way into a provider. Nothing that a provider throws gets past it.
///
/// Any thread may ask for the status and make the crash calls that give no task; the rest is for the main thread.
class IProviderHost {
public:
    virtual ~IProviderHost() = default;

    /// Makes the configured providers and starts them side by side. Fails only when a factory does, or on cancellation.
    virtual Task<> InitializeAsync(std::vector<ProviderConfig> configs, std::shared_ptr<RetryPolicy> retryPolicy,
                                   CancellationToken cancellation) = 0;
    /// Both lists are empty until every provider's start has ended, well or not. From then on any thread may read them.
    virtual const ProviderContexts& AnalyticsProviders() const = 0;
    virtual const ProviderContexts& CrashReporters() const = 0;
    /// Ignores case, and finds crash reporters too.
    virtual std::shared_ptr<ProviderContext> TryGetAnalyticsProvider(std::string_view name) const = 0;

    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetConsent(ConsentState consent) = 0;
    virtual std::vector<ProviderStatus> GetStatusSnapshot() const = 0;

    virtual Task<SendResult> SendAsync(std::shared_ptr<ProviderContext> context, const DispatchEnvelope& dispatch,
                                       CancellationToken cancellation) = 0;
    virtual Task<> FlushProvidersAsync(ProviderContexts contexts, CancellationToken cancellation) = 0;

    virtual Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) = 0;
    virtual void LogBreadcrumb(std::string_view message) = 0;
    virtual void SetCrashCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void SetCrashUserId(std::string_view identifier) = 0;
};

class ProviderHost final : public IProviderHost, public Shared {
public:
    static constexpr std::chrono::seconds InitializeTimeout{30};
    static constexpr std::string_view NotInitializedError = "provider_reported_not_initialized";

    explicit ProviderHost(std::shared_ptr<INetwork> network) : _network(std::move(network)) {}

    Task<> InitializeAsync(std::vector<ProviderConfig> configs, std::shared_ptr<RetryPolicy> retryPolicy,
                           CancellationToken cancellation) override;
    const ProviderContexts& AnalyticsProviders() const override { return _analyticsProviders; }
    const ProviderContexts& CrashReporters() const override { return _crashReporters; }
    std::shared_ptr<ProviderContext> TryGetAnalyticsProvider(std::string_view name) const override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetConsent(ConsentState consent) override;
    std::vector<ProviderStatus> GetStatusSnapshot() const override;
    Task<SendResult> SendAsync(std::shared_ptr<ProviderContext> context, const DispatchEnvelope& dispatch,
                               CancellationToken cancellation) override;
    Task<> FlushProvidersAsync(ProviderContexts contexts, CancellationToken cancellation) override;
    Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) override;
    void LogBreadcrumb(std::string_view message) override;
    void SetCrashCustomKey(std::string_view key, std::string_view value) override;
    void SetCrashUserId(std::string_view identifier) override;

private:
    void Clear();
    void Add(const std::shared_ptr<ProviderContext>& context);
    void SortByChannel();
    /// The ready providers that implement `Contract`.
    template <class Contract>
    std::vector<Contract*> ReadyProviders() const;
    std::vector<std::shared_ptr<ICrashReporter>> ReadyCrashReporters() const;

    std::shared_ptr<INetwork> _network;
    /// Held by the main thread to change the lists, and by the others to read them.
    mutable std::mutex _gate;
    ProviderContexts _providers;
    ProviderContexts _analyticsProviders;
    ProviderContexts _crashReporters;
};

}  // namespace qm
