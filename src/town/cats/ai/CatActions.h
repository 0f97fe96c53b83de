#pragma once

#include <string_view>
#include <vector>

#include "town/cats/ai/CatPersonality.h"
#include "town/cats/ai/HappinessTuning.h"
#include "town/cats/ai/RandomSource.h"

namespace qm {

QM_ENUM(ActionPriority, Deliberative, Reactive);

/// Something that a cat may decide to do. The defaults describe most: always possible, as likely as the personality
/// says, and open to interruption.
class ICatAction {
public:
    virtual ~ICatAction() = default;

    virtual CatActionId Id() const = 0;
    virtual bool IsAvailable(const CatContext&, const CatPersonality&) const { return true; }
    virtual float BaseWeight(const CatPersonality& personality) const { return personality.GetBaseWeight(Id()); }
    virtual bool IsInterruptible() const { return true; }
    virtual ActionPriority Priority() const { return ActionPriority::Deliberative; }

    virtual float RollDurationSeconds(const CatContext&, const CatPersonality&, IRandomSource&) const { return 0; }
    virtual float RollMoveSpeed(const CatContext&, const CatPersonality&, IRandomSource&) const { return 0; }
};

/// An action that is scored once for each candidate target.
class ITargetedCatAction : public ICatAction {
public:
    virtual bool CanConsiderTarget(const CatContext&, const CatTargetCandidate&) const = 0;
    virtual float TargetWeight(const CatContext&, const CatPersonality&, const CatTargetCandidate&) const = 0;
};

/// Staying put for as long as one of the cat's traits says.
template <CatActionId ActionId, float CatPersonalityTraits::* Duration>
class RestingCatAction final : public ICatAction {
public:
    CatActionId Id() const override { return ActionId; }
    float RollDurationSeconds(const CatContext&, const CatPersonality& personality, IRandomSource&) const override {
        return personality.Traits().*Duration;
    }
};

using IdleCatAction = RestingCatAction<CatActionId::Idle, &CatPersonalityTraits::IdleDurationSeconds>;
using GroomCatAction = RestingCatAction<CatActionId::Groom, &CatPersonalityTraits::GroomDurationSeconds>;
using KneadCatAction = RestingCatAction<CatActionId::Knead, &CatPersonalityTraits::KneadDurationSeconds>;

/// Walking or, as often, running.
class MoveCatAction final : public ICatAction {
public:
    explicit MoveCatAction(HappinessTuningRef tuning) : _tuning(std::move(tuning)) {}

    CatActionId Id() const override { return CatActionId::Move; }
    float RollMoveSpeed(const CatContext& context, const CatPersonality& personality,
                        IRandomSource& random) const override;
    /// Between the two, in either order.
    static float RollRange(IRandomSource& random, float a, float b);

private:
    HappinessTuningRef _tuning;
};

class InteractCatAction final : public ITargetedCatAction {
public:
    CatActionId Id() const override { return CatActionId::Interact; }
    bool IsAvailable(const CatContext& context, const CatPersonality&) const override;
    bool CanConsiderTarget(const CatContext&, const CatTargetCandidate& candidate) const override;
    float TargetWeight(const CatContext&, const CatPersonality& personality,
                       const CatTargetCandidate& candidate) const override;
};

struct CatSequenceStep {
    /// `stepName` is a constant.
    CatSequenceStep(std::string_view stepName, float durationSeconds);

    std::string_view StepName;
    float DurationSeconds;
};

/// One run through a sequence's steps.
class CatSequenceProgress {
public:
    explicit CatSequenceProgress(std::vector<CatSequenceStep> steps) : _steps(std::move(steps)) {}

    int CurrentStepIndex() const { return _index; }
    /// Throws once it is no longer running.
    const CatSequenceStep& CurrentStep() const;
    bool IsCompleted() const { return _isCompleted; }
    bool IsAborted() const { return _isAborted; }
    bool IsRunning() const { return !_isCompleted && !_isAborted; }

    /// False, and completed, on the last step.
    bool TryAdvance();
    void Abort() { _isAborted = !_isCompleted; }

private:
    std::vector<CatSequenceStep> _steps;
    int _index = 0;
    bool _isCompleted = false;
    bool _isAborted = false;
};

/// An action made of named, timed steps.
class SequenceAction : public ICatAction {
public:
    const std::vector<CatSequenceStep>& Steps() const { return _steps; }
    CatSequenceProgress CreateProgress() const { return CatSequenceProgress(_steps); }

protected:
    explicit SequenceAction(std::vector<CatSequenceStep> steps);

private:
    std::vector<CatSequenceStep> _steps;
};

/// Strolling to a spot, settling, sleeping and stretching.
class SleepCatAction final : public SequenceAction {
public:
    static constexpr std::string_view ApproachStepName = "Approach";
    static constexpr std::string_view PreIdleStepName = "PreIdle";
    static constexpr std::string_view SleepLoopStepName = "SleepLoop";
    static constexpr std::string_view StretchStepName = "Stretch";

    explicit SleepCatAction(const CatPersonalityTraits& traits = {});

    CatActionId Id() const override { return CatActionId::Sleep; }
    bool IsInterruptible() const override { return false; }
    float ApproachMoveSpeed() const { return _approachMoveSpeed; }

private:
    float _approachMoveSpeed;
};

}  // namespace qm
