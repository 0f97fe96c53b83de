#include "core/Log.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

#include "core/Error.h"
#include "core/ProcessState.h"

namespace qm::Log {
namespace {

std::atomic<LogLevel> filter = LogLevel::Debug;
const ResetHook ResetFilter([] { filter = LogLevel::Debug; });

// Recursive, so that a sink may itself log.
std::recursive_mutex sinkMutex;
Sink currentSink;

}  // namespace

void SetFilter(LogLevel lowest) {
    filter = lowest;
}

LogLevel Filter() {
    return filter;
}

void Write(LogLevel level, std::string_view text) {
    if (level < filter) return;
    const std::scoped_lock lock(sinkMutex);
    currentSink ? currentSink(level, text) : WriteToStandardError(level, text);
}

void WriteToStandardError(LogLevel level, std::string_view text) {
    static constexpr std::array Names{"debug", "info", "warning", "error", "exception", ""};
    std::fprintf(stderr, "%s: %.*s\n", Names[static_cast<size_t>(level)], static_cast<int>(text.size()), text.data());
}

Sink SetSink(Sink sink) {
    const std::scoped_lock lock(sinkMutex);
    return std::exchange(currentSink, std::move(sink));
}

void Exception(const std::exception& error) {
    Write(LogLevel::Exception, Describe(error));
}

void Exception(const std::exception_ptr& error) {
    Write(LogLevel::Exception, Describe(error));
}

}  // namespace qm::Log
