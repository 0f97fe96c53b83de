#pragma once

#include <memory>
#include <vector>

#include "core/OrderedMap.h"
#include "town/cats/ai/CatContext.h"

namespace qm {

/// How a cat's happiness value bends its behaviour.
class IHappinessTuningProvider {
public:
    virtual ~IHappinessTuningProvider() = default;

    virtual double GetActionScoreMultiplier(CatActionId actionId, int value) const = 0;
    virtual double GetFeederBoostMultiplier(int value) const = 0;
    virtual double GetInteractionStartMultiplier(int value) const = 0;
    virtual double GetCadenceMultiplier(int value) const = 0;
    virtual double GetMoveSpeedMultiplier(int value) const = 0;
};

using HappinessTuningRef = std::shared_ptr<const IHappinessTuningProvider>;

/// The tuning of the loaded happiness table; the neutral one when it has no rows.
HappinessTuningRef MakeHappinessTuning();

/// The table's multipliers as lines between the upper bounds of its states, level beyond both ends.
class HappinessMultiplierCurve {
public:
    /// Reads the states from index 0 up to the first gap.
    explicit HappinessMultiplierCurve(const OrderedMap<int, HappinessStateData>& states);

    double Evaluate(float HappinessStateData::* multiplier, int value) const;

private:
    struct Anchor {
        int64_t Value;
        HappinessStateData State;
    };

    std::vector<Anchor> _anchors;
};

class CsvHappinessTuningProvider final : public IHappinessTuningProvider {
public:
    explicit CsvHappinessTuningProvider(HappinessMultiplierCurve curve) : _curve(std::move(curve)) {}

    double GetActionScoreMultiplier(CatActionId actionId, int value) const override;
    double GetFeederBoostMultiplier(int value) const override;
    double GetInteractionStartMultiplier(int value) const override;
    double GetCadenceMultiplier(int value) const override;
    double GetMoveSpeedMultiplier(int value) const override;

private:
    HappinessMultiplierCurve _curve;
};

class NeutralHappinessTuningProvider final : public IHappinessTuningProvider {
public:
    double GetActionScoreMultiplier(CatActionId, int) const override { return 1; }
    double GetFeederBoostMultiplier(int) const override { return 1; }
    double GetInteractionStartMultiplier(int) const override { return 1; }
    double GetCadenceMultiplier(int) const override { return 1; }
    double GetMoveSpeedMultiplier(int) const override { return 1; }
};

}  // namespace qm
