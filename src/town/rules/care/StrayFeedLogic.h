#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/savedata/cats/FeedSaveDomains.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
class Random;
struct FeedConfigData;

/// A stray waiting at the porch, as she came.
struct StrayArrival {
    std::vector<int> PoolCatIds;
    int CatId = 0;
    CatBodyShape BodyShape = CatBodyShape::Normal;
    CatTailLength TailLength = CatTailLength::Normal;
    bool IsPaid = false;
};

/// The bowl for strays: food goes out, and after a wait a cat from a pool comes to it, to be adopted or let go.
/// Nothing moves on by itself. Times are Unix seconds of the device's UTC clock.
class StrayFeedLogic final : public RuleObject {
public:
    /// Null is logged as an error.
    const FeedConfigData* GetConfig() const;
    int GetArrivalIntervalSeconds() const;
    int GetPoolSize() const;

    static std::int64_t GetRemainingSeconds(std::int64_t waitingEndAt, std::int64_t now);
    static bool IsArrivalElapsed(StrayFeedState state, std::int64_t waitingEndAt, std::int64_t now);
    static int CalculateGemSkipCost(std::int64_t remainingSeconds);
    static CatBodyShape RollBodyShape(Random& random);
    static CatTailLength RollTailLength(Random& random);

    bool TryPlaceFeed(PlayerSaveData& save, std::int64_t now);
    /// Ends the wait. The cat comes with the next TryProcessArrival.
    bool TrySkipTimeWithGems(PlayerSaveData& save, std::int64_t now);
    /// True when the wait was over, and the state has changed.
    bool TryProcessArrival(PlayerSaveData& save, std::int64_t now);
    /// True once for each arrival, and once more after a restart: the window may open by itself.
    bool MarkAutoEntered(const PlayerSaveData& save);
    /// The cat has been adopted or let go. A pool lasts until it is used up or one of its stray kinds is adopted.
    bool ResolveArrival(PlayerSaveData& save, bool wasStrayFeedAcquired);
    /// Her ad or ticket is spent: the porch keeps her as paid until she has come in, whatever breaks off her walk-in.
    static void MarkArrivalPaid(PlayerSaveData& save);
    /// None unless a stray waits at the porch.
    static std::optional<StrayArrival> FindArrival(const PlayerSaveData& save);
    /// The cat that was adopted could not come in after all: she waits at the porch again, from the pool she came
    /// from, and the window need not open by itself for her.
    void ReturnArrival(PlayerSaveData& save, const StrayArrival& arrival);

    void EnsurePool(PlayerSaveData& save);
    void RebuildPool(PlayerSaveData& save);
    /// The stray kind that the window advertises; 0 when the pool has none.
    int GetCurrentPickupCatId(const PlayerSaveData& save) const;
    int GetCurrentPickupChancePercent(const PlayerSaveData& save) const;

private:
    bool _hasAutoEnteredCurrentArrival = false;
};

}  // namespace qm
