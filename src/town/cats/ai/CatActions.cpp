/*
 * Supplies the rolls, target weights and step sequences behind the cat's actions. A decision maker
 * first asks whether an action is available, then weighs its targets, and rolls duration and speed
 * for the winner alone. Sequences keep their steps in the action and track each run in a separate
 * progress object, so runs do not disturb one another.
 */
#include "town/cats/ai/CatActions.h"

namespace qm {

float MoveCatAction::RollMoveSpeed(const CatContext& context, const CatPersonality& personality,
                                   IRandomSource& random) const {
    const CatPersonalityTraits& traits = personality.Traits();
    const bool isRunning = random.NextInt(0, 2) == 1;
    const float speed = isRunning ? RollRange(random, traits.RunSpeedMin, traits.RunSpeedMax)
                                  : RollRange(random, traits.WalkSpeedMin, traits.WalkSpeedMax);
    // Happiness scales the speed after the roll, so the result may lie outside the trait's range.
    return static_cast<float>(speed * _tuning->GetMoveSpeedMultiplier(context.HappinessValue));
}

float MoveCatAction::RollRange(IRandomSource& random, float a, float b) {
    // Sorts the ends first, so traits of 3 and 1 roll between 1 and 3.
    return random.NextFloat(std::min(a, b), std::max(a, b));
}

bool InteractCatAction::IsAvailable(const CatContext& context, const CatPersonality&) const {
    // The block ends at the very moment named, not after it.
    return context.Time >= context.TargetingBlockedUntilTime;
}

bool InteractCatAction::CanConsiderTarget(const CatContext&, const CatTargetCandidate& candidate) const {
    return candidate.Handle.TargetType != CatTargetType::Unknown;
}

// A negative bias becomes 0, which the decision maker leaves out of the draw.
float InteractCatAction::TargetWeight(const CatContext&, const CatPersonality& personality,
                                      const CatTargetCandidate& candidate) const {
    const CatPersonalityTraits& traits = personality.Traits();
    switch (candidate.Handle.TargetType) {
        case CatTargetType::NatureTileObject: return std::max(0.f, traits.TargetBiasNature);
        case CatTargetType::PurchaseTileObject: return std::max(0.f, traits.TargetBiasObject);
        case CatTargetType::Cat: return std::max(0.f, traits.TargetBiasSocial);
        default: return std::max(0.f, traits.TargetBiasPlayAction);
    }
}

CatSequenceStep::CatSequenceStep(std::string_view stepName, float durationSeconds)
    : StepName(stepName), DurationSeconds(durationSeconds) {
    // The name is a view and is not copied, so its text must outlive the step.
    if (stepName.empty()) throw ArgumentError("단계 이름은 비어 있을 수 없다.");
}

const CatSequenceStep& CatSequenceProgress::CurrentStep() const {
    if (!IsRunning()) throw InvalidOperationError("종료된 시퀀스에는 현재 단계가 없다.");
    return _steps[_index];
}

bool CatSequenceProgress::TryAdvance() {
    if (!IsRunning()) return false;
    // Completing leaves the index on the last step. With four steps, three calls return true and
    // the fourth returns false; further calls change nothing, as after an abort.
    _isCompleted = _index + 1 == std::ssize(_steps);
    if (!_isCompleted) ++_index;
    return !_isCompleted;
}

SequenceAction::SequenceAction(std::vector<CatSequenceStep> steps) : _steps(std::move(steps)) {
    // CurrentStep reads the first step of a fresh run unchecked, so a sequence must have one.
    if (_steps.empty()) throw ArgumentError("시퀀스 행동은 최소 1개 단계가 필요하다.");
}

// The sleep decision itself carries zero duration and speed, since the inherited rolls are kept;
// the timings lie in these steps and the speed in ApproachMoveSpeed.
SleepCatAction::SleepCatAction(const CatPersonalityTraits& traits)
    : SequenceAction({{ApproachStepName, 0},
                      {PreIdleStepName, traits.SleepPreIdleDurationSeconds},
                      {SleepLoopStepName, traits.SleepLoopDurationSeconds},
                      {StretchStepName, 1}}),
      _approachMoveSpeed(traits.SleepApproachSpeed) {}

}  // namespace qm
