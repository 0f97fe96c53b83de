/*
 * Carries out what the rest of the town asks of a cat: walk to a point, set off at once, play,
 * stay a while, or be picked up and put down. The move commands first test whether the cat can go,
 * then leave what it was doing and enter Move. Play and dragging are holds instead, which take
 * away its own will on entry and give it back on the way out.
 */
#include <algorithm>

#include "engine/Time.h"
#include "engine/navigation/Navigation.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"

namespace qm {
namespace {

constexpr float SlowestShowOffRun = 1.9f;

}  // namespace

bool CatBehaviorController::CanReceiveExternalCommand() const {
    return IsFreeToObey() && _state != CatFsmState::Targeting && _state != CatFsmState::CatPlayAction &&
           !IsBeingDragged() && !IsInteractingWithTileObject();
}

bool CatBehaviorController::TryMoveByExternalCommand(Vec3 destination, float moveSpeed) {
    if (!IsAgentOn()) return false;
    const auto ground = TrySampleNavMeshPosition(destination);
    if (!ground) {
        Trace("External move rejected. No navmesh near destination=({}, {})", destination.x, destination.y);
        return false;
    }
    // A request for 0 becomes 0.1, the same floor that MoveTo applies, so the speed kept for the
    // state agrees with the agent's.
    _stateSpeed = std::max(0.1f, moveSpeed);
    if (!IsSleepSequenceRunning()) _actionId = CatActionId::None;
    ChangeState(CatFsmState::Move);
    MoveTo(*ground, _stateSpeed);
    return true;
}

bool CatBehaviorController::TryStartImmediateAutonomousMove() {
    using enum CatFsmState;
    if (!IsFreeToObey()) return false;
    SetNavigationAgentEnabled(true);
    // A cat that is walking already keeps its path and counts as a success, unless
    // ShouldRecoverFromMissingMovePath finds it stranded without one.
    if (_state == Move && !ShouldRecoverFromMissingMovePath()) return true;
    if (_state == Targeting || _state == Interaction || _state == CatPlayAction) return false;
    AbortSleepSequence();
    _ownerId = 0;
    EnterMove();
    return true;
}

bool CatBehaviorController::TryStartImmediateRunAfterMoveEffectPurchase() {
    if (!IsFreeToObey() || _state == CatFsmState::CatPlayAction) return false;
    if (_state == CatFsmState::Interaction && _target.TargetType == CatTargetType::NatureTileObject) return false;
    // EndInteraction already sends the cat into an ordinary move; the long run entered below takes
    // its place.
    EndInteraction();
    AbortSleepSequence();
    _ownerId = 0;
    EnterMoveWithMinimumCellDistance(std::max(_runSpeed, SlowestShowOffRun), MoveEffectPurchaseMinRunCellDistance);
    return true;
}

void CatBehaviorController::EnterCatPlayActionState(int catPlayActionId) {
    // Only the first call takes the hold. A second play action just swaps the loop, so one exit is
    // enough however many came in.
    if (!std::exchange(_isCatPlayLocked, true)) {
        SetAutonomousBehaviorEnabled(false);
        ChangeState(CatFsmState::CatPlayAction);
        StopMovement();
    }
    _animationController->PlayCatPlayActionLoop(catPlayActionId);
}

void CatBehaviorController::StayAWhile(float seconds) {
    if (_isCatPlayLocked || seconds <= 0) return;
    // Held by a flow now, it stays once the flow lets it go.
    _stayUntil = Time::Now() + seconds;
    if (!IsFreeToObey() || !IsStrollingOrResting() || IsSleepSequenceRunning()) return;
    if (_state == CatFsmState::Move) return EnterIdleAction(CatActionId::Idle, seconds);
    // A rest can only grow: with 5 s left, asking for 3 changes nothing and asking for 8 makes it
    // 8.
    _stateEndTime = std::max(_stateEndTime, _stayUntil);
}

void CatBehaviorController::ExitCatPlayActionState() {
    // An exit without an entry does nothing, so it cannot give back the will that a drag has
    // taken.
    if (std::exchange(_isCatPlayLocked, false)) SetAutonomousBehaviorEnabled(true);
}

void CatBehaviorController::BeginDrag(Vec2 worldPosition) {
    if (!IsActiveAndEnabled() || _isCatPlayLocked) return;
    SetAutonomousBehaviorEnabled(false);
    SetNavigationAgentEnabled(false);
    ChangeState(CatFsmState::Dragging);
    UpdateDragPosition(worldPosition);
    OverrideSortingOrder(DragSortingOrder);
    SetRepresentativeIconSuppressed(true);

    // Saved only when no pose is held, or a repeated BeginDrag would store the drag scale as the
    // cat's own.
    if (!_poseBeforeDrag) _poseBeforeDrag = {Object().LocalScale(), Object().LocalRotation()};
    Object().SetLocalScale(_poseBeforeDrag->Scale * std::max(0.01f, _dragScaleMultiplier));
    Object().SetLocalRotation(_dragRotationEuler);
    _facing.Reset();
    _animationController->SetFlipX(false);
    _animationController->PlayBehaviorByName(CatAnimationController::StruggleClip, true);
}

void CatBehaviorController::UpdateDragPosition(Vec2 worldPosition) {
    if (IsBeingDragged()) Object().SetPosition(worldPosition + Vec2(0, _dragPivotYOffset));
}

void CatBehaviorController::EndDrag(Vec2 worldPosition) {
    if (!IsBeingDragged()) return;
    const Vec3 finger(worldPosition, 0);
    auto ground = TrySampleNavMeshPosition(finger);
    if (!ground) ground = Navigation::ClosestEdge(finger);
    PutDown(ground.value_or(finger));
    SetAutonomousBehaviorEnabled(true);
}

bool CatBehaviorController::TryEndDragToTileObject(Vec2 worldPosition, CatTargetHandle target) {
    if (!IsBeingDragged()) return false;
    PutDown(worldPosition);
    _isAutonomous = true;
    _arbiter->Cadence().NotifyAutonomyResumed(static_cast<float>(Time::Now()));
    ChangeState(CatFsmState::Idle);

    RequestTeleportNextMount();
    if (TryForceStartTileObjectInteractionImmediate(target)) return true;
    // Withdrawn after a refusal, or the next ordinary mount would still find the request.
    _interactionController->CancelTeleportNextMount();
    DecideAndEnterNextAction();
    return false;
}

void CatBehaviorController::PutDown(Vec2 worldPosition) {
    Object().SetPosition(worldPosition);
    if (const auto pose = std::exchange(_poseBeforeDrag, std::nullopt)) {
        Object().SetLocalScale(pose->Scale);
        Object().SetLocalRotation(pose->Rotation);
    }
    RestoreSortingOrder();
    SetRepresentativeIconSuppressed(false);
    // Comes after SetPosition, because an agent that is switched on warps to wherever the object
    // stands.
    SetNavigationAgentEnabled(true);
    _facing.Reset();
    PlayExternalIdleAnimation();
}

}  // namespace qm
