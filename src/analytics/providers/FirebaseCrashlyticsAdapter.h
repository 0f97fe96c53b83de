#pragma once

#include <atomic>

#include "analytics/hosting/Provider.h"

namespace qm {

/// Takes non-fatal reports, breadcrumbs, keys and the user id to the crash service. Until it is started it ignores
/// them.
class FirebaseCrashlyticsAdapter final : public ICrashReporter, public Shared {
public:
    static const ProviderDescriptor& Descriptor();

    std::string_view Name() const override { return ProviderNames::CrashReports; }
    bool IsInitialized() const override { return _isInitialized; }
    Task<> InitializeAsync(ProviderConfig config, CancellationToken cancellation) override;
    Task<> ReportCrashAsync(std::exception_ptr exception, CancellationToken cancellation) override;
    void LogBreadcrumb(std::string_view message) override;
    void SetCustomKey(std::string_view key, std::string_view value) override;
    void SetUserId(std::string_view identifier) override;

private:
    std::atomic<bool> _isInitialized = false;
};

using FirebaseCrashlyticsFactory = AdapterFactory<ICrashReporter, FirebaseCrashlyticsAdapter>;

}  // namespace qm
