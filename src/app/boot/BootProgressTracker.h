#pragma once

/// How far the start-up has come, for the loading bar.
namespace qm::BootProgressTracker {

/// From 0 to 1.
float Progress();
void Reset();
/// Begins again with that many equal steps.
void SetStepCount(int stepCount);
void ReportStepCompleted();
void Complete();

}  // namespace qm::BootProgressTracker
