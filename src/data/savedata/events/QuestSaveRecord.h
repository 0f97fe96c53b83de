/*
 * Counts progress toward a target and stops there: once complete, further amounts are ignored
 * until Reset, which keeps only the index.
 */
#pragma once

#include "core/Math.h"

namespace qm {

class JsonFields;

/// A counter that completes when it reaches its target.
struct QuestSaveRecord {
    int Index = 0;
    int TargetValue = 0;
    int CurrentProgress = 0;
    bool IsCompleted = false;
    bool IsRewarded = false;

    void AddProgress(int amount) {
        if (IsCompleted) return;
        CurrentProgress = SaturatingAdd(CurrentProgress, amount);
        IsCompleted = CurrentProgress >= TargetValue;
        // Drops the overshoot: 8 plus 5 toward a target of 10 is stored as 10.
        if (IsCompleted) CurrentProgress = TargetValue;
    }

    void Reset(int newTarget) { *this = {.Index = Index, .TargetValue = newTarget}; }
    void Describe(JsonFields& fields);
};

}  // namespace qm
