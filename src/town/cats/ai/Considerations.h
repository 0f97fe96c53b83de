#pragma once

#include "town/cats/ai/CatActions.h"

namespace qm {

/// One thing that a cat weighs. Its factor scales an action's score; 0 rules the action out, and less is an error.
/// An action without a target is weighed with an empty one.
class IConsideration {
public:
    virtual ~IConsideration() = default;
    virtual double Evaluate(const ICatAction& action, const CatContext& context,
                            const CatTargetCandidate& target) const = 0;
};

/// What is taken or switched off is no target.
class OccupancyConsideration final : public IConsideration {
    double Evaluate(const ICatAction&, const CatContext&, const CatTargetCandidate& target) const override {
        return !target.Handle.IsValid() || target.CanTarget() ? 1 : 0;
    }
};

/// Nor is what the cat has just been to.
class RecencyConsideration final : public IConsideration {
    double Evaluate(const ICatAction&, const CatContext& context, const CatTargetCandidate& target) const override {
        return context.RecentTargets && context.RecentTargets->IsBlocked(target.Handle) ? 0 : 1;
    }
};

/// Its mood tips it towards moving or resting.
class HappinessConsideration final : public IConsideration {
public:
    explicit HappinessConsideration(HappinessTuningRef tuning) : _tuning(std::move(tuning)) {}

private:
    double Evaluate(const ICatAction& action, const CatContext& context, const CatTargetCandidate&) const override {
        return _tuning->GetActionScoreMultiplier(action.Id(), context.HappinessValue);
    }

    HappinessTuningRef _tuning;
};

/// An unhappy cat is drawn to the feeding station.
class FeederPriorityConsideration final : public IConsideration {
public:
    explicit FeederPriorityConsideration(HappinessTuningRef tuning) : _tuning(std::move(tuning)) {}

private:
    double Evaluate(const ICatAction& action, const CatContext& context,
                    const CatTargetCandidate& target) const override {
        const bool isMeal = action.Id() == CatActionId::Interact && target.Handle.IsValid() && target.IsFeedingStation;
        return isMeal ? _tuning->GetFeederBoostMultiplier(context.HappinessValue) : 1;
    }

    HappinessTuningRef _tuning;
};

}  // namespace qm
