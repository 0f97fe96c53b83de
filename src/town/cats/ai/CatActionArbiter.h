#pragma once

#include <memory>

#include "town/cats/ai/CatDecisionMaker.h"
#include "town/cats/ai/CatInteractionCadence.h"

namespace qm {

QM_ENUM(CatInteractionAttemptResultType, None, Started, GateBlocked, AutonomousRetained, NoCandidate,
        StartRollRejected);

struct CatInteractionAttemptResult {
    bool HasStarted() const { return Type == CatInteractionAttemptResultType::Started; }

    CatInteractionAttemptResultType Type = CatInteractionAttemptResultType::None;
    /// Empty unless it has started.
    CatActionDecision Decision;
};

/// One cat's mind: what to do next, and whether to leave what it is doing for an interaction.
class CatActionArbiter {
public:
    /// The mind of a town cat: its six actions and four considerations, falling back on idling.
    static CatActionArbiter ForTownCat(const CatPersonalityTraits& traits, CatInteractionCadence cadence,
                                       std::shared_ptr<IRandomSource> random = std::make_shared<SystemRandomSource>(),
                                       HappinessTuningRef tuning = MakeHappinessTuning());
    /// The chance, in percent, that a cat of that start weight goes through with an interaction.
    static double CalculateInteractionProbabilityPercent(float weight);

    CatActionArbiter(CatActionList actions, const ConsiderationList& considerations,
                     std::shared_ptr<IRandomSource> random, CatInteractionCadence cadence, CatActionId fallbackActionId,
                     HappinessTuningRef tuning);

    CatInteractionCadence& Cadence() { return _cadence; }
    const CatInteractionCadence& Cadence() const { return _cadence; }
    const ICatAction* TryGetAction(CatActionId actionId) const;
    bool IsActionInterruptible(CatActionId actionId) const;

    CatActionDecision DecideNextAction(const CatContext& context, const CatPersonality& personality);
    /// A plain move, for when an interaction cannot start.
    CatActionDecision CreateMoveDecision(const CatContext& context, const CatPersonality& personality);

    /// Whether the cat looks up now; if so, `ResolveInteractionAttempt` tells what comes of it.
    bool TryBeginInteractionAttempt(float time, CatActionId currentActionId, float currentActionElapsedSeconds,
                                    int happinessValue, double crowdCadenceMultiplier);
    CatInteractionAttemptResult ResolveInteractionAttempt(const CatContext& context, const CatPersonality& personality);

private:
    bool IsAttemptEligibleAction(CatActionId actionId) const;
    /// The target counts as recent even when the cat then thinks better of it.
    bool RollInteractionStart(const CatPersonality& personality, const CatContext& context, CatTargetHandle target);

    CatActionList _actions;
    CatDecisionMaker _fullPool;
    /// The actions that need no target.
    CatDecisionMaker _autonomousPool;
    CatInteractionCadence _cadence;
    std::shared_ptr<IRandomSource> _random;
    HappinessTuningRef _tuning;
};

}  // namespace qm
