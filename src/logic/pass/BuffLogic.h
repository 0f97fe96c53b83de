#pragma once

#include "core/Event.h"
#include "logic/RuleObject.h"

namespace qm {

struct BuffData;

namespace BuffIds {
inline constexpr int FreeHints = 1000;
inline constexpr int CatPlayActionDailyExtra = 1001;
inline constexpr int LevelClearCoinBonus = 1002;
inline constexpr int PeddlerResellBonus = 1003;
inline constexpr int MoleUpgradeTimeReduction = 1004;
}  // namespace BuffIds

/// Standing bonuses. They are kept in the season's pass record, and so end with the season.
class BuffLogic final : public RuleObject {
public:
    Event<int> OnBuffGranted;
    Event<int> OnBuffRevoked;

    const BuffData* GetBuffData(int index) const;
    bool IsActive(int index) const;
    void Grant(int index);
    void Revoke(int index);

    // Each gives its argument back unless its buff is active.
    int ApplyLevelClearCoinBonus(int baseAmount) const;
    int ApplyPeddlerResellBonus(int basePrice) const;
    int ApplyMoleUpgradeTimeReduction(int baseSeconds) const;

    static int CalculateLevelClearCoinBonus(int baseAmount, float extraCoin);
    static int CalculatePeddlerResellBonus(int basePrice, float bonusRate);
    static int CalculateMoleUpgradeTimeReduction(int baseSeconds, float reductionRate);

private:
    int Apply(int index, int base, int (*calculate)(int, float)) const;
};

}  // namespace qm
