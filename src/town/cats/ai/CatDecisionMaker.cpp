/*
 * Scores the available actions and draws one at random in proportion to its score. Select fills a
 * reusable score list through Score, which multiplies base weight, target weight and the
 * considerations' factors. If nothing scores above zero, Select returns the fallback action
 * instead of drawing.
 */
#include "town/cats/ai/CatDecisionMaker.h"

#include "core/TypeName.h"
#include "town/cats/ai/Considerations.h"

namespace qm {

CatDecisionMaker::CatDecisionMaker(CatActionList actions, ConsiderationList considerations,
                                   std::shared_ptr<IRandomSource> random, CatActionId fallbackActionId,
                                   double minimumScoreFactor)
    : _actions(std::move(actions)),
      _considerations(std::move(considerations)),
      _random(std::move(random)),
      _fallbackActionId(fallbackActionId),
      _minimumScoreFactor(minimumScoreFactor) {
    if (fallbackActionId == CatActionId::None) throw OutOfRangeError("fallback 행동은 None일 수 없다.");
    // A floor of 1 or more would cancel every damping factor, and a negative one would be no
    // floor.
    if (minimumScoreFactor < 0 || minimumScoreFactor >= 1) {
        throw OutOfRangeError(fmt::format("하한 클램프 계수는 [0, 1) 범위여야 한다: {0}", minimumScoreFactor));
    }
}

CatActionDecision CatDecisionMaker::Select(const CatContext& context, const CatPersonality& personality) {
    // Score appends without clearing, so entries from the last decision must go first.
    _scores.clear();
    Score(context, personality, _scores);
    double total = 0;
    for (const CatActionScore& entry : _scores) total += entry.Score;
    // Covers an empty list as well as one where all entries were vetoed. The fallback gets no
    // rolled duration or speed.
    if (!(total > 0)) return {.ActionId = _fallbackActionId, .Source = CatActionDecisionSource::Fallback};

    const CatActionScore& chosen = _scores[PickWeightedIndex(_scores, total)];
    return {chosen.Action->Id(), chosen.Target.Handle,
            chosen.Action->RollDurationSeconds(context, personality, *_random),
            chosen.Action->RollMoveSpeed(context, personality, *_random), CatActionDecisionSource::Scored};
}

void CatDecisionMaker::Score(const CatContext& context, const CatPersonality& personality,
                             std::vector<CatActionScore>& results) const {
    for (const auto& action : _actions) {
        const double base = action->IsAvailable(context, personality) ? action->BaseWeight(personality) : 0;
        if (base <= 0) continue;
        const auto add = [&](const CatTargetCandidate& target, double weight) {
            if (weight > 0)
                results.push_back(
                    {action.get(), target, EvaluateConsiderations(*action, context, target, base * weight)});
        };
        // Each target enters the draw separately, so more targets make the action likelier: with
        // neutral factors, base 2 and three targets of weight 1 total 6, level with a single
        // action of base 6.
        if (const auto* targeted = dynamic_cast<const ITargetedCatAction*>(action.get())) {
            for (const CatTargetCandidate& candidate : context.Candidates) {
                if (targeted->CanConsiderTarget(context, candidate))
                    add(candidate, targeted->TargetWeight(context, personality, candidate));
            }
        } else {
            // Considerations receive an empty, disabled candidate here and must not take it for a
            // real target.
            add({}, 1);
        }
    }
}

double CatDecisionMaker::EvaluateConsiderations(const ICatAction& action, const CatContext& context,
                                                const CatTargetCandidate& target, double baseScore) const {
    double score = baseScore;
    for (const auto& entry : _considerations) {
        const IConsideration& consideration = *entry;
        const double factor = consideration.Evaluate(action, context, target);
        if (factor < 0) {
            throw InvalidOperationError(
                fmt::format("consideration 계수는 음수일 수 없다 (계약 위반): {0} → {1} (action: {2})",
                            TypeName(typeid(consideration)), factor, action.Id()));
        }
        // Zero is a veto and returns before the floor below could lift the score again.
        if (factor == 0) return 0;
        score *= factor;
    }
    // With a floor factor of 0.1, base 10 and factors 0.2 and 0.3 give 0.6, which is raised to 1.
    return std::max(score, _minimumScoreFactor * baseScore);
}

// Walks the running sum until it passes the draw. For scores 2, 0, 3, a draw of 1.5 picks index 0
// and a draw of 2 picks index 2. If rounding leaves the draw at or above the final sum, the last
// positive entry is taken. Without a positive score it returns -1, which Select rules out
// beforehand.
int CatDecisionMaker::PickWeightedIndex(std::span<const CatActionScore> scores, double totalScore) const {
    const double drawn = _random->NextDouble() * totalScore;
    double sum = 0;
    int picked = -1;
    for (int i = 0; i < std::ssize(scores) && drawn >= sum; ++i) {
        // Vetoed entries are still in the list; skipping them keeps one from being picked when the
        // draw falls on a boundary.
        if (scores[i].Score <= 0) continue;
        sum += scores[i].Score;
        picked = i;
    }
    return picked;
}

}  // namespace qm
