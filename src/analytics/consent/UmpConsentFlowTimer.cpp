/*
 * Measures the current phase against its limit and closes the flow once that limit is reached. One
 * table supplies both the limit and the name of the time-out, so the two cannot disagree. Entering
 * a phase restarts the clock, so unused time is not carried over.
 */
#include "analytics/consent/UmpConsentFlowTimer.h"

#include <limits>

namespace qm {
namespace {

struct Limit {
    // The defaults describe a phase without a limit.
    UmpConsentFlowTimeout Kind = UmpConsentFlowTimeout::None;
    float Seconds = std::numeric_limits<float>::infinity();
};

Limit LimitOf(UmpConsentFlowPhase phase) {
    switch (phase) {
        case UmpConsentFlowPhase::UpdatingConsentInfo:
            return {UmpConsentFlowTimeout::ConsentInfoUpdate, UmpConsentFlowTimer::ConsentInfoUpdateTimeoutSeconds};
        case UmpConsentFlowPhase::LoadingForm:
            return {UmpConsentFlowTimeout::FormLoad, UmpConsentFlowTimer::FormLoadTimeoutSeconds};
        case UmpConsentFlowPhase::WaitingForUserInput:
            return {UmpConsentFlowTimeout::UserInput, UmpConsentFlowTimer::UserInputTimeoutSeconds};
        default: return {};
    }
}

}  // namespace

float UmpConsentFlowTimer::GetTimeoutSeconds(UmpConsentFlowPhase phase) {
    return LimitOf(phase).Seconds;
}

UmpConsentFlowTimeout UmpConsentFlowTimer::ToTimeout(UmpConsentFlowPhase phase) {
    return LimitOf(phase).Kind;
}

void UmpConsentFlowTimer::EnterPhase(UmpConsentFlowPhase phase) {
    _phase = phase;
    _phaseElapsedSeconds = 0;
}

UmpConsentFlowTimeout UmpConsentFlowTimer::Tick(float deltaSeconds) {
    const Limit limit = LimitOf(_phase);
    // Zero, negative and NaN steps add nothing, and phases without a limit gather no time.
    if (limit.Kind != UmpConsentFlowTimeout::None && deltaSeconds > 0) _phaseElapsedSeconds += deltaSeconds;
    // Reaching the limit is enough: 9.5 seconds plus a tick of 0.5 ends a 10-second phase.
    if (_phaseElapsedSeconds < limit.Seconds) return UmpConsentFlowTimeout::None;
    EnterPhase(UmpConsentFlowPhase::Completed);
    return limit.Kind;
}

}  // namespace qm
