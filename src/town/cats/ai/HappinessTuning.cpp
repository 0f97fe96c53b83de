/*
 * Turns the happiness table into multipliers for a cat's behaviour. The factory picks a provider,
 * the curve's constructor makes one anchor per state, and each getter of the table's provider
 * interpolates one column between those anchors.
 */
#include "town/cats/ai/HappinessTuning.h"

#include <limits>

#include "core/Error.h"
#include "data/gamedata/GameDataContainer.h"

namespace qm {

HappinessTuningRef MakeHappinessTuning() {
    const auto& states = GameDataContainer::HappinessStatesByIndex();
    // Must come before the curve is built, since its constructor throws on an empty table.
    if (states.empty()) return std::make_shared<NeutralHappinessTuningProvider>();
    return std::make_shared<CsvHappinessTuningProvider>(HappinessMultiplierCurve(states));
}

HappinessMultiplierCurve::HappinessMultiplierCurve(const OrderedMap<int, HappinessStateData>& states) {
    if (states.empty()) throw ArgumentError("행복도 상태 테이블이 비어 있다. data_happiness_state.csv 확인.");
    int64_t bound = std::numeric_limits<int>::min();
    for (int index = 0; const HappinessStateData* state = states.Find(index); ++index) {
        // An open-ended state is anchored one above the bound before it: upper bounds of 30 and 60
        // followed by an open state give anchors at 30, 60 and 61. The 64-bit type keeps the + 1
        // from overflowing after a bound at the int maximum.
        bound = state->HasUpperBound() ? state->MaxValue : bound + 1;
        _anchors.push_back({bound, *state});
    }
    if (_anchors.empty()) throw ArgumentError("행복도 상태 인덱스 0이 없다. data_happiness_state.csv 확인.");
}

// With anchors 30 at 0.5 and 60 at 1.1, a value of 40 gives 0.5 + 0.6 * 10 / 30 = 0.7.
double HappinessMultiplierCurve::Evaluate(float HappinessStateData::* multiplier, int value) const {
    if (value <= _anchors.front().Value) return _anchors.front().State.*multiplier;
    for (size_t i = 1; i < _anchors.size() && value < _anchors.back().Value; ++i) {
        const Anchor &low = _anchors[i - 1], &high = _anchors[i];
        // Anchors passed over lie below value, so low.Value < value <= high.Value from here on and
        // the divisor cannot be 0.
        if (value > high.Value) continue;
        const double from = low.State.*multiplier, to = high.State.*multiplier;
        return from +
               (to - from) * static_cast<double>(value - low.Value) / static_cast<double>(high.Value - low.Value);
    }
    return _anchors.back().State.*multiplier;
}

double CsvHappinessTuningProvider::GetActionScoreMultiplier(CatActionId actionId, int value) const {
    if (actionId == CatActionId::None || actionId == CatActionId::Interact) return 1;
    const bool isMove = actionId == CatActionId::Move;
    // Every action that gets here and is not Move counts as rest.
    return _curve.Evaluate(isMove ? &HappinessStateData::MoveWeightMul : &HappinessStateData::RestWeightMul, value);
}

double CsvHappinessTuningProvider::GetFeederBoostMultiplier(int value) const {
    return _curve.Evaluate(&HappinessStateData::FeederBoostMul, value);
}

double CsvHappinessTuningProvider::GetInteractionStartMultiplier(int value) const {
    return _curve.Evaluate(&HappinessStateData::InteractionStartMul, value);
}

double CsvHappinessTuningProvider::GetCadenceMultiplier(int value) const {
    return _curve.Evaluate(&HappinessStateData::TargetingCadenceMul, value);
}

double CsvHappinessTuningProvider::GetMoveSpeedMultiplier(int value) const {
    return _curve.Evaluate(&HappinessStateData::MoveSpeedMul, value);
}

}  // namespace qm
