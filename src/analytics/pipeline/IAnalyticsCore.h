/*
 * Declares the contract between the analytics facade and its implementation, and the counters that
 * it reports. Operations that may have to wait return a task and take a cancellation token; the
 * others return directly.
 */
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/config/AnalyticsConfig.h"
#include "analytics/hosting/ProviderStatus.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"

namespace qm {

// A copy of the core's counters, which does not follow later changes. The defaults describe a core
// that holds nothing and is not initialized.
struct AnalyticsStatistics {
    int PendingCount = 0;
    int PendingBytes = 0;
    int HoldCount = 0;
    int HoldBytes = 0;
    int CriticalCount = 0;
    std::int64_t LastSnapshotUnixMs = 0;
    bool IsSnapshotDirty = false;
    bool IsInitialized = false;
};

/// What stands behind the facade `Analytics`, where each operation is described.
class IAnalyticsCore {
public:
    virtual ~IAnalyticsCore() = default;

    virtual void Init(AnalyticsConfig config) = 0;
    virtual void Track(AnalyticsEvent event) = 0;
    virtual Task<> FlushAsync(CancellationToken cancellation) = 0;
    virtual void SetUserId(std::string userId) = 0;
    // The views are only sure to last for the call, so an implementation that keeps the text must
    // copy it.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual TextMap GetUserProperties() const = 0;
    virtual void SetConsent(ConsentState consent) = 0;
    virtual std::vector<ProviderStatus> GetProviderStatus() const = 0;
    virtual void SetAppBackgrounded(bool value, std::string_view source) = 0;
    virtual void RequestFlush(bool force) = 0;
    virtual void NotifyQuitRequested() = 0;
    virtual Task<> NotifyQuitRequestedAsync(CancellationToken cancellation) = 0;
    virtual void NotifyLowMemory() = 0;
    virtual AnalyticsStatistics GetStatistics() const = 0;
    virtual void LogBreadcrumb(std::string_view message) = 0;
    virtual void SetCrashCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void SetCrashUserId(std::string_view identifier) = 0;
    // The pointer shares ownership of the exception, so it stays alive while the task is
    // suspended.
    virtual Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) = 0;
};

}  // namespace qm
