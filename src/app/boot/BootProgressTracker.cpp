/*
 * Keeps the number of finished steps and the resulting fraction in one process-wide state.
 * `SetStepCount` has to come before `ReportStepCompleted`, which does nothing while the count is
 * 0.
 */
#include "app/boot/BootProgressTracker.h"

#include <algorithm>

#include "core/Log.h"
#include "core/ProcessState.h"

namespace qm::BootProgressTracker {
namespace {

struct Steps {
    int Count = 0;
    int Completed = 0;
    float Progress = 0;
};

ProcessState<Steps> TheSteps;

}  // namespace

float Progress() {
    return TheSteps->Progress;
}

void Reset() {
    *TheSteps = {};
}

void SetStepCount(int stepCount) {
    if (stepCount < 1) return Log::Error("[BootProgressTracker] Invalid step count: {}", stepCount);
    *TheSteps = {.Count = stepCount};
}

void ReportStepCompleted() {
    Steps& steps = *TheSteps;
    if (steps.Count < 1) return;
    // Capped, so surplus reports stay at 1. The third of 4 steps gives 0.75.
    steps.Completed = std::min(steps.Completed + 1, steps.Count);
    steps.Progress = static_cast<float>(steps.Completed) / static_cast<float>(steps.Count);
}

void Complete() {
    TheSteps->Completed = TheSteps->Count;
    // Set outright, as a count of 0 has no fraction.
    TheSteps->Progress = 1;
}

}  // namespace qm::BootProgressTracker
