#pragma once

#include <memory>
#include <string>

namespace qm {

struct CatSaveRecord;

/// Which cat a level offers, and how it becomes the player's. A session keeps its cat, and remembers having introduced
/// it, until it is cleared or given up.
namespace ResultAdoption {

inline constexpr int TutorialStarterLevel = 1;

struct Candidate {
    /// None when no cat is on offer. A rescue is the save's own record; any other belongs to no list yet.
    std::shared_ptr<CatSaveRecord> Cat;
    /// Of a kind that the player has never adopted.
    bool IsNew = false;
    /// Lost on a bus trip.
    bool IsRescue = false;
};

Candidate ResolveCandidate(int level, const std::string& sessionKey);
void ClearResultAdoptionCandidate(const std::string& sessionKey);
bool IsCatOpportunityIntroConsumed(const std::string& sessionKey);
void MarkCatOpportunityIntroConsumed(const std::string& sessionKey);

/// A rescued cat comes home at once; a new one waits among the pending rewards.
bool TryGrantCatAdoptionReward(const Candidate& candidate);
/// Credits the coins of a level to the cat that was adopted at its end.
void RecordAdoptionCandidateCoinTotal(const Candidate& candidate, int coinAmount);
/// A cat that was not free, and was left behind, stays on offer in the town.
void UpdatePendingCatAdoptSession(const Candidate& candidate, bool didAdoptCat);

}  // namespace ResultAdoption
}  // namespace qm
