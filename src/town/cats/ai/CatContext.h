#pragma once

#include <span>

#include "core/Enum.h"
#include "data/gamedata/rows/CatCareData.h"
#include "town/cats/CatFsmState.h"
#include "town/cats/CatTarget.h"

namespace qm {

QM_ENUM(CatActionId, None, Idle, Sleep, Groom, Knead, Move, Interact = 100);

/// What a cat knows at the moment of one decision. It only points at the candidates and the history.
struct CatContext {
    qm::HappinessState HappinessState = qm::HappinessState::Neutral;
    int HappinessValue = 0;
    CatFsmState CurrentState = CatFsmState::Idle;
    float StateElapsedSeconds = 0;
    CatActionId CurrentActionId = CatActionId::None;
    std::span<const CatTargetCandidate> Candidates;
    CatRecentTargetHistory* RecentTargets = nullptr;
    float Time = 0;
    float TargetingBlockedUntilTime = 0;
};

}  // namespace qm
