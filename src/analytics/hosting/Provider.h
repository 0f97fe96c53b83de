#pragma once

#include <exception>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/hosting/SendResult.h"
#include "core/Enum.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

/// What analytics providers and crash reporters share. Any operation of either may throw; the host catches it.
class IProviderLifecycle {
public:
    virtual ~IProviderLifecycle() = default;

    virtual std::string_view Name() const = 0;
    virtual bool IsInitialized() const = 0;
    /// May end without success, so `IsInitialized` is asked afterwards. It must end when `cancellation` fires.
    virtual Task<> InitializeAsync(ProviderConfig config, CancellationToken cancellation) = 0;
};

class ISendsEvents {
public:
    virtual ~ISendsEvents() = default;

    /// `event` is valid only until the call returns.
    virtual Task<SendResult> SendAsync(const AnalyticsEvent& event, CancellationToken cancellation) = 0;
    /// For a provider that holds events back.
    virtual Task<> FlushAsync(CancellationToken) { return {}; }
};

/// Takes events to one outside service. It may also implement any of the `ISupports` interfaces.
class IAnalyticsProvider : public IProviderLifecycle, public ISendsEvents {};
/// Marks a provider that must be called on the main thread.
class IMainThreadAnalyticsProvider : public IAnalyticsProvider {};
/// Marks a provider that any thread may call.
class IAsyncAnalyticsProvider : public IAnalyticsProvider {};

class ISupportsIdentity {
public:
    virtual ~ISupportsIdentity() = default;
    /// An empty id clears it.
    virtual void SetUserId(std::string_view userId) = 0;
};

class ISupportsUserProperties {
public:
    virtual ~ISupportsUserProperties() = default;
    /// An empty value clears the property.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
};

class ISupportsConsent {
public:
    virtual ~ISupportsConsent() = default;
    virtual void SetConsent(ConsentState state) = 0;
};

/// Takes crash reports to one outside service. Its breadcrumbs, keys and user id come from any thread.
class ICrashReporter : public IProviderLifecycle {
public:
    virtual Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) = 0;
    virtual void LogBreadcrumb(std::string_view message) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void SetUserId(std::string_view identifier) = 0;
};

enum class ProviderCapabilities {
    None = 0,
    UserId = 1 << 0,
    Consent = 1 << 1,
    EventBuffering = 1 << 2,
    UserProperties = 1 << 3,
    BusinessEvent = 1 << 4,
    ProgressionEvent = 1 << 5,
    ResourceEvent = 1 << 6,
    CrashReporting = 1 << 7,
    Breadcrumbs = 1 << 8,
    CustomKeys = 1 << 9,
    NonFatal = 1 << 10
};
QM_FLAGS(ProviderCapabilities);

/// What a service says it takes; 0 where it names no limit. The service applies them, not the pipeline.
struct ProviderLimits {
    int MaxParamCount = 0;
    int MaxEventNameLength = 0;
    int MaxParamKeyLength = 0;
    std::set<std::string> ReservedKeys;
    int MaxCustomKeys = 0;
    int MaxBreadcrumbs = 0;
    int MaxMessageLength = 0;
};

struct ProviderDescriptor {
    std::string Name;
    AnalyticsChannel Channel = AnalyticsChannel::Analytics;
    ProviderCapabilities Caps = ProviderCapabilities::None;
    ProviderLimits Limits;
    bool RequiresMainThread = false;
    std::string Version;
};

template <class Product>
class IFactoryOf {
public:
    virtual ~IFactoryOf() = default;

    virtual std::shared_ptr<Product> Create(const ProviderConfig& config) const = 0;
    virtual const ProviderDescriptor& Describe() const = 0;
};

using IProviderFactory = IFactoryOf<IAnalyticsProvider>;
using ICrashReporterFactory = IFactoryOf<ICrashReporter>;

/// The factory of an adapter that is made without arguments and has a static `Descriptor()`.
template <class Product, class Adapter>
class AdapterFactory final : public IFactoryOf<Product> {
public:
    std::shared_ptr<Product> Create(const ProviderConfig&) const override { return std::make_shared<Adapter>(); }
    const ProviderDescriptor& Describe() const override { return Adapter::Descriptor(); }
};

}  // namespace qm
