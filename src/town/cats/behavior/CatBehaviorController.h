#pragma once

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/Event.h"
#include "core/Log.h"
#include "data/gamedata/rows/CatData.h"
#include "town/cats/ai/CatActionArbiter.h"
#include "town/cats/behavior/CatFacing.h"
#include "town/cats/behavior/CatFsmRules.h"
#include "town/cats/behavior/CatGestures.h"
#include "town/cats/behavior/CatInteractionController.h"
#include "town/registry/TownCat.h"

namespace qm {

class CatAnimationController;
class NavAgent;
class TownRuntimeSet;
class TownTilemapSystem;
class WorldYSorter;

/// A cat in the town. It is a state machine that asks the cat's mind what to do whenever a state runs out, and that
/// the player and the game's flows can command. Commands answer false when the cat is in no state to obey.
class CatBehaviorController final : public TownCat {
public:
    static constexpr int DragSortingOrder = 30000;
    static constexpr int MoveEffectPurchaseMinRunCellDistance = 5;

    Event<CatFsmState> OnStateChanged;
    Event<CatTargetHandle> OnInteractionStarted;
    /// Not raised when the cat is picked up, disabled or loses its autonomy.
    Event<CatTargetHandle> OnInteractionEnded;
    Event<CatTargetHandle> OnTileObjectMountCompleted;

    // Who it is.

    /// Takes the kind's coat and temperament.
    void SetCatData(const CatData& data);
    void SetBehaviorProfile(const CatBehaviorProfile& profile);
    void SetHappiness(HappinessState state, int value);
    int CatIndex() const { return _catIndex; }
    float InteractionStartWeight() const { return _profile.InteractionStartWeight; }
    Handle<CatAnimationController> Animation() const { return _animationController; }
    void SetRepresentativeIconActive(bool isActive);
    void SetRepresentativeIconSuppressed(bool isSuppressed);
    void PlayTapPunch();

    // What it is doing.

    CatFsmState CurrentState() const override { return _state; }
    CatActionId CurrentActionId() const { return _actionId; }
    CatTargetHandle CurrentTarget() const override { return _target; }
    CatInteractionPhase CurrentInteractionPhase() const { return _interactionController->CurrentPhase(); }
    CatInteractionTickResult LastInteractionResult() const { return _lastInteractionResult; }
    bool IsInteractingWithTileObject() const { return _state == CatFsmState::Interaction && _target.IsTileObject(); }
    bool IsInteractingWithCat() const;
    bool IsBeingDragged() const { return _state == CatFsmState::Dragging; }
    bool IsSleepSequenceRunning() const { return _sleepProgress.has_value(); }
    bool HasPendingStateOverride() const { return IsSleepSequenceRunning(); }
    bool IsCurrentActionPreemptible() const { return _arbiter->IsActionInterruptible(_actionId); }
    bool IsAvailableForExternalTargeting() const;
    bool IsCandidateForForcedNatureTargeting() const;
    bool IsFeedCooldownActive() const override;

    // Its own will.

    bool IsAutonomousBehaviorEnabled() const { return _isAutonomous; }
    /// Without it the cat drops what it was doing and stands until somebody else moves it.
    void SetAutonomousBehaviorEnabled(bool isEnabled);
    void DecideAndEnterNextAction();
    /// To the state that it is in, this only starts the time in that state again.
    void ChangeState(CatFsmState next);
    /// For a cat without a registry, which would refill them.
    void SetTargetCandidates(std::span<const CatTargetCandidate> candidates);
    /// After the town has been suspended for so long.
    void OffsetTimeAnchors(float seconds);

    // As the target of other cats.

    int CurrentOwnerId() const override { return _ownerId; }
    bool IsTargetEnabled() const override;
    Vec3 TargetWorldPosition() const override { return Object().Position(); }
    bool TryReserve(int ownerId) override;
    void Release(int ownerId) override;
    void ForceInterrupt(int interrupterOwnerId);
    bool TryPlayStartled(Vec3 sourceWorldPosition);

    // Interactions. A seat is claimed only on arrival, unless the start is immediate.

    bool TryStartDecidedInteraction(CatTargetHandle target);
    /// Only for a cat that is strolling or resting, and awake.
    bool TryStartTileObjectInteraction(CatTargetHandle target);
    bool TryStartNatureInteraction(CatTargetHandle target);
    /// The cat drops what it is doing and walks there.
    bool TryForceStartTileObjectInteraction(CatTargetHandle target) override;
    bool TryForceStartNatureInteraction(CatTargetHandle target);
    /// The cat is put there at once.
    bool TryForceStartTileObjectInteractionImmediate(CatTargetHandle target);
    bool TryForceStartNatureInteractionImmediate(CatTargetHandle target);
    void RequestTeleportNextMount() { _interactionController->RequestTeleportNextMount(); }
    void EndInteraction() override;
    /// Every renderer of the cat at this order; `depth` orders it among others of that order, the deeper first.
    void OverrideSortingOrder(int order, float depth = 0);
    void RestoreSortingOrder();

    // Commands.

    bool CanReceiveExternalCommand() const override;
    /// Ask `CanReceiveExternalCommand` first.
    bool TryMoveByExternalCommand(Vec3 destination, float moveSpeed) override;
    bool TryStartImmediateAutonomousMove() override;
    /// Shows off a new trail.
    bool TryStartImmediateRunAfterMoveEffectPurchase();
    /// Holds the cat at a toy, deaf to everything else. A second call only changes the toy.
    /// Stays where it is for so long, while the camera shows it to the player: a strolling cat stops and rests, a
    /// resting one rests on, and neither goes off to play; a busy one finishes what it does and then rests.
    void StayAWhile(float seconds);
    void EnterCatPlayActionState(int catPlayActionId);
    void ExitCatPlayActionState();

    // Being carried.

    void BeginDrag(Vec2 worldPosition);
    void UpdateDragPosition(Vec2 worldPosition);
    /// Lands on the nearest ground.
    void EndDrag(Vec2 worldPosition);
    /// When the object cannot take it, the cat is dropped all the same.
    bool TryEndDragToTileObject(Vec2 worldPosition, CatTargetHandle target);

    // Walking.

    void MoveTo(Vec3 destination, float speed);
    void StopMovement();
    void SetNavigationAgentEnabled(bool isEnabled);
    void SetNavigationStopped(bool isStopped);
    void SetAvoidancePriority(int priority);
    void WarpToWorldPosition(Vec3 position);
    float CurrentMoveSpeed() const;
    bool IsMovementStateActive() const;
    bool IsMovementEffectActive() const;
    /// A distance of 0 or less means the cat's own.
    bool HasReachedDestination(float arrivalDistance = 0) const;
    bool HasReachedExternalDestination(float arrivalDistance) const { return HasReachedDestination(arrivalDistance); }
    void EnterMoveWithMinimumCellDistance(float speed, int minCells);
    /// For those who move the cat themselves, with each frame's step.
    void UpdateExternalMoveAnimation(Vec2 delta, float speed, bool isRunning);
    void PlayExternalIdleAnimation();
    void ApplyStableMoveAnimation(Vec2 movement, float speed, bool isRunning);
    void ResetStableMoveDirection() { _facing.Reset(); }

private:
    enum class TransitionType { Stretch, Surprised };
    struct PoseBeforeDrag {
        Vec3 Scale;
        Vec3 Rotation;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void RebuildDecisionPipeline();
    CatContext BuildCatContext();
    void CollectCandidates();
    void TickState();
    void TickMove();
    void TickInteractionAttempt();
    void EnterTimedState(CatFsmState state, float seconds);
    void EnterIdleAction(CatActionId actionId, float seconds = 0);
    void EnterMove(float speed = 0) { EnterMoveWithMinimumCellDistance(speed, 0); }
    void EnterTransition(TransitionType type);
    bool IsStrollingOrResting() const { return _state == CatFsmState::Move || _state == CatFsmState::Idle; }
    bool IsFreeToObey() const { return IsActiveAndEnabled() && _isAutonomous && !_isCatPlayLocked; }
    float SecondsInState() const;

    void EnterSleepSequence();
    void AdvanceSleepSequence();
    void AbortSleepSequence();

    bool TryBreakOffFor(CatTargetHandle target);
    void EnterInteraction(CatTargetHandle target);
    void AnnounceInteraction();
    void TickInteractionState();
    bool TryCommitTarget(CatTargetHandle target);
    void SettleIntoInteraction();
    void SortAgainst(const TileObjectBehaviorController& tileObject);
    void ApplyExecutingFacingDirection(std::optional<Vec3> targetPosition);
    std::optional<Vec3> TryGetCurrentTargetWorldPosition() const;
    bool HasReachedInteractionTarget(std::optional<Vec3> targetPosition) const;
    /// Lets go of seat, target and sorting, without leaving the state.
    void DropInteraction();
    bool CanBeInterrupted() const;
    void EnterInterrupted(InterruptedReactionType reaction, std::optional<Vec3> source);

    bool IsAgentOn() const;
    void ResumeDrivingPosition();
    bool ShouldRecoverFromMissingMovePath() const;
    std::optional<Vec3> TrySampleNavMeshPosition(Vec3 point) const;
    std::optional<Vec3> TryGetRandomNavMeshPosition(int minCells) const;
    std::optional<Vec3> RollDestination(float radius) const;
    /// Where the other cats sit and rest, where those who walk are going if asked for, and where the seats are.
    std::vector<Vec2> CollectRestingPlaces(bool withDestinations) const;
    /// Off the gateway, and a cat's size away from every one of those places.
    bool IsFreeToRestAt(Vec3 spot, std::span<const Vec2> takenPlaces) const;
    /// A cat that would rest against another walks on to the nearest room there is, if any.
    bool TryNudgeOn();
    void UpdateMoveAnimation();
    void PutDown(Vec2 worldPosition);

    template <class... Args>
    void Trace(fmt::format_string<Args...> format, Args&&... args) const {
        if (!_enableDebugLog) return;
        Log::Info("[CatBehavior] {} {}", Object().Name(), fmt::format(format, std::forward<Args>(args)...));
    }

    Handle<NavAgent> _navMeshAgent;
    Handle<TownRuntimeSet> _townRuntimeSet;
    Handle<TownTilemapSystem> _townTilemapSystem;
    Handle<CatInteractionController> _interactionController;
    Handle<CatAnimationController> _animationController;
    Handle<WorldYSorter> _worldYSorter;

    float _targetingCheckIntervalSeconds = 1;
    /// With more cats than this each looks round less often; 0 for never.
    int _targetingCadenceCrowdThresholdCatCount = 60;
    float _idleTargetingMinDelaySeconds = 2;
    float _postInteractionTargetingCooldownSeconds = 6;
    float _postSocialInteractionTargetingCooldownSeconds = 1.5f;
    float _walkSpeed = CatFsmRules::WalkSpeed;
    float _runSpeed = CatFsmRules::RunSpeed;
    float _interactionMoveSpeed = 2;
    float _randomMoveRadius = 3.5f;
    float _arrivalDistance = 0.2f;
    float _interactionArrivalDistance = 0.6f;
    float _interactionSlotNavMeshSampleRadius = 1;
    float _dragPivotYOffset = 1;
    float _dragScaleMultiplier = 1.5f;
    Vec3 _dragRotationEuler{0, 0, -90};
    bool _enableDebugLog = true;

    int _catIndex = 0;
    CatBehaviorProfile _profile;
    HappinessState _happinessState = HappinessState::Neutral;
    int _happinessValue = 0;
    std::shared_ptr<IRandomSource> _random = std::make_shared<SystemRandomSource>();
    CatPersonality _personality{{}};
    std::optional<CatActionArbiter> _arbiter;
    std::vector<CatTargetCandidate> _candidates;
    CatRecentTargetHistory _recentTargets{CatFsmRules::RecentTargetBlockCount};

    CatFsmState _state = CatFsmState::Idle;
    CatActionId _actionId = CatActionId::None;
    double _stateStartTime = 0;
    double _stateEndTime = 0;
    double _stayUntil = 0;
    float _stateSpeed = 0;
    bool _isAutonomous = true;
    bool _isCatPlayLocked = false;
    /// Only while the sequence runs.
    std::optional<CatSequenceProgress> _sleepProgress;
    bool _isSleepApproachPending = false;

    CatTargetHandle _target;
    bool _isTargetReserved = false;
    /// The cat that has come to see this one.
    int _ownerId = 0;
    CatInteractionPhase _lastInteractionPhase = CatInteractionPhase::Idle;
    CatInteractionTickResult _lastInteractionResult = CatInteractionTickResult::Failed;
    std::optional<bool> _executingFlip;

    CatFacing _facing;
    std::optional<PoseBeforeDrag> _poseBeforeDrag;
};

}  // namespace qm
