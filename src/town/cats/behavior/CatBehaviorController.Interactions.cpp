/*
 * Takes a cat through its dealings with furniture, nature objects and other cats, and lets other
 * cats reserve or interrupt it. A start stores the target, begins the interaction controller and
 * enters the Interaction state. From there TickInteractionState steers the walk, claims the target
 * on arrival and ends once the controller's result is no longer Running. The immediate start
 * claims first and warps to the target instead of walking. EndInteraction leads back to Move, and
 * its DropInteraction gives up the claim that _isTargetReserved records.
 */
#include <algorithm>

#include "core/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavAgent.h"
#include "engine/render/draw/Renderer.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/visuals/WorldYSorter.h"

namespace qm {
namespace {

/// Furniture is hopped on to from a little further than another cat is greeted.
constexpr float TileObjectArrivalFactor = 1.6f;
/// A target that has moved less than this is not worth a new path.
constexpr float RepathDistance = 0.1f;

bool IsNature(CatTargetHandle target) {
    return target.TargetType == CatTargetType::NatureTileObject;
}

}  // namespace

bool CatBehaviorController::IsTargetEnabled() const {
    return IsActiveAndEnabled() && _isAutonomous && CanBeInterrupted();
}

bool CatBehaviorController::TryReserve(int ownerId) {
    // Owner 0 stands for nobody and cannot reserve. While 7 holds the cat, 7 may ask again and
    // gets true, but 9 gets false.
    if (ownerId == 0 || IsBeingDragged() || (_ownerId != 0 && _ownerId != ownerId)) return false;
    _ownerId = ownerId;
    return true;
}

void CatBehaviorController::Release(int ownerId) {
    // Only the holder's id lets go, so a late release by a former owner leaves the present one's
    // hold alone.
    if (_ownerId == ownerId) _ownerId = 0;
}

bool CatBehaviorController::CanBeInterrupted() const {
    return (IsStrollingOrResting() || _state == CatFsmState::Targeting) && !_isCatPlayLocked &&
           IsCurrentActionPreemptible();
}

void CatBehaviorController::ForceInterrupt(int interrupterOwnerId) {
    // Without its own will it would never come out of the reaction.
    if (!_isAutonomous || !CanBeInterrupted()) return;
    _ownerId = interrupterOwnerId;
    const CatTargetHandle interrupter{interrupterOwnerId, CatTargetType::Cat};
    EnterInterrupted(RollInterruptedReactionType(_profile, Random::Shared()),
                     _townRuntimeSet ? _townRuntimeSet->TryGetTargetWorldPosition(interrupter) : std::nullopt);
    Trace("interrupted by owner={}", interrupterOwnerId);
}

bool CatBehaviorController::TryPlayStartled(Vec3 sourceWorldPosition) {
    if (!_isAutonomous || !CanBeInterrupted()) return false;
    EnterInterrupted(InterruptedReactionType::Surprised, sourceWorldPosition);
    return true;
}

void CatBehaviorController::EnterInterrupted(InterruptedReactionType reaction, std::optional<Vec3> source) {
    AbortSleepSequence();
    _actionId = CatActionId::None;
    const float seconds =
        std::max(0.1f, Random::Shared().Range(_profile.InterruptedDurationMinSec, _profile.InterruptedDurationMaxSec));
    EnterTimedState(CatFsmState::Interrupted, seconds);
    // Without a known source the cat keeps its facing. A source at x 5 with the cat at x 3 flips
    // it, which turns it right, towards the source.
    if (source) _animationController->SetFlipX(source->x > Object().Position().x);
    _animationController->PlayInterrupted(reaction);
    Trace("Interrupted reaction: {}, duration={}s", EnumName(reaction), seconds);
}

bool CatBehaviorController::TryStartDecidedInteraction(CatTargetHandle target) {
    if (!target.IsValid() || !_townRuntimeSet) return false;
    // For an object this asks for the slot that this cat would get, without claiming it; for
    // another cat it asks only where that cat is.
    const auto place = target.IsTileObject() ? _townRuntimeSet->TryResolveTargetSlotWorldPosition(target, TargetId())
                                             : _townRuntimeSet->TryGetTargetWorldPosition(target, TargetId());
    if (!place) return false;
    const auto ground = TrySampleNavMeshPosition(*place);
    // A partial path is refused too, since it would end short of the target.
    if (!ground || !IsAgentOn() || _navMeshAgent->CalculatePath(*ground).Status != NavPathStatus::Complete) {
        Trace("Skipping unreachable interaction target={}/{}", EnumName(target.TargetType), target.TargetId);
        return false;
    }

    // The refusals all lie above this line, so a cat that is turned down keeps the interaction it
    // had.
    DropInteraction();
    EnterInteraction(target);
    MoveTo(*ground, _interactionMoveSpeed);
    Trace("Interaction started, moving to target at ({}, {})", ground->x, ground->y);
    AnnounceInteraction();
    return true;
}

bool CatBehaviorController::TryStartTileObjectInteraction(CatTargetHandle target) {
    return target.IsTileObject() && IsStrollingOrResting() && !IsSleepSequenceRunning() &&
           TryStartDecidedInteraction(target);
}

bool CatBehaviorController::TryStartNatureInteraction(CatTargetHandle target) {
    return IsNature(target) && TryStartTileObjectInteraction(target);
}

bool CatBehaviorController::TryForceStartTileObjectInteraction(CatTargetHandle target) {
    if (!TryBreakOffFor(target)) return false;
    return _state == CatFsmState::Interaction || TryStartTileObjectInteraction(target);
}

bool CatBehaviorController::TryForceStartNatureInteraction(CatTargetHandle target) {
    return IsNature(target) && TryForceStartTileObjectInteraction(target);
}

bool CatBehaviorController::TryForceStartTileObjectInteractionImmediate(CatTargetHandle target) {
    if (!TryBreakOffFor(target)) return false;
    if (_state == CatFsmState::Interaction) return true;
    if (!IsStrollingOrResting()) return false;
    DropInteraction();
    // Claimed before the warp, unlike on the walking route, because the cat is put in its place at
    // once and must not land on a slot held by another.
    if (!TryCommitTarget(target)) return false;

    EnterInteraction(target);
    if (const auto position = TryGetCurrentTargetWorldPosition()) {
        WarpToWorldPosition(*position);
        if (_worldYSorter) _worldYSorter->RefreshSortingOrder();
    }
    _interactionController->ForceEnterExecutingImmediately();
    // A listener to the mount may have led the cat out of Interaction already. The start still
    // counts, but there is nothing left to settle or announce.
    if (_state != CatFsmState::Interaction) return true;
    // Now, or the agent would pull it off its seat before the next tick.
    SettleIntoInteraction();
    AnnounceInteraction();
    return true;
}

bool CatBehaviorController::TryForceStartNatureInteractionImmediate(CatTargetHandle target) {
    return IsNature(target) && TryForceStartTileObjectInteractionImmediate(target);
}

/// Afterwards the cat is still in `Interaction` only if that is with this very target.
bool CatBehaviorController::TryBreakOffFor(CatTargetHandle target) {
    if (!target.IsTileObject() || !IsFreeToObey()) return false;
    SetNavigationAgentEnabled(true);
    if (_state == CatFsmState::Targeting || _state == CatFsmState::CatPlayAction) return false;
    // The same target again is left running, so a repeated command neither restarts the walk nor
    // gives up the slot.
    if (_state == CatFsmState::Interaction && _target == target) return true;

    EndInteraction();
    AbortSleepSequence();
    ResumeDrivingPosition();
    // The starts that follow accept only a strolling or resting cat, so a reaction or transition
    // is cut short into a Move without a path, and whoever owned the cat loses it.
    if (_state == CatFsmState::Interrupted || _state == CatFsmState::Transition) {
        _ownerId = 0;
        ChangeState(CatFsmState::Move);
        StopMovement();
    }
    return true;
}

void CatBehaviorController::EnterInteraction(CatTargetHandle target) {
    _actionId = CatActionId::Interact;
    _target = target;
    // The target and the controller are set up before the state changes, so whatever runs on
    // entering Interaction finds both in place.
    _interactionController->BeginInteraction(
        target, _townRuntimeSet ? _townRuntimeSet->TryGetTileObjectController(target) : nullptr);
    ChangeState(CatFsmState::Interaction);
}

void CatBehaviorController::AnnounceInteraction() {
    // Reset before the event, so a listener reads Running and not the result of the previous
    // interaction.
    _lastInteractionResult = CatInteractionTickResult::Running;
    OnInteractionStarted.Raise(_target);
}

bool CatBehaviorController::TryCommitTarget(CatTargetHandle target) {
    // Without a registry there is nobody to compete with: the commit succeeds, and the flag stays
    // as it was.
    if (!_townRuntimeSet) return true;
    _isTargetReserved = target.IsTileObject() ? _townRuntimeSet->TryClaimSlot(target, TargetId()).has_value()
                                              : _townRuntimeSet->TryReserve(target, TargetId());
    return _isTargetReserved;
}

std::optional<Vec3> CatBehaviorController::TryGetCurrentTargetWorldPosition() const {
    if (!_townRuntimeSet) return std::nullopt;
    const auto position = _townRuntimeSet->TryGetTargetWorldPosition(_target, TargetId());
    const auto tileObject = _interactionController->ActiveTileObject();
    const bool isWalkingUp = IsAgentOn() && CurrentInteractionPhase() != CatInteractionPhase::Executing;
    // Footing is needed only while the cat walks up to an object. Once Executing, with the agent
    // off, or when the target is a cat, the plain position will do.
    if (!position || !tileObject || !isWalkingUp) return position;

    // The seat that it would get, rather than one that somebody else holds.
    const Vec3 seat = _townRuntimeSet->TryResolveTargetSlotWorldPosition(_target, TargetId()).value_or(*position);
    if (const auto ground = TrySampleNavMeshPosition(seat)) return ground;
    // When there is no footing near the seat, the object's own position is tried. If that fails
    // too, the tick tells the controller that there is no position.
    if (const auto ground = TrySampleNavMeshPosition(tileObject->TargetWorldPosition())) return ground;
    Trace("Failed to find navmesh sample for TileObject interaction. Target={}/{}", EnumName(_target.TargetType),
          _target.TargetId);
    return std::nullopt;
}

bool CatBehaviorController::HasReachedInteractionTarget(std::optional<Vec3> targetPosition) const {
    if (HasReachedDestination(_interactionArrivalDistance)) return true;
    // Standing near enough in a straight line also counts, even with path left. With an arrival
    // distance of 0.2, another cat is reached at 0.2 and an object at 0.2 * 1.6 = 0.32.
    const float reach =
        std::max(0.05f, _interactionArrivalDistance) * (_target.IsTileObject() ? TileObjectArrivalFactor : 1);
    return targetPosition && glm::distance(Vec2(Object().Position()), Vec2(*targetPosition)) <= reach;
}

void CatBehaviorController::TickInteractionState() {
    const std::optional<Vec3> position = TryGetCurrentTargetWorldPosition();
    // Once Executing, the cat counts as arrived whatever its distance, since it may then sit well
    // away from the footing it walked to.
    const bool hasArrived =
        CurrentInteractionPhase() == CatInteractionPhase::Executing || HasReachedInteractionTarget(position);
    // The claim is made on arrival, not at the start, so two cats can walk towards the same slot.
    // The later one is refused here and gives up.
    if (hasArrived && !_isTargetReserved && !TryCommitTarget(_target)) {
        Trace("target commit failed at pre-Executing ({}) — ending interaction", EnumName(_target.TargetType));
        return EndInteraction();
    }

    const auto [result, shouldMove] = _interactionController->Tick(position.has_value(), hasArrived);
    // Whoever heard of the mount may have sent the cat away again.
    if (_state != CatFsmState::Interaction) return;

    if (CurrentInteractionPhase() == CatInteractionPhase::Executing) {
        // True for a single tick, because SettleIntoInteraction records the phase. After an
        // immediate start, which settles by itself, it is not true at all.
        if (_lastInteractionPhase != CatInteractionPhase::Executing) {
            if (!TryCommitTarget(_target)) {
                Trace("target commit failed at Executing ({}) — ending interaction", EnumName(_target.TargetType));
                return EndInteraction();
            }
            SettleIntoInteraction();
        }
        ApplyExecutingFacingDirection(position);
    }

    if (shouldMove && position && IsAgentOn()) {
        if (hasArrived) {
            // A cautious cat that is there early waits at its distance.
            StopMovement();
            PlayExternalIdleAnimation();
        } else if (!_navMeshAgent->HasPath() ||
                   glm::distance(Vec2(_navMeshAgent->Destination()), Vec2(*position)) > RepathDistance) {
            // A target that drifts 0.05 keeps the old path, while one that drifts 0.15 gets a new
            // one. This spares a path search on each tick.
            MoveTo(*position, _interactionMoveSpeed);
        }
    }
    if (result != CatInteractionTickResult::Running) {
        // Stored before EndInteraction, so those who hear of the end can read how it went.
        _lastInteractionResult = result;
        EndInteraction();
    }
}

void CatBehaviorController::SettleIntoInteraction() {
    _lastInteractionPhase = CatInteractionPhase::Executing;
    StopMovement();
    if (const auto tileObject = _interactionController->ActiveTileObject()) {
        SortAgainst(*tileObject);
        // The agent lets go of the position, so the cat can stay on a seat off the mesh.
        // ResumeDrivingPosition later warps the agent to footing and hands control back.
        if (_navMeshAgent) _navMeshAgent->SetDrivesPosition(false);
    } else if (const auto other = _townRuntimeSet ? _townRuntimeSet->TryGetCatController(_target) : nullptr) {
        Trace("reached target cat, interrupting them");
        // This may do nothing, if the other cat has no will of its own just then or cannot be
        // interrupted. This cat carries on either way.
        other->ForceInterrupt(TargetId());
    }
}

void CatBehaviorController::SortAgainst(const TileObjectBehaviorController& tileObject) {
    const SeatSettings& seat = tileObject.GetSettingsForOwner(TargetId());
    const int order = tileObject.GetCurrentSortingOrder();
    // Seats of one object often share an order: the cat on the deeper seat is drawn first, so the nearer stays whole.
    const float depth =
        SeatSortingDepth(tileObject.TryGetReservedSlotWorldPosition(TargetId()).value_or(Object().Position()));
    // Nature objects ignore the seat's setting and leave the order to the sorter. Around an object
    // of order 10, Front gives 11, Behind gives 9, and OrderInLayer gives 10 plus the seat's own
    // offset.
    switch (IsNature(_target) ? InteractionSortingMode::WorldYSorter : seat.SortingMode) {
        case InteractionSortingMode::Front: return OverrideSortingOrder(order + 1, depth);
        case InteractionSortingMode::Behind: return OverrideSortingOrder(order - 1, depth);
        case InteractionSortingMode::OrderInLayer: return OverrideSortingOrder(order + seat.OrderInLayer, depth);
        case InteractionSortingMode::WorldYSorter: return RestoreSortingOrder();
    }
}

void CatBehaviorController::OverrideSortingOrder(int order, float depth) {
    if (_worldYSorter) {
        // It must have seen every renderer's own order before that is overwritten.
        _worldYSorter->RefreshSortingOrder();
        _worldYSorter->SetEnabled(false);
    }
    // Inactive children are included, so one that is switched on later is drawn at the same order
    // as the rest of the cat.
    for (const auto& renderer : Object().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        renderer->SetSortingOrder(order);
        renderer->SetSortingDepth(depth);
    }
}

void CatBehaviorController::RestoreSortingOrder() {
    for (const auto& renderer : Object().GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // Only the depth is put back by hand; the orders are left to the sorter, which is switched
        // on afterwards.
        renderer->SetSortingDepth(0);
    }
    if (_worldYSorter) _worldYSorter->SetEnabled(true);
}

void CatBehaviorController::ApplyExecutingFacingDirection(std::optional<Vec3> targetPosition) {
    if (const auto tileObject = _interactionController->ActiveTileObject()) {
        if (tileObject->HasSkeletalInteraction() || _interactionController->IsMounting() ||
            _interactionController->IsDismounting()) {
            return;
        }
        // Decided once and kept until DropInteraction clears it. Otherwise a Random facing would
        // be rolled anew on each tick and the cat would flicker from side to side.
        if (!_executingFlip) {
            const InteractionFacingDirection facing = tileObject->GetSettingsForOwner(TargetId()).ForcedFacingDirection;
            // A mirrored object turns the side round: Right gives a flip on a plain object and
            // none on a mirrored one. A setting that is neither Random nor Right counts as left.
            _executingFlip = facing == InteractionFacingDirection::Random
                                 ? Random::Shared().Chance(0.5)
                                 : (facing == InteractionFacingDirection::Right) != tileObject->IsFlippedX();
        }
    } else if (!_executingFlip && targetPosition) {
        _executingFlip = targetPosition->x > Object().Position().x;
    }
    if (_executingFlip) _animationController->SetFlipX(*_executingFlip);
}

void CatBehaviorController::EndInteraction() {
    if (_state != CatFsmState::Interaction) return;
    // Copied first, because DropInteraction clears _target while the event and the cadence still
    // need it.
    const CatTargetHandle ended = _target;
    DropInteraction();
    // A seated cat goes back to footing first, so the stop and the next move start from the mesh.
    ResumeDrivingPosition();
    StopMovement();
    OnInteractionEnded.Raise(ended);
    _arbiter->Cadence().NotifyInteractionEnded(static_cast<float>(Time::Now()), ended.TargetType == CatTargetType::Cat);
    EnterMove();
}

void CatBehaviorController::DropInteraction() {
    // Forgotten first: an object that loses its last guest may call round the cats that target it.
    const CatTargetHandle target = std::exchange(_target, {});
    // No target means nothing to undo, so callers may drop without asking whether an interaction
    // is on.
    if (!target.IsValid()) return;
    _lastInteractionPhase = CatInteractionPhase::Idle;
    _executingFlip.reset();
    if (_interactionController) _interactionController->EndInteraction();
    RestoreSortingOrder();
    // Only a claimed target is released, since a cat that gave up on the way there holds nothing.
    if (std::exchange(_isTargetReserved, false) && _townRuntimeSet) _townRuntimeSet->Release(target, TargetId());
}

}  // namespace qm
