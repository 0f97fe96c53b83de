#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "platform/CrashService.h"
#include "platform/desktop/ServiceJournal.h"

namespace qm {

/// Writes lines of the kinds "nonFatal" and "fatal". Collection begins off.
class DesktopCrashService final : public ICrashService {
public:
    static constexpr std::size_t MaxBreadcrumbs = 100;
    static constexpr std::size_t MaxCustomKeys = 64;
    static constexpr int MaxTextLength = 1024;

    static DesktopCrashService& Current();

    ~DesktopCrashService() override { SetUncaughtErrorsFatal(false); }

    void SetCollectionEnabled(bool enabled) override { _isCollecting = enabled; }
    void SetUncaughtErrorsFatal(bool fatal) override;
    void RecordNonFatal(const std::exception_ptr& error) override { Record("nonFatal", error); }
    void LogBreadcrumb(std::string_view message) override;
    void SetCustomKey(std::string_view key, std::string_view value) override;
    void SetUserId(std::string_view userId) override;

    ServiceJournal Journal{"crashes"};

private:
    [[noreturn]] static void OnTerminate();
    void Record(std::string_view kind, const std::exception_ptr& error);

    std::atomic<bool> _isCollecting = false;
    /// Recursive, since the process may be terminated from inside any of these calls.
    std::recursive_mutex _gate;
    /// Set while this service's handler stands in its place.
    std::optional<std::terminate_handler> _previousHandler;
    std::deque<std::string> _breadcrumbs;
    JsonObject _customKeys;
    std::string _userId;
};

}  // namespace qm
