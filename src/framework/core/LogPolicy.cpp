/*
 * Derives the log filter from two process-wide values: the verbose flag and an optional level set
 * by `KeepFrom`. Each change of filter passes through `Kept`, so neither the boot nor the player's
 * choice can undo that level.
 */
#include "framework/core/LogPolicy.h"

#include <algorithm>
#include <clocale>
#include <optional>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"

namespace qm {
namespace {

constexpr std::string_view PrefVerboseKey = "LogPolicy.Verbose";
constexpr LogLevel ReleaseFilter = LogLevel::Warning;
constexpr LogLevel VerboseFilter = LogLevel::Debug;

ProcessState<bool> verbose;
ProcessState<std::optional<LogLevel>> kept;

}  // namespace

QM_FRAME_SYSTEM(BeforeFirstScene, InvariantCultureInitializer::Apply, -1000);

bool LogPolicy::IsVerbose() {
    return *verbose;
}

bool LogPolicy::ResolveDefaultVerbose() {
    return Preferences::GetBool(PrefVerboseKey, Application::IsDevelopmentBuild);
}

void LogPolicy::Apply() {
    *verbose = ResolveDefaultVerbose();
    ApplyCurrent();
}

void LogPolicy::ApplyCurrent() {
    Log::SetFilter(Kept(IsVerbose() ? VerboseFilter : ReleaseFilter));
}

void LogPolicy::KeepFrom(LogLevel level) {
    *kept = level;
    // Starts from the filter in force, so a later call with a higher level raises nothing until
    // `ApplyCurrent` runs.
    Log::SetFilter(Kept(Log::Filter()));
}

LogLevel LogPolicy::Kept(LogLevel filter) {
    // The lower level writes more: `Warning` with a kept `Debug` gives `Debug`.
    return kept->has_value() ? std::min(filter, **kept) : filter;
}

void LogPolicy::SetVerbose(bool isVerbose) {
    *verbose = isVerbose;
    Preferences::SetBool(PrefVerboseKey, isVerbose);
    Preferences::Flush();
    ApplyCurrent();
    // Written as a warning so that it also passes the release filter.
    Log::Warning("[LogPolicy] 상세 로그 {}", isVerbose ? "켜짐" : "꺼짐");
}

void InvariantCultureInitializer::Apply() {
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}

}  // namespace qm
