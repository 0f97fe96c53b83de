#pragma once

#include <exception>
#include <string_view>

namespace qm {

/// The service that collects crash reports. A report carries the latest breadcrumbs, the custom keys and the user id.
/// Any thread may call it.
class ICrashService {
public:
    virtual ~ICrashService() = default;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    /// Whether an error that ends the process is reported as a crash.
    virtual void SetUncaughtErrorsFatal(bool fatal) = 0;
    virtual void RecordNonFatal(const std::exception_ptr& error) = 0;
    virtual void LogBreadcrumb(std::string_view message) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
};

}  // namespace qm
