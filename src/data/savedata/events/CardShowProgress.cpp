/*
 * Guards access to the cards by index and brings the two parallel lists to one length.
 */
#include "data/savedata/events/CardShowProgress.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

CardShowCardState CardShowProgress::GetCardState(int card) const {
    return card >= 0 && card < CardCount() ? CardStates[card] : CardShowCardState::Unrevealed;
}

void CardShowProgress::SetCardState(int card, CardShowCardState state) {
    if (card >= 0 && card < CardCount()) CardStates[card] = state;
}

bool CardShowProgress::GetIsTargetCard(int card) const {
    // Checks its own list's length, which may differ from CardCount until EnsureDefaults has run.
    return card >= 0 && card < std::ssize(IsTargetCard) && IsTargetCard[card];
}

void CardShowProgress::EnsureDefaults() {
    RaiseToZero(CurrentStage, ClaimedStagesMask, FoundInCurrentBoard, TotalFoundInStage);
    // CardStates sets the length: 12 states with 10 flags gain two false flags.
    IsTargetCard.resize(CardStates.size());
    for (auto& state : CardStates) ResetIfUndefined(state);
}

}  // namespace qm
