#pragma once

#include <memory>
#include <vector>

#include "data/savedata/SaveDomain.h"

namespace qm {

/// The season pass of one season, in the period that it was last played.
struct PassSaveRecord {
    int SeasonIndex = 0;
    int PeriodIndex = 0;
    int Exp = 0;
    std::vector<int> ClaimedFreeLevels{};
    std::vector<int> ClaimedPaidLevels{};
    bool IsPaidPassPurchased = false;
    int BonusBankGems = 0;
    std::vector<int> ActiveBuffIndexes{};

    bool HasClaimedFreeLevel(int level) const;
    bool HasClaimedPaidLevel(int level) const;
    bool HasActiveBuff(int buffIndex) const;
    void GrantBuff(int buffIndex);
    void RevokeBuff(int buffIndex);
    void Reset(int newPeriodIndex);
    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

/// What an ended period still owes the player: its banked gems and its unclaimed levels.
struct PassBonusBankSaveRecord {
    int SeasonIndex = 0;
    int PeriodIndex = 0;
    int AccumulatedGems = 0;
    bool IsPaidPassPurchased = false;
    std::vector<int> ClaimedFreeLevels{};
    std::vector<int> ClaimedPaidLevels{};
    int MaxLevel = 0;  ///< The level reached when the period ended.

    bool HasClaimedFreeLevel(int level) const;
    bool HasClaimedPaidLevel(int level) const;

    void Describe(JsonFields& fields);
};

/// The season passes, and the bonus banks of ended periods, oldest first.
class PassSaveDomain final : public SaveDomainBase {
public:
    PassSaveDomain() : SaveDomainBase(SaveDomain::Pass) {}

    RecordList<PassSaveRecord>& Seasons() { return _passes; }
    const RecordList<PassSaveRecord>& Seasons() const { return _passes; }
    void SetSeasons(RecordList<PassSaveRecord> value) { Replace(_passes, std::move(value)); }
    RecordList<PassBonusBankSaveRecord>& SeasonBonusBanks() { return _passBonusBanks; }
    const RecordList<PassBonusBankSaveRecord>& SeasonBonusBanks() const { return _passBonusBanks; }
    void SetSeasonBonusBanks(RecordList<PassBonusBankSaveRecord> value) { Replace(_passBonusBanks, std::move(value)); }

    /// The season's record, started afresh if it was of another period.
    std::shared_ptr<PassSaveRecord> GetOrCreatePassSaveData(int seasonIndex, int periodIndex);
    std::shared_ptr<PassSaveRecord> FindPassSaveData(int seasonIndex) const;
    std::shared_ptr<PassBonusBankSaveRecord> FindPendingBonusBank() const;
    void RemoveBonusBank(std::shared_ptr<PassBonusBankSaveRecord> entry);

    void InitializeRuntimeState() override;
    void Describe(JsonFields& fields) override;

private:
    RecordList<PassSaveRecord> _passes;
    RecordList<PassBonusBankSaveRecord> _passBonusBanks;
};

}  // namespace qm
