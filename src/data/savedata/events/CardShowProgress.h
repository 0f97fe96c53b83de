#pragma once

#include <vector>

#include "data/savedata/events/ILiveOpsEventProgress.h"
#include "data/types/LiveOpsTypes.h"

namespace qm {

/// Progress in the card show: the board on the table and the targets found.
struct CardShowProgress final : ILiveOpsEventProgress {
    int CurrentStage = 0;  ///< 0 until the first board is dealt.
    std::vector<bool> IsTargetCard;
    std::vector<CardShowCardState> CardStates;
    int FoundInCurrentBoard = 0;
    int TotalFoundInStage = 0;
    int ClaimedStagesMask = 0;
    bool GrandRewardClaimed = false;

    int CardCount() const { return static_cast<int>(CardStates.size()); }

    // Cards off the board read as unrevealed misses and ignore what is set.
    CardShowCardState GetCardState(int card) const;
    void SetCardState(int card, CardShowCardState state);
    bool GetIsTargetCard(int card) const;

    bool IsStageClaimed(int stage) const { return StageMask::Has(ClaimedStagesMask, stage); }
    void MarkStageClaimed(int stage) { StageMask::Add(ClaimedStagesMask, stage); }

    void EnsureDefaults() override;
    void Describe(JsonFields& fields) override;
};

}  // namespace qm
