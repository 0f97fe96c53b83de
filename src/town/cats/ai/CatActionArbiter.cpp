/*
 * Decides what a cat does next by weighted draw, and whether it breaks off for an interaction. Two
 * pools share the same actions and random source: the full one may pick an interaction with a
 * target, the autonomous one cannot. DecideNextAction draws from the full pool and redraws from
 * the autonomous one if an interaction fails its start roll. TryBeginInteractionAttempt asks the
 * cadence for leave, after which ResolveInteractionAttempt draws once and reports the outcome
 * without redrawing. Both paths go through RollInteractionStart, which writes to the cat's target
 * history.
 */
#include "town/cats/ai/CatActionArbiter.h"

#include "town/cats/ai/Considerations.h"

namespace qm {
namespace {

bool IsTargeted(const ICatAction& action) {
    return dynamic_cast<const ITargetedCatAction*>(&action) != nullptr;
}

// Works on its own copy of the list, so the caller keeps the targeted actions; the action objects
// themselves stay shared.
CatActionList WithoutTargeted(CatActionList actions) {
    std::erase_if(actions, [](const auto& action) { return IsTargeted(*action); });
    return actions;
}

bool IsRestingAction(CatActionId actionId) {
    return actionId == CatActionId::Idle || actionId == CatActionId::Groom || actionId == CatActionId::Knead;
}

}  // namespace

// Sleep takes its timings from the traits given here, while the other actions read the personality
// passed with each decision.
CatActionArbiter CatActionArbiter::ForTownCat(const CatPersonalityTraits& traits, CatInteractionCadence cadence,
                                              std::shared_ptr<IRandomSource> random, HappinessTuningRef tuning) {
    const CatActionList actions{std::make_shared<IdleCatAction>(),       std::make_shared<SleepCatAction>(traits),
                                std::make_shared<GroomCatAction>(),      std::make_shared<KneadCatAction>(),
                                std::make_shared<MoveCatAction>(tuning), std::make_shared<InteractCatAction>()};
    const ConsiderationList considerations{
        std::make_shared<OccupancyConsideration>(), std::make_shared<RecencyConsideration>(),
        std::make_shared<HappinessConsideration>(tuning), std::make_shared<FeederPriorityConsideration>(tuning)};
    return {actions, considerations, std::move(random), cadence, CatActionId::Idle, std::move(tuning)};
}

// Treats the weight as odds against 1: weight 1 gives 50 percent, 3 gives 75, and zero or less
// gives 0. No finite weight is meant as a certainty.
double CatActionArbiter::CalculateInteractionProbabilityPercent(float weight) {
    const double odds = std::max(0.f, weight);
    return odds / (odds + 1) * 100;
}

// The pools copy the random source before it is moved into its own member, which relies on the
// members' declaration order.
CatActionArbiter::CatActionArbiter(CatActionList actions, const ConsiderationList& considerations,
                                   std::shared_ptr<IRandomSource> random, CatInteractionCadence cadence,
                                   CatActionId fallbackActionId, HappinessTuningRef tuning)
    : _actions(std::move(actions)),
      _fullPool(_actions, considerations, random, fallbackActionId),
      _autonomousPool(WithoutTargeted(_actions), considerations, random, fallbackActionId),
      _cadence(cadence),
      _random(std::move(random)),
      _tuning(std::move(tuning)) {}

const ICatAction* CatActionArbiter::TryGetAction(CatActionId actionId) const {
    // Searches from the back, so of two actions with the same id the later one wins.
    const auto found = std::ranges::find(_actions.rbegin(), _actions.rend(), actionId, &ICatAction::Id);
    return found == _actions.rend() ? nullptr : found->get();
}

bool CatActionArbiter::IsActionInterruptible(CatActionId actionId) const {
    const ICatAction* action = TryGetAction(actionId);
    // An id without an action, such as None, counts as interruptible, so it never holds a cat in
    // place.
    return !action || action->IsInterruptible();
}

CatActionDecision CatActionArbiter::DecideNextAction(const CatContext& context, const CatPersonality& personality) {
    const CatActionDecision decision = _fullPool.Select(context, personality);
    const bool holds =
        decision.ActionId != CatActionId::Interact || RollInteractionStart(personality, context, decision.TargetHandle);
    // The redraw cannot yield another targeted action, so one failed roll settles the matter for
    // this decision.
    return holds ? decision : _autonomousPool.Select(context, personality);
}

// Skips scoring altogether, yet marks the decision as Scored so that it does not pass for a
// fallback. Without a move action the speed is 0.
CatActionDecision CatActionArbiter::CreateMoveDecision(const CatContext& context, const CatPersonality& personality) {
    const ICatAction* move = TryGetAction(CatActionId::Move);
    return {.ActionId = CatActionId::Move,
            .MoveSpeed = move ? move->RollMoveSpeed(context, personality, *_random) : 0,
            .Source = CatActionDecisionSource::Scored};
}

bool CatActionArbiter::TryBeginInteractionAttempt(float time, CatActionId currentActionId,
                                                  float currentActionElapsedSeconds, int happinessValue,
                                                  double crowdCadenceMultiplier) {
    // Every cat asks every frame, and nearly always too early.
    if (time < _cadence.NextAttemptTime) return false;
    // A crowd multiplier below 1 counts as 1, so a crowd can raise the happiness multiplier but
    // not lower it: 1.5 with a crowd of 0.5 stays 1.5.
    return _cadence.TryBeginAttempt(
        time, IsAttemptEligibleAction(currentActionId), IsRestingAction(currentActionId), currentActionElapsedSeconds,
        _tuning->GetCadenceMultiplier(happinessValue) * std::max(1.0, crowdCadenceMultiplier));
}

CatInteractionAttemptResult CatActionArbiter::ResolveInteractionAttempt(const CatContext& context,
                                                                        const CatPersonality& personality) {
    using enum CatInteractionAttemptResultType;
    const CatActionDecision decision = _fullPool.Select(context, personality);
    if (decision.ActionId != CatActionId::Interact) {
        // The autonomous action drawn here is dropped and the result carries no decision; the draw
        // merely tells whether something else outweighed interacting or nothing scored at all.
        return {decision.Source == CatActionDecisionSource::Fallback ? NoCandidate : AutonomousRetained};
    }
    if (!RollInteractionStart(personality, context, decision.TargetHandle)) return {StartRollRejected};
    return {Started, decision};
}

bool CatActionArbiter::IsAttemptEligibleAction(CatActionId actionId) const {
    const ICatAction* action = TryGetAction(actionId);
    // An unknown id is not eligible here, although IsActionInterruptible lets it pass. Sleep fails
    // as uninterruptible, and an interaction fails as targeted, so neither is left for a new
    // interaction.
    return action && action->IsInterruptible() && action->Priority() == ActionPriority::Deliberative &&
           !IsTargeted(*action);
}

bool CatActionArbiter::RollInteractionStart(const CatPersonality& personality, const CatContext& context,
                                            CatTargetHandle target) {
    // Must come before the roll, so that a refused target is remembered too. The history is
    // optional.
    if (context.RecentTargets) context.RecentTargets->Register(target);

    // No mood keeps a cat from its food.
    const auto candidate = std::ranges::find(context.Candidates, target, &CatTargetCandidate::Handle);
    // A target missing from the candidates is treated as no meal, and mood then applies.
    const bool isMeal = candidate != context.Candidates.end() && candidate->IsFeedingStation;
    const double mood = isMeal ? 1 : _tuning->GetInteractionStartMultiplier(context.HappinessValue);
    const auto weight = static_cast<float>(personality.Traits().InteractionStartWeight * mood);
    // A start weight of 3 with a mood of 0.5 makes 1.5, or 60 percent: a draw of 0.42 starts the
    // interaction, 0.6 does not. The strict comparison keeps a 0 percent chance from succeeding
    // even on a draw of 0.
    return _random->NextDouble() * 100 < CalculateInteractionProbabilityPercent(weight);
}

}  // namespace qm
