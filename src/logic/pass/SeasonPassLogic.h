#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/Event.h"
#include "core/time/DateTime.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

struct SeasonData;
struct SeasonPeriodData;
struct SeasonRewardData;

/// The gems that experience past the last level has banked, and the terms of the bank.
struct BonusBankInfo {
    int Gems = 0;
    int MaxGems = 0;
    int ExpPerConversion = 0;
    int GemPerConversion = 0;
};

/// The season pass: experience climbs a track of free and paid rewards, and what a period leaves unclaimed can still
/// be claimed after it. While the feature is locked there is no active period, and so nothing here does anything.
class SeasonPassLogic final : public RuleObject {
public:
    Event<> OnSeasonSynced;
    Event<> OnExpChanged;
    Event<int> OnFreeRewardClaimed;
    Event<int> OnPaidRewardClaimed;
    Event<> OnPaidPassActivated;
    Event<> OnBonusBankChanged;

    const SeasonPeriodData* GetActivePeriod(DateTime utcNow) const;
    bool HasActiveSeason() const;
    const SeasonData* GetCurrentSeason(DateTime utcNow) const;
    TimeSpan GetRemainingTime(DateTime utcNow) const;
    std::shared_ptr<PassSaveRecord> GetActiveSeasonSaveData() const;
    /// Closes the records of ended periods and opens one for the active period.
    bool SyncSeasonOnEntry();

    /// By ascending level.
    std::span<const SeasonRewardData> GetSeasonRewards(int seasonIndex) const;
    /// The level that so much experience reaches in the active season.
    int GetCurrentLevel(int exp) const;
    int GetCumulativeExp(int seasonIndex, int level) const;
    int GetTotalRequiredExp(int seasonIndex) const;
    int GetMaxLevel(int seasonIndex) const;
    bool IsMaxLevel(int seasonIndex, int exp) const;

    bool AddExp(int amount);
    bool ActivatePaidPass();

    bool CanClaimFreeReward(int level) const;
    bool CanClaimPaidReward(int level) const;
    /// Records the claim and gives the reward, which the caller then earns.
    std::optional<GameItem> ClaimFreeReward(int level);
    std::optional<GameItem> ClaimPaidReward(int level);

    int GetExpToNextLevel() const;
    int GetNextLevelUnlockGemPrice() const { return GetExpToNextLevel(); }
    bool CanUnlockNextLevel() const { return GetExpToNextLevel() > 0; }
    bool TryUnlockNextLevelWithGem();

    BonusBankInfo GetBonusBankInfo() const;
    bool IsBonusBankFull() const;

    // What the ended periods still owe. A player away for more than one period finds each of them kept; all are
    // claimed together, each period's rewards earned on their own, the oldest first.
    bool HasPendingBonusBankClaim() const;
    /// The ended periods whose bank the paid pass filled, oldest first.
    std::vector<std::shared_ptr<PassBonusBankSaveRecord>> GetBonusBanksDue() const;
    /// The gems paid out.
    int ClaimBonusBank();
    bool HasPendingMissedRewardsClaim() const;
    std::vector<GameItem> GetMissedRewards(const PassBonusBankSaveRecord& entry) const;
    /// Every ended period's, in order.
    std::vector<GameItem> GetPendingMissedRewards() const;
    void ClaimMissedRewards();
    /// Forgets the periods that owe nothing more.
    void RemovePendingBonusBank();

private:
    int LevelIn(int seasonIndex, int exp) const;
    const SeasonRewardData* FindReward(int seasonIndex, int level) const;
    void UpdateBonusBank(PassSaveRecord& record);
    std::shared_ptr<PassBonusBankSaveRecord> Snapshot(const PassSaveRecord& ended) const;
};

}  // namespace qm
