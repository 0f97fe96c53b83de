#pragma once

#include "core/Enum.h"

namespace qm {

QM_ENUM(UmpConsentFlowPhase, NotStarted, UpdatingConsentInfo, LoadingForm, WaitingForUserInput, Completed);
QM_ENUM(UmpConsentFlowTimeout, None, ConsentInfoUpdate, FormLoad, UserInput);

/// The phase of a consent flow, and how much of that phase's time limit is used.
class UmpConsentFlowTimer {
public:
    static constexpr float ConsentInfoUpdateTimeoutSeconds = 10;
    static constexpr float FormLoadTimeoutSeconds = 30;
    static constexpr float UserInputTimeoutSeconds = 600;

    /// Infinite for a phase that waits for nothing.
    static float GetTimeoutSeconds(UmpConsentFlowPhase phase);
    static UmpConsentFlowTimeout ToTimeout(UmpConsentFlowPhase phase);

    UmpConsentFlowPhase Phase() const { return _phase; }
    float PhaseElapsedSeconds() const { return _phaseElapsedSeconds; }
    bool IsCompleted() const { return _phase == UmpConsentFlowPhase::Completed; }

    void EnterPhase(UmpConsentFlowPhase phase);
    /// Completes the flow when its phase runs out of time, and then says which did.
    UmpConsentFlowTimeout Tick(float deltaSeconds);

private:
    UmpConsentFlowPhase _phase = UmpConsentFlowPhase::NotStarted;
    float _phaseElapsedSeconds = 0;
};

}  // namespace qm
