#pragma once

#include <fmt/format.h>
#include <exception>
#include <functional>
#include <string_view>

namespace qm {

enum class LogLevel { Debug, Info, Warning, Error, Exception, Off };

/// The game's log, usable from any thread. A lone argument is plain text, never a format string.
namespace Log {

using Sink = std::function<void(LogLevel, std::string_view)>;

/// Lines below this level are dropped before they are formatted. Errors are always worth reading, so the policy of a
/// build normally stops at `Error`.
void SetFilter(LogLevel lowest);
LogLevel Filter();
void Write(LogLevel level, std::string_view text);
/// The default destination of the log.
void WriteToStandardError(LogLevel level, std::string_view text);
/// Sends the log elsewhere (empty: back to standard error), and gives the sink that was in place.
Sink SetSink(Sink sink);

/// One level of the log, called like a function.
template <LogLevel Level>
struct Writer {
    void operator()(std::string_view text) const { Write(Level, text); }

    template <class First, class... Rest>
    void operator()(fmt::format_string<const First&, const Rest&...> format, const First& first,
                    const Rest&... rest) const {
        if (Level >= Filter()) Write(Level, fmt::vformat(format, fmt::make_format_args(first, rest...)));
    }
};

inline constexpr Writer<LogLevel::Debug> Debug;
inline constexpr Writer<LogLevel::Info> Info;
inline constexpr Writer<LogLevel::Warning> Warning;
inline constexpr Writer<LogLevel::Error> Error;

/// Logs an error with its kind and its inner errors.
void Exception(const std::exception& error);
void Exception(const std::exception_ptr& error);

}  // namespace Log

/// Calls `callback` and logs whatever it throws, so that one failure does not take its caller along.
template <class Callback>
void Guarded(Callback&& callback) noexcept {
    try {
        callback();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

}  // namespace qm
