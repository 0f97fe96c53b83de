/*
 * Turns the experiment JSON into a pair of ids, holds one such pair for the process and passes it
 * on to analytics. Parsing does not store its result: Configure has to run before lookups or Push
 * can see it. Both ids must be present, otherwise the state counts as no experiment.
 */
#include "analytics/wiring/AbTestExperiment.h"

#include <utility>

#include "analytics/Analytics.h"
#include "analytics/config/AnalyticsConfig.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/json/Json.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

ProcessState<AbTestExperimentState> assignment;

/// Whoever sets up an experiment may well write a group as a bare number.
std::string ReadId(const Json& value) {
    // A null becomes an empty id, which HasExperiment() later rejects.
    if (value.IsNull()) return {};
    return value.IsNumber() ? value.Dump() : value.AsString();
}

}  // namespace

bool AbTestExperimentState::IsWithinUserPropertyValueLimit(std::string_view value) {
    // Counts UTF-16 units, not bytes: a Hangul syllable counts as one although it takes three
    // bytes in UTF-8.
    return Utf16Length(value) <= AnalyticsConstants::MaxUserPropertyValueLength;
}

AbTestExperimentState AbTestExperimentInfoParser::Parse(std::string_view experimentInfoJson,
                                                        const AbTestFailureReporter& onParseError) {
    // Blank input is an ordinary "no experiment" and is not reported.
    if (IsBlank(experimentInfoJson)) return {};
    try {
        const Json info = Json::Parse(experimentInfoJson);
        AbTestExperimentState state{ReadId(info["experiment_id"]), ReadId(info["group_id"])};
        // If just one id is filled in, control falls through to the empty state, again without a
        // report.
        if (state.HasExperiment()) return state;
    } catch (const FormatError& error) {
        if (onParseError) {
            onParseError(fmt::format("experiment_info 파싱 실패: {} (원문: {})", error.what(), experimentInfoJson));
        }
    }
    return {};
}

const AbTestExperimentState& AbTestExperimentProvider::Current() {
    return *assignment;
}

void AbTestExperimentProvider::Configure(AbTestExperimentState state) {
    *assignment = std::move(state);
}

std::optional<std::string> AbTestExperimentProvider::TryGetGroupId(std::string_view experimentId) {
    // The HasExperiment() test keeps an empty experimentId from matching the unassigned state.
    if (!assignment->HasExperiment() || assignment->ExperimentId != experimentId) return std::nullopt;
    return assignment->GroupId;
}

void AbTestUserPropertyBridge::Push() {
    const std::string value = assignment->BuildExpGroupValue();
    // Without an experiment the value is empty, passes this test and is sent as an empty string.
    if (AbTestExperimentState::IsWithinUserPropertyValueLimit(value)) {
        Analytics::SetUserProperty(ExpGroupPropertyName, value);
        return;
    }
    const std::string message = fmt::format(
        "[AbTest] exp_group 값 '{}'({}자)가 유저 속성 값 한도({}자)를 초과해 전송하지 않습니다. "
        "Firebase 콘솔의 experiment_id/group_id 길이를 줄이세요.",
        value, Utf16Length(value), AnalyticsConstants::MaxUserPropertyValueLength);
    Log::Error(message);
    Analytics::Diagnostics::LogBreadcrumb(message);
    // Keeps an earlier group from staying attached to the player once the new value is refused.
    Analytics::ClearUserProperty(ExpGroupPropertyName);
}

}  // namespace qm
