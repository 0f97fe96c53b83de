/*
 * Declares the weighted choice of a cat's next action, together with the records that carry it.
 * Score writes rows of action, target and score into a list, EvaluateConsiderations takes a base
 * score through the considerations, and PickWeightedIndex draws a row given the total. Select
 * hands back a decision that names its action by id instead of pointer.
 */
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "town/cats/ai/CatActions.h"

namespace qm {

// A forward declaration is enough for a list of shared pointers; code that calls Evaluate must
// include Considerations.h.
class IConsideration;

using CatActionList = std::vector<std::shared_ptr<const ICatAction>>;
using ConsiderationList = std::vector<std::shared_ptr<const IConsideration>>;

QM_ENUM(CatActionDecisionSource, None, Scored, Fallback);

// HasAction and HasTarget are separate questions, because an action can be chosen without a
// target.
struct CatActionDecision {
    bool HasAction() const { return ActionId != CatActionId::None; }
    bool HasTarget() const { return TargetHandle.IsValid(); }

    CatActionId ActionId = CatActionId::None;
    CatTargetHandle TargetHandle;
    float DurationSeconds = 0;
    float MoveSpeed = 0;
    CatActionDecisionSource Source = CatActionDecisionSource::None;
};

struct CatActionScore {
    // Not owned: a row is good only while a shared pointer elsewhere keeps the action alive.
    const ICatAction* Action = nullptr;
    CatTargetCandidate Target;
    double Score = 0;
};

/// Scores a pool of actions and draws one by weight.
class CatDecisionMaker {
public:
    /// Considerations that do not rule an action out leave it at least this share of its score.
    static constexpr double DefaultMinimumScoreFactor = 0.05;

    CatDecisionMaker(CatActionList actions, ConsiderationList considerations, std::shared_ptr<IRandomSource> random,
                     CatActionId fallbackActionId, double minimumScoreFactor = DefaultMinimumScoreFactor);

    CatActionDecision Select(const CatContext& context, const CatPersonality& personality);

    void Score(const CatContext& context, const CatPersonality& personality,
               std::vector<CatActionScore>& results) const;
    double EvaluateConsiderations(const ICatAction& action, const CatContext& context, const CatTargetCandidate& target,
                                  double baseScore) const;
    /// -1 when no score is positive.
    int PickWeightedIndex(std::span<const CatActionScore> scores, double totalScore) const;

private:
    CatActionList _actions;
    ConsiderationList _considerations;
    std::shared_ptr<IRandomSource> _random;
    CatActionId _fallbackActionId;
    double _minimumScoreFactor;
    std::vector<CatActionScore> _scores;
};

}  // namespace qm
