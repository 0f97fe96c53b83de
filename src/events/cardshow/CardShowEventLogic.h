#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "data/types/LiveOpsTypes.h"
#include "logic/RuleObject.h"

namespace qm {

struct CardShowProgress;
struct CardShowStageData;

/// The card show: a token turns a card, and a stage is cleared by finding enough aces over as many boards as it takes.
/// A board that still hides aces stays on the table for the next stage. Reading never creates progress.
class CardShowEventLogic final : public RuleObject {
public:
    static constexpr int EventIndex = LiveOpsEventIds::CardShow;

    // One turn raises these in this order, each after its change is in the progress.

    /// The card, and whether it was a target.
    Event<int, bool> OnCardRevealed;
    /// Before the stage's number changes.
    Event<int> OnStageCleared;
    Event<> OnFinaleCleared;
    Event<> OnBoardReset;

    bool IsParticipationAllowed() const;
    bool IsEventCompleted() const;
    int GetCurrentStage() const;
    int GetMaxStage() const;
    const CardShowStageData* FindStageData(int stageIndex) const;
    /// Card backs until the first board is dealt.
    std::vector<CardShowCardState> GetCardStates() const;
    int GetFoundTargetCount() const;
    int GetStageTargetCount() const;
    int GetRemainingBoardTargetCount() const;

    bool CanFlipCard(int cardIndex) const;
    /// For the log; empty when nothing stands in the way.
    std::string DescribeFlipBlockReason(int cardIndex) const;
    bool FlipCard(int cardIndex);
    /// Reopens a running period that was marked completed although its finale was never reached.
    bool RepairSpuriousCompletion();

private:
    std::shared_ptr<CardShowProgress> GetOrCreateProgress();
    void GrantStageReward(CardShowProgress& progress);
    void AdvanceToNextStageOrFinale(CardShowProgress& progress);
};

}  // namespace qm
