/*
 * Holds at most one cat on offer for the whole process, with the phrase it is shown with. A rescue
 * differs from an adoption only by its instance id, which is empty for a new kind. Listeners hear
 * of each hold and each withdrawal, and read the new state through the accessors.
 */
#include "town/rules/cats/PendingCatAdoptSession.h"

#include <algorithm>
#include <utility>

#include "core/ProcessState.h"
#include "core/Random.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {
namespace {

constexpr int NoPhrase = -1;

struct Candidate {
    int CatId = 0;
    std::string RescueCatInstanceId;
    int PhraseIndex = NoPhrase;
};

ProcessState<Candidate> Held;
ProcessState<Event<>> Changed;

void HoldCandidate(int catId, std::string rescueCatInstanceId) {
    if (catId < 1) return PendingCatAdoptSession::Clear();
    Held->CatId = catId;
    Held->RescueCatInstanceId = std::move(rescueCatInstanceId);
    // Runs after the id is set, since a reroll without a candidate does nothing. The phrase index
    // of the replaced offer is still there, so the new offer opens with a different one.
    PendingCatAdoptSession::RerollPhrase();
    // Raised last, so listeners find the id and the phrase already in place.
    Changed->Raise();
}

}  // namespace

Event<>& PendingCatAdoptSession::OnChanged() {
    return *Changed;
}

int PendingCatAdoptSession::CatId() {
    return Held->CatId;
}

bool PendingCatAdoptSession::IsRescue() {
    return !Held->RescueCatInstanceId.empty();
}

int PendingCatAdoptSession::PhraseIndex() {
    // Reads as the first phrase while none has been picked.
    return std::max(0, Held->PhraseIndex);
}

void PendingCatAdoptSession::Hold(int catId) {
    HoldCandidate(catId, "");
}

void PendingCatAdoptSession::HoldRescue(int catId, std::string catInstanceId) {
    if (catInstanceId.empty()) return Clear();
    HoldCandidate(catId, std::move(catInstanceId));
}

void PendingCatAdoptSession::Clear() {
    // With nothing held there is no change to announce, so repeated calls stay silent.
    if (!HasCandidate()) return;
    *Held = {};
    Changed->Raise();
}

void PendingCatAdoptSession::RerollPhrase() {
    if (!HasCandidate()) return;
    // The first pick has all 4 phrases to choose from; later ones have 3, as the current phrase is
    // left out.
    const int choiceCount = Held->PhraseIndex == NoPhrase ? PhraseCount : PhraseCount - 1;
    Held->PhraseIndex = SelectPhraseIndex(Held->PhraseIndex, PhraseCount, Random::Shared().Next(choiceCount));
}

int PendingCatAdoptSession::SelectPhraseIndex(int currentIndex, int phraseCount, int randomValue) {
    if (phraseCount < 2) return 0;
    if (currentIndex < 0 || currentIndex >= phraseCount) return std::clamp(randomValue, 0, phraseCount - 1);
    const int other = std::clamp(randomValue, 0, phraseCount - 2);
    // Skips over the current phrase. With 4 phrases and 1 showing, the values 0, 1 and 2 give 0, 2
    // and 3.
    return other < currentIndex ? other : other + 1;
}

std::shared_ptr<CatSaveRecord> PendingCatAdoptSession::TryResolveRescueTarget(const PlayerSaveData& save) {
    if (!IsRescue()) return nullptr;
    const auto head = GameLogic::CatBus().TryPeekRescueTarget(save);
    if (head && head->Cat->CatInstanceId == Held->RescueCatInstanceId) return head->Cat;
    // Withdrawing raises the event, so this lookup can call listeners.
    Clear();
    return nullptr;
}

}  // namespace qm
