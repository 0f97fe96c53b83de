/*
 * Breadcrumbs, custom keys and a user id gather in memory under one lock, and Record writes them
 * with each error as a single journal line. They gather even while collection is off, which stops
 * only Record. Fatal errors arrive through the process's terminate handler, which records and then
 * passes on to the handler that stood before.
 */
#include "platform/desktop/DesktopCrashService.h"

#include <cstdlib>
#include <utility>

#include "core/Error.h"
#include "core/Log.h"
#include "core/text/Unicode.h"
#include "platform/Ports.h"

namespace qm {

QM_DESKTOP_PORT(ICrashService, DesktopCrashService);

DesktopCrashService& DesktopCrashService::Current() {
    return Ports::GetAs<ICrashService, DesktopCrashService>();
}

void DesktopCrashService::SetUncaughtErrorsFatal(bool fatal) {
    const std::scoped_lock lock(_gate);
    // The optional marks the handler as installed even if the earlier one was null. Without that
    // check a second call would save OnTerminate as its own predecessor, and it would then call
    // itself.
    if (fatal && !_previousHandler) _previousHandler = std::set_terminate(OnTerminate);
    if (!fatal && _previousHandler) std::set_terminate(*std::exchange(_previousHandler, std::nullopt));
}

void DesktopCrashService::LogBreadcrumb(std::string_view message) {
    const std::scoped_lock lock(_gate);
    if (_breadcrumbs.size() == MaxBreadcrumbs) _breadcrumbs.pop_front();
    _breadcrumbs.push_back(TruncateUtf16(message, MaxTextLength));
}

void DesktopCrashService::SetCustomKey(std::string_view key, std::string_view value) {
    const std::scoped_lock lock(_gate);
    // Once 64 keys are held, a new one is ignored, but those already there can still change.
    if (_customKeys.size() < MaxCustomKeys || _customKeys.Contains(key)) {
        _customKeys.Set(key, TruncateUtf16(value, MaxTextLength));
    }
}

void DesktopCrashService::SetUserId(std::string_view userId) {
    const std::scoped_lock lock(_gate);
    _userId = userId;
}

void DesktopCrashService::OnTerminate() {
    const std::exception_ptr error = std::current_exception();
    std::terminate_handler next = nullptr;
    Guarded([&] {
        // Read before recording, so that it is known even if Record throws.
        next = Current()._previousHandler.value_or(nullptr);
        Current().Record("fatal", error);
    });
    if (next) next();
    // A terminate handler must not return, so this ends the process when there is no earlier
    // handler or it comes back.
    std::abort();
}

void DesktopCrashService::Record(std::string_view kind, const std::exception_ptr& error) {
    if (!_isCollecting) return;
    const std::scoped_lock lock(_gate);
    Journal.Append(kind, Json::Object({{"error", error ? Describe(error) : "Terminated without an error."},
                                       {"userId", _userId},
                                       {"keys", _customKeys},
                                       {"breadcrumbs", JsonArray(_breadcrumbs.begin(), _breadcrumbs.end())}}));
}

}  // namespace qm
