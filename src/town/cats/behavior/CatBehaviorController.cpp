/*
 * Runs a town cat as a state machine: each frame it refreshes the walk animation, ticks the
 * current state, and then considers going off to interact. When a rest passes its deadline or a
 * walk arrives, DecideAndEnterNextAction gathers candidates, asks the arbiter and enters the
 * chosen action, unless a nap is in progress, whose next step comes first. The nap lives beside
 * the state, in _sleepProgress, and borrows Move, Idle and Transition for its steps. Awake has to
 * run before the other methods, since it fetches the components and builds the arbiter they
 * dereference. The Enter methods set _actionId before changing state, so listeners to
 * OnStateChanged see the new action.
 */
#include "town/cats/behavior/CatBehaviorController.h"

#include "core/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/land/TownTilemapSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/scene/TownSimulationGate.h"
#include "town/visuals/WorldYSorter.h"

namespace qm {
namespace {

// Narrows the clock to float for the cadence, which is compared and shifted in float; the state
// deadlines of this class stay in double.
float CadenceTime() {
    return static_cast<float>(Time::Now());
}

}  // namespace

QM_COMPONENT(CatBehaviorController);

void CatBehaviorController::Bind(Fields& fields) {
    fields.Value("_targetingCheckIntervalSeconds", _targetingCheckIntervalSeconds);
    fields.Value("_targetingCadenceCrowdThresholdCatCount", _targetingCadenceCrowdThresholdCatCount);
    fields.Value("_idleTargetingMinDelaySeconds", _idleTargetingMinDelaySeconds);
    fields.Value("_postInteractionTargetingCooldownSeconds", _postInteractionTargetingCooldownSeconds);
    fields.Value("_postSocialInteractionTargetingCooldownSeconds", _postSocialInteractionTargetingCooldownSeconds);
    fields.Value("_walkSpeed", _walkSpeed);
    fields.Value("_runSpeed", _runSpeed);
    fields.Value("_interactionMoveSpeed", _interactionMoveSpeed);
    fields.Value("_randomMoveRadius", _randomMoveRadius);
    fields.Value("_arrivalDistance", _arrivalDistance);
    fields.Value("_interactionArrivalDistance", _interactionArrivalDistance);
    fields.Value("_interactionSlotNavMeshSampleRadius", _interactionSlotNavMeshSampleRadius);
    fields.Value("_dragPivotYOffset", _dragPivotYOffset);
    fields.Value("_dragScaleMultiplier", _dragScaleMultiplier);
    fields.Value("_dragRotationEuler", _dragRotationEuler);
    fields.Value("_enableDebugLog", _enableDebugLog);
    _facing.Bind(fields);
}

void CatBehaviorController::Awake() {
    _navMeshAgent = GetComponent<NavAgent>();
    _worldYSorter = GetComponent<WorldYSorter>();
    _townTilemapSystem = SceneServices::TryGet<ITownTilemapQuery>().As<TownTilemapSystem>();
    _animationController = Object().GetOrAddComponent<CatAnimationController>();
    _interactionController = Object().GetOrAddComponent<CatInteractionController>();
    _interactionController->SetAnimationController(_animationController);
    // The mount event carries no target, so it is passed on with the current one, and only when
    // that is a tile object.
    _interactionController->OnMountCompleted.Subscribe(this, [this] {
        if (_target.IsTileObject()) OnTileObjectMountCompleted.Raise(_target);
    });
    // Builds the first arbiter, and hands the profile to the two controllers fetched above, so it
    // has to come after them.
    SetBehaviorProfile(_profile);
}

void CatBehaviorController::OnEnable() {
    // The registry is looked up only while none is held, so a cat enabled again registers with the
    // one it already knows. Without a registry the cat still runs.
    if (!_townRuntimeSet) _townRuntimeSet = SceneServices::TryGet<ICatRegistry>().As<TownRuntimeSet>();
    if (_townRuntimeSet) _townRuntimeSet->RegisterCat(*this);
}

void CatBehaviorController::Start() {
    // A cat that somebody took in hand before its first frame stays in that hand.
    if (_isAutonomous && _state != CatFsmState::Interaction) EnterMove();
    _arbiter->Cadence().NotifyAutonomyResumed(CadenceTime());
}

// The interaction is dropped before unregistering. The reservation by a visiting cat, the play
// lock and the facing history are cleared too, so none of them carries over to the next enabling.
void CatBehaviorController::OnDisable() {
    DropInteraction();
    if (_townRuntimeSet) _townRuntimeSet->UnregisterCat(*this);
    _ownerId = 0;
    _isCatPlayLocked = false;
    _facing.Reset();
}

void CatBehaviorController::Update() {
    // Nothing ticks during a suspension, yet the clock behind the deadlines is not stopped here;
    // OffsetTimeAnchors moves the anchors afterwards.
    if (TownSimulationGate::IsSuspended()) return;
    UpdateMoveAnimation();
    // A target belongs to the Interaction state. If the state was left by another way, the target
    // is let go here; this stands before the autonomy check so that cats moved from outside are
    // covered as well.
    if (_target.IsValid() && _state != CatFsmState::Interaction) {
        Trace("Recovered stale target reservation. state={}, targetValid=true", EnumName(_state));
        DropInteraction();
    }
    if (!_isAutonomous) return;
    TickState();
    TickInteractionAttempt();
}

void CatBehaviorController::SetCatData(const CatData& data) {
    _catIndex = data.Index;
    _animationController->ApplyCatSkin(data.Index);
    SetBehaviorProfile(data.BehaviorProfile);
}

void CatBehaviorController::SetBehaviorProfile(const CatBehaviorProfile& profile) {
    _profile = profile;
    _interactionController->SetBehaviorProfile(profile);
    _animationController->SetBehaviorProfile(profile);
    RebuildDecisionPipeline();
}

// Replaces the whole arbiter, so cadence progress such as a running cooldown starts afresh with
// every profile change. The random source is shared with the new arbiter and carries on from where
// it was.
void CatBehaviorController::RebuildDecisionPipeline() {
    _personality = CatPersonalityAdapter::ToPersonality(_profile);
    const CatInteractionCadence cadence(_targetingCheckIntervalSeconds, _idleTargetingMinDelaySeconds,
                                        _postInteractionTargetingCooldownSeconds,
                                        _postSocialInteractionTargetingCooldownSeconds);
    _arbiter.emplace(CatActionArbiter::ForTownCat(_personality.Traits(), cadence, _random));
}

void CatBehaviorController::SetHappiness(HappinessState state, int value) {
    _happinessState = state;
    _happinessValue = value;
    _animationController->SetHappinessState(state);
}

void CatBehaviorController::SetRepresentativeIconActive(bool isActive) {
    _animationController->SetRepresentativeIconActive(isActive);
}

void CatBehaviorController::SetRepresentativeIconSuppressed(bool isSuppressed) {
    _animationController->SetRepresentativeIconSuppressed(isSuppressed);
}

void CatBehaviorController::PlayTapPunch() {
    _animationController->PlayTapPunch();
}

bool CatBehaviorController::IsInteractingWithCat() const {
    return _state == CatFsmState::Interaction && _target.TargetType == CatTargetType::Cat;
}

bool CatBehaviorController::IsAvailableForExternalTargeting() const {
    using enum CatActionId;
    // The sleep check is needed besides the action check: on its way to a nap the cat is in state
    // Move with action Move, and would otherwise pass as a plain stroller.
    return IsActiveAndEnabled() && _isAutonomous && IsStrollingOrResting() && !IsSleepSequenceRunning() &&
           (_actionId == Idle || _actionId == Groom || _actionId == Knead || _actionId == Move);
}

// Wider than IsAvailableForExternalTargeting: a sleeping, stretching or interrupted cat qualifies
// too, whatever its action, but one held at a toy does not.
bool CatBehaviorController::IsCandidateForForcedNatureTargeting() const {
    return IsFreeToObey() &&
           (IsStrollingOrResting() || _state == CatFsmState::Transition || _state == CatFsmState::Interrupted);
}

bool CatBehaviorController::IsFeedCooldownActive() const {
    const auto happiness = SceneServices::TryGet<IHappinessQuery>();
    // Without a happiness service the answer is false, so feeding counts as not cooling down.
    return happiness && happiness->IsFeedCooldownActive(*this);
}

void CatBehaviorController::SetAutonomousBehaviorEnabled(bool isEnabled) {
    // Setting the value it already has changes nothing, so a repeated call neither rolls a new
    // action nor drops the current one.
    if (std::exchange(_isAutonomous, isEnabled) == isEnabled) return;
    if (isEnabled) {
        _arbiter->Cadence().NotifyAutonomyResumed(CadenceTime());
        DecideAndEnterNextAction();
        return;
    }
    // The nap goes first, because AbortSleepSequence reads _actionId, which the next line clears.
    // With the nap gone, nothing is left to be resumed when autonomy returns.
    AbortSleepSequence();
    _actionId = CatActionId::None;
    _ownerId = 0;
    DropInteraction();
    ResumeDrivingPosition();
    ChangeState(CatFsmState::Idle);
    StopMovement();
    PlayExternalIdleAnimation();
}

// Entering the same state again restarts its clock but raises no event. The deadline in
// _stateEndTime is left alone, so timed states have to set it themselves.
void CatBehaviorController::ChangeState(CatFsmState next) {
    _stateStartTime = Time::Now();
    if (std::exchange(_state, next) == next) return;
    if (_enableDebugLog) Log::Info("[CatBehavior] State changed: {} -> {}", Object().Name(), EnumName(next));
    OnStateChanged.Raise(next);
}

float CatBehaviorController::SecondsInState() const {
    return static_cast<float>(Time::Now() - _stateStartTime);
}

// Start and end move together, so elapsed and remaining time both survive. A state running from
// 100 to 108, suspended at 104 for 30 seconds, becomes 130 to 138: at 134 it is again 4 seconds
// old with 4 to go. Zero or negative spans are ignored.
void CatBehaviorController::OffsetTimeAnchors(float seconds) {
    if (seconds <= 0) return;
    _stateStartTime += seconds;
    _stateEndTime += seconds;
    _facing.OffsetTimeAnchors(seconds);
    _arbiter->Cadence().OffsetTimeAnchors(seconds);
    _interactionController->OffsetTimeAnchors(seconds);
}

void CatBehaviorController::TickState() {
    switch (_state) {
        case CatFsmState::Interaction: return TickInteractionState();
        case CatFsmState::Move: return TickMove();
        case CatFsmState::Idle:
        case CatFsmState::Transition:
        case CatFsmState::Interrupted:
            if (Time::Now() < _stateEndTime) return;
            // The deadline of a nap step leads to the next step, not to a new decision; this has
            // to be asked before deciding.
            if (IsSleepSequenceRunning()) return AdvanceSleepSequence();
            if (_state == CatFsmState::Interrupted) _ownerId = 0;
            return DecideAndEnterNextAction();
        default: return;
    }
}

void CatBehaviorController::TickMove() {
    if (HasReachedDestination()) {
        Trace("Reached destination");
        if (_isSleepApproachPending) {
            // It lies down where it stops, so it stops clear of the others.
            if (TryNudgeOn()) return;
            _isSleepApproachPending = false;
            return AdvanceSleepSequence();
        }
        DecideAndEnterNextAction();
    } else if (ShouldRecoverFromMissingMovePath()) {
        Trace("Move path missing. Rolling autonomous behavior again.");
        // Without this, progress left over from the nap would take over at the end of some later
        // rest and send the cat back to sleep steps.
        AbortSleepSequence();
        DecideAndEnterNextAction();
    }
}

void CatBehaviorController::TickInteractionAttempt() {
    if (!IsStrollingOrResting() || Time::Now() < _stayUntil) return;
    // Without a registry the crowd counts as 0 cats.
    const double crowding = CatInteractionCadence::CalculateCrowdMultiplier(
        _townRuntimeSet ? _townRuntimeSet->RegisteredCatCount() : 0, _targetingCadenceCrowdThresholdCatCount);
    if (!_arbiter->TryBeginInteractionAttempt(CadenceTime(), _actionId, SecondsInState(), _happinessValue, crowding)) {
        return;
    }

    CollectCandidates();
    // The guard above leaves only Move or Idle here. Neither movement nor _stateEndTime is touched
    // by the attempt, so after a failure the cat walks or rests on to the same deadline; only its
    // time in the state starts again.
    const CatFsmState before = _state;
    ChangeState(CatFsmState::Targeting);
    const auto attempt = _arbiter->ResolveInteractionAttempt(BuildCatContext(), _personality);
    if (!attempt.HasStarted() || !TryStartDecidedInteraction(attempt.Decision.TargetHandle)) ChangeState(before);
}

void CatBehaviorController::SetTargetCandidates(std::span<const CatTargetCandidate> candidates) {
    _candidates.assign(candidates.begin(), candidates.end());
}

void CatBehaviorController::CollectCandidates() {
    // Without a registry the list keeps what SetTargetCandidates put there.
    if (_townRuntimeSet) _townRuntimeSet->CollectCandidates(this, _candidates);
}

CatContext CatBehaviorController::BuildCatContext() {
    return {
        .HappinessState = _happinessState,
        .HappinessValue = _happinessValue,
        .CurrentState = _state,
        .StateElapsedSeconds = SecondsInState(),
        .CurrentActionId = _actionId,
        .Candidates = _candidates,
        .RecentTargets = &_recentTargets,
        .Time = CadenceTime(),
        .TargetingBlockedUntilTime = _arbiter->Cadence().BlockedUntilTime,
    };
}

void CatBehaviorController::DecideAndEnterNextAction() {
    // Asked to stay, it rests where its last action left it.
    if (const double now = Time::Now(); now < _stayUntil)
        return EnterIdleAction(CatActionId::Idle, static_cast<float>(_stayUntil - now));
    CollectCandidates();
    const CatActionDecision decision = _arbiter->DecideNextAction(BuildCatContext(), _personality);
    switch (decision.ActionId) {
        case CatActionId::Interact:
            // The chosen target may refuse by now; a stroll then keeps the cat from being left
            // without an action.
            if (!TryStartDecidedInteraction(decision.TargetHandle)) EnterMove();
            return;
        case CatActionId::Sleep: return EnterSleepSequence();
        case CatActionId::Move: return EnterMove(decision.MoveSpeed);
        case CatActionId::Groom:
        case CatActionId::Knead:
            if (TryNudgeOn()) return;
            return EnterIdleAction(decision.ActionId, decision.DurationSeconds);
        default:
            if (TryNudgeOn()) return;
            return EnterIdleAction(CatActionId::Idle, decision.DurationSeconds);
    }
}

void CatBehaviorController::EnterTimedState(CatFsmState state, float seconds) {
    ChangeState(state);
    _stateEndTime = Time::Now() + seconds;
    StopMovement();
}

void CatBehaviorController::EnterIdleAction(CatActionId actionId, float seconds) {
    using enum IdleAnimationType;
    const auto rest = [&](IdleAnimationType pose, int usualSeconds) {
        _actionId = actionId;
        // A duration of 0 or less means the usual one from the profile.
        EnterTimedState(CatFsmState::Idle, seconds > 0 ? seconds : static_cast<float>(usualSeconds));
        _animationController->PlayIdle(pose);
    };
    if (actionId == CatActionId::Groom) return rest(GroomPaw, _profile.IdleGroomDurationSec);
    if (actionId == CatActionId::Knead) return rest(Knead, _profile.IdleKneadDurationSec);
    static constexpr IdleAnimationType Poses[] = {Stand, Sit, Loaf};
    rest(Random::Shared().Pick(Poses), _profile.IdleDurationSec);
}

void CatBehaviorController::EnterMoveWithMinimumCellDistance(float speed, int minCells) {
    // Speed falls back in two steps: the caller's, then one from the arbiter, then _walkSpeed if
    // that is not above zero either.
    if (speed <= 0) speed = _arbiter->CreateMoveDecision(BuildCatContext(), _personality).MoveSpeed;
    _stateSpeed = speed > 0 ? speed : _walkSpeed;
    _actionId = CatActionId::Move;
    ChangeState(CatFsmState::Move);
    if (const auto destination = TryGetRandomNavMeshPosition(minCells)) {
        MoveTo(*destination, _stateSpeed);
    } else if (!TryNudgeOn()) {
        // With nowhere to go and no nudge, the cat rests here. A nap that was approaching is not
        // cancelled: its progress remains, so when this rest ends TickState advances it and the
        // cat lies down on the spot.
        _isSleepApproachPending = false;
        EnterIdleAction(CatActionId::Idle);
    }
}

void CatBehaviorController::EnterTransition(TransitionType type) {
    const bool isSurprised = type == TransitionType::Surprised;
    EnterTimedState(CatFsmState::Transition,
                    isSurprised ? CatFsmRules::SurprisedDurationSeconds : CatFsmRules::StretchDurationSeconds);
    _animationController->PlayTransition(isSurprised);
}

void CatBehaviorController::EnterSleepSequence() {
    const SleepCatAction sleep(_personality.Traits());
    _sleepProgress = sleep.CreateProgress();
    // Set before EnterMove, which clears it again when no destination is found; set afterwards, it
    // would stay on without a walk.
    _isSleepApproachPending = true;
    EnterMove(sleep.ApproachMoveSpeed());
    Trace("Sleep sequence started: Approach");
}

void CatBehaviorController::AdvanceSleepSequence() {
    // Advances before reading the step, so the first call passes the approach, which was already
    // walked. Once the steps run out, the progress is reset before deciding, because
    // IsSleepSequenceRunning depends on it.
    if (!_sleepProgress || !_sleepProgress->TryAdvance()) {
        _sleepProgress.reset();
        return DecideAndEnterNextAction();
    }
    const auto [step, seconds] = _sleepProgress->CurrentStep();
    _actionId = CatActionId::Sleep;
    Trace("Sleep sequence: {} ({}s)", step, seconds);
    if (step == SleepCatAction::StretchStepName) return EnterTransition(TransitionType::Stretch);

    EnterTimedState(CatFsmState::Idle, seconds);
    if (step == SleepCatAction::SleepLoopStepName) {
        _animationController->PlaySleep();
    } else {
        _animationController->PlayIdle(IdleAnimationType::Sit);
    }
}

// Leaves state and deadline as they are, so the caller has to enter whatever comes next. With no
// nap running, it only clears the approach flag.
void CatBehaviorController::AbortSleepSequence() {
    _isSleepApproachPending = false;
    if (!std::exchange(_sleepProgress, std::nullopt)) return;
    if (_actionId == CatActionId::Sleep) _actionId = CatActionId::None;
    // Whatever broke the nap off may leave the cat where it lay: it wakes there, and its snores end with the nap.
    if (_animationController->IsShowingSleep()) _animationController->PlayIdle(IdleAnimationType::Sit);
}

}  // namespace qm
