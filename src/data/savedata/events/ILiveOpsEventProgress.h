#pragma once

#include <vector>

#include "data/types/GameItem.h"

namespace qm {

class JsonFields;

/// What one event remembers of the player's play in one period.
class ILiveOpsEventProgress {
public:
    virtual ~ILiveOpsEventProgress() = default;

    /// Repairs whatever a stored file left out of range.
    virtual void EnsureDefaults() = 0;
    /// What was earned and never claimed. Nothing, for an event that pays on the spot.
    virtual std::vector<GameItem> CollectMissedRewards() const { return {}; }
    /// Marks as claimed all that CollectMissedRewards could give.
    virtual void MarkRewardsCollected() {}
    virtual void Describe(JsonFields& fields) = 0;
};

/// A set of the stage or level numbers 1 to 31 in one stored integer: number n is bit n - 1.
namespace StageMask {
inline constexpr int MaxNumber = 31;

constexpr int BitOf(int number) {
    return number >= 1 && number <= MaxNumber ? 1 << (number - 1) : 0;
}

constexpr bool Has(int mask, int number) {
    return (mask & BitOf(number)) != 0;
}

constexpr void Add(int& mask, int number) {
    mask |= BitOf(number);
}
}  // namespace StageMask

}  // namespace qm
