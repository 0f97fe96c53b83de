#include "framework/core/LogPolicy.h"

#include <clocale>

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
    Log::SetFilter(IsVerbose() ? VerboseFilter : ReleaseFilter);
}

void LogPolicy::SetVerbose(bool isVerbose) {
    *verbose = isVerbose;
    Preferences::SetBool(PrefVerboseKey, isVerbose);
    Preferences::Flush();
    ApplyCurrent();
    Log::Warning("[LogPolicy] 상세 로그 {}", isVerbose ? "켜짐" : "꺼짐");
}

void InvariantCultureInitializer::Apply() {
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
}

}  // namespace qm
