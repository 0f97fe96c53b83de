/*
 * Carries one interaction from approach to finish as a state machine that its owner drives through
 * Tick. BeginInteraction fills the run, Tick checks the deadlines and tells the caller whether to
 * keep walking, and on arrival the cat plays a social gesture, mounts a bone or mounts a seat.
 * When time is up on an object, a dismount hop comes before completion. Mounting and dismounting
 * share one tween, whose callbacks change the run's flags between ticks. A result of Completed or
 * Failed does not clear the run; EndInteraction does.
 */
#include "town/cats/behavior/CatInteractionController.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/text/Strings.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/behavior/CatFooting.h"
#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

// Even a setting of 0 or less gives a deadline 0.1 s ahead, so no phase expires on the tick that
// starts it.
double After(float seconds) {
    return Time::Now() + std::max(0.1f, seconds);
}

}  // namespace

QM_COMPONENT(CatInteractionController);

void CatInteractionController::Bind(Fields& fields) {
    fields.Value("_executeDurationSeconds", _executeDurationSeconds);
    fields.Value("_targetLostGraceSeconds", _targetLostGraceSeconds);
    fields.Value("_preparingTimeoutSeconds", _preparingTimeoutSeconds);
    fields.Value("_movingToTargetTimeoutSeconds", _movingToTargetTimeoutSeconds);
    fields.Value("_tileObjectDurationSeconds", _tileObjectDurationSeconds);
    fields.Value("_mountDurationSeconds", _mountDurationSeconds);
    fields.Value("_dismountDurationSeconds", _dismountDurationSeconds);
    fields.Value("_skeletalMountTweenMaxDistance", _skeletalMountTweenMaxDistance);
    fields.Value("_nonSkeletalMountTweenMaxDistance", _nonSkeletalMountTweenMaxDistance);
    fields.Value("_mountTeleportDistanceThreshold", _mountTeleportDistanceThreshold);
    fields.Value("_dismountNavMeshSampleRadius", _dismountNavMeshSampleRadius);
    fields.Value("_enableDebugLog", _enableDebugLog);
}

void CatInteractionController::Awake() {
    _behavior = GetComponent<CatBehaviorController>();
}

CatInteractionType CatInteractionController::ResolveInteractionType(CatTargetHandle target) {
    switch (target.TargetType) {
        case CatTargetType::NatureTileObject: return CatInteractionType::NatureObject;
        case CatTargetType::Cat: return CatInteractionType::Social;
        default: return CatInteractionType::PurchaseObject;
    }
}

void CatInteractionController::BeginInteraction(CatTargetHandle target,
                                                Handle<TileObjectBehaviorController> tileObject) {
    // Only the run is replaced. A teleport request lives outside it, so one made before the
    // interaction begins still holds for its mount.
    _run = {};
    _run.Target = target;
    _run.TileObject = std::move(tileObject);
    Trace(_run.TileObject && _run.TileObject->HasSkeletalInteraction() ? "Begin, on a bone" : "Begin");

    const float caution = std::max(_behaviorProfile.ApproachCautionSec, _behaviorProfile.SniffDurationSec);
    if (caution > 0 && Random::Shared().Chance(_behaviorProfile.ApproachCautionChancePercent / 100.0)) {
        _run.Phase = CatInteractionPhase::Preparing;
        _run.PreparingEndsAt = Time::Now() + caution;
        // The timeout is kept at least 0.25 s behind the end of the caution: with a setting of 6,
        // a caution of 3 gives 6 s and a caution of 8 gives 8.25 s.
        _run.PhaseTimeoutAt = After(std::max(_preparingTimeoutSeconds, caution + 0.25f));
    } else {
        EnterMovingToTarget();
    }
}

void CatInteractionController::EnterMovingToTarget() {
    _run.Phase = CatInteractionPhase::MovingToTarget;
    _run.PhaseTimeoutAt = After(_movingToTargetTimeoutSeconds);
}

CatInteractionTick CatInteractionController::Tick(bool hasTargetPosition, bool hasReachedDestination) {
    using enum CatInteractionPhase;
    if (_run.Phase == Idle) return {CatInteractionTickResult::Failed};
    // The dismount hop finishes through its own callback, so neither a lost target nor a deadline
    // interrupts it; the caller just sees Running.
    if (_run.IsDismounting) return {};
    // Executing is exempt, as it has its own end time, and a nature object may hold the cat for
    // longer than any timeout.
    if (_run.Phase != Executing && Time::Now() >= _run.PhaseTimeoutAt) {
        return Fail(_run.Phase == Preparing ? "Preparing timeout" : "Move timeout");
    }
    if (!hasTargetPosition) {
        // The grace period starts at the first tick without a target and is dropped as soon as the
        // target is back. Until it runs out the tick returns Running without asking for movement,
        // and an executing interaction does not advance either.
        if (!_run.TargetLostDeadlineAt) _run.TargetLostDeadlineAt = After(_targetLostGraceSeconds);
        return Time::Now() >= *_run.TargetLostDeadlineAt ? Fail("Target lost") : CatInteractionTick();
    }
    _run.TargetLostDeadlineAt.reset();

    if (_run.Phase == Executing) return {TickExecuting()};
    if (_run.Phase == MovingToTarget && hasReachedDestination) {
        EnterExecuting();
        return {};
    }
    // Preparing asks for movement as well, but an arrival counts only once the phase is
    // MovingToTarget. A cat that gets there early therefore starts on a later tick.
    if (_run.Phase == Preparing && Time::Now() >= _run.PreparingEndsAt) EnterMovingToTarget();
    return {.ShouldMoveToTarget = true};
}

// Reports the failure but leaves the phase as it is, so IsRunning stays true until EndInteraction.
CatInteractionTick CatInteractionController::Fail(std::string_view reason) const {
    if (_enableDebugLog) {
        Log::Warning("[CatInteraction] {}: target={}/{}", reason, EnumName(_run.Target.TargetType),
                     _run.Target.TargetId);
    }
    return {CatInteractionTickResult::Failed};
}

void CatInteractionController::EnterExecuting() {
    _run.Phase = CatInteractionPhase::Executing;
    _run.TargetLostDeadlineAt.reset();
    // The clock starts before the mount, so the hop uses up part of the duration: 3 s with a hop
    // of 0.3 s leaves about 2.7 s in place.
    _run.ExecuteEndsAt = After(GetExecuteDuration());
    Trace("Reached target");

    if (_run.TileObject) _run.TileObject->PlayInteractionParticle();
    if (!_animation) {
        if (_enableDebugLog) Log::Warning("[CatInteraction] AnimationController not set, cannot play animation");
    } else if (CurrentInteractionType() == CatInteractionType::Social) {
        _animation->PlaySocialInteraction(RollSocialAnimation(_behaviorProfile, Random::Shared()));
    } else if (_run.TileObject && _run.TileObject->HasSkeletalInteraction()) {
        MountBone();
    } else {
        MountSeat();
    }
}

float CatInteractionController::GetExecuteDuration() const {
    switch (CurrentInteractionType()) {
        case CatInteractionType::Social: return _behaviorProfile.SocialExecuteDurationSec;
        case CatInteractionType::CatPlayAction: return _executeDurationSeconds;
        default:
            // The object may give each owner a different duration; the setting serves only when
            // there is no object.
            return _run.TileObject ? _run.TileObject->GetInteractionDurationSecondsForOwner(OwnerId())
                                   : _tileObjectDurationSeconds;
    }
}

int CatInteractionController::OwnerId() const {
    return _behavior ? _behavior->TargetId() : 0;
}

CatInteractionTickResult CatInteractionController::TickExecuting() {
    // The bone is followed only after the mount hop has landed, or the two would fight over the
    // position. LeaveRide clears the binding, so the dismount is not pulled back to the bone.
    if (_run.IsBoneBinding && !_run.IsMounting && _run.TileObject) {
        if (const auto bone = _run.TileObject->TryGetCatBoneWorldTransform()) {
            Object().SetPosition(Vec2(bone->WorldPosition));
            Object().SetLocalScale(bone->WorldScale);
        }
    }

    // A nature object keeps the cat past ExecuteEndsAt, until ForceEndExecuting sets the flag.
    const bool isCaught = CurrentInteractionType() == CatInteractionType::NatureObject && !_run.IsForceEnding;
    if (isCaught || Time::Now() < _run.ExecuteEndsAt) return CatInteractionTickResult::Running;
    // The first tick past the end starts the dismount, and a tick after the landing completes. A
    // social interaction without an object completes straight away.
    if (_run.TileObject && !_run.HasDismounted) {
        BeginDismount();
        return CatInteractionTickResult::Running;
    }
    Trace("Completed");
    return CatInteractionTickResult::Completed;
}

void CatInteractionController::MountBone() {
    _run.IsBoneBinding = true;
    // The scale is saved only if none is held, so that a second mount cannot store the bone's
    // scale as the cat's own.
    if (!_scaleBeforeBoneBinding) _scaleBeforeBoneBinding = Object().LocalScale();
    const Vec3 bone = _run.TileObject->TryGetCatBoneWorldPosition().value_or(_run.TileObject->Object().Position());
    Mount(bone, _skeletalMountTweenMaxDistance, [this] { StartRide(); });
}

void CatInteractionController::MountSeat() {
    // Without an object the clip plays where the cat stands, and OnMountCompleted is not raised.
    if (!_run.TileObject) return PlaySeatClip({});
    const TileObjectBehaviorController& tileObject = *_run.TileObject;
    const Vec3 seat = tileObject.TryGetReservedSlotWorldPosition(OwnerId()).value_or(tileObject.TargetWorldPosition());
    Mount(seat, _nonSkeletalMountTweenMaxDistance,
          [this, clip = tileObject.TryGetSpriteAnimationNameForOwner(OwnerId()).value_or("")] {
              PlaySeatClip(clip);
              OnMountCompleted.Raise();
          });
}

void CatInteractionController::Mount(Vec3 point, float longestHop, Tween::Callback onMounted) {
    const float distance = glm::distance(Vec2(Object().Position()), Vec2(point));
    // The request is tested first, so it is used up by this mount even if the distance alone would
    // make it a jump. With limits of 0.05 and 1.2, a distance of 0.03 or 2 is a jump and one of
    // 0.8 is a hop.
    const bool isJump = std::exchange(_shouldTeleportNextMount, false) ||
                        distance <= std::max(0.f, _mountTeleportDistanceThreshold) ||
                        distance > std::max(0.01f, longestHop);
    _run.IsMounting = !isJump;
    if (isJump) {
        _hop.Kill();
        Object().SetPosition(Vec2(point));
        Trace("Mount teleported");
        // For a jump the callback runs before Mount returns, so the cat is already mounted when
        // EnterExecuting ends.
        onMounted();
        return;
    }
    Hop(point, _mountDurationSeconds, Easing::InQuad, [this, onMounted = std::move(onMounted)] {
        // Cleared before the callback, so that listeners to OnMountCompleted find the mount
        // finished.
        _run.IsMounting = false;
        Trace("Mount complete");
        onMounted();
    });
}

void CatInteractionController::Hop(Vec3 point, Seconds duration, Easing easing, Tween::Callback onLanded) {
    const Vec2 way = point - Object().Position();
    // The average speed of the hop drives the walk animation throughout, whatever the easing does:
    // 0.6 units in 0.3 s is 2 units a second.
    const float speed = std::max(0.1f, glm::length(way) / std::max(0.01f, duration.Value));
    _hop.Kill();
    _hop = Tween::Move(this, point, duration)
               .SetOwner(this)
               .SetEase(easing)
               .OnUpdate([this, way, speed] {
                   if (_behavior) _behavior->UpdateExternalMoveAnimation(way, speed, false);
               })
               .OnComplete(std::move(onLanded));
}

void CatInteractionController::PlaySeatClip(const std::string& clip) {
    _animation->ClearWalkOverlays();
    // An empty or blank name falls back to the general clip for the type of target.
    if (!Trim(clip).empty()) {
        _animation->PlayBehaviorByName(clip, true);
    } else if (CurrentInteractionType() == CatInteractionType::NatureObject) {
        _animation->PlayNatureObjectInteraction();
    } else {
        _animation->PlayTileObjectInteraction();
    }
}

void CatInteractionController::StartRide() {
    // The object may have gone while the cat was still hopping towards it.
    if (!_run.TileObject) return;
    _animation->ClearWalkOverlays();
    _animation->SetFlipX(_run.TileObject->IsFlippedX());
    // The ride's own clip tells the cat what to play, and when.
    if (const auto rig = _run.TileObject->SkeletalAnimation(); rig && rig->State()) {
        _rideEvents = rig->State()->OnEvent.Watch([animation = _animation](const std::string& clip) {
            if (animation) animation->PlayBehaviorByName(clip, clip.find("1shot") == std::string::npos);
        });
    }
    // Started after the watch is in place, so that an event raised at the very start of the clip
    // also reaches the cat.
    _run.TileObject->PlayInteractionAnimation();
    OnMountCompleted.Raise();
}

// Runs at the dismount and again from EndInteraction. The exchanges hand over the saved scale and
// the binding once, so the second call neither rescales the cat nor stops the object's animation
// again.
void CatInteractionController::LeaveRide() {
    _rideEvents.Run();
    if (const auto scale = std::exchange(_scaleBeforeBoneBinding, std::nullopt)) Object().SetLocalScale(*scale);
    if (std::exchange(_run.IsBoneBinding, false) && _run.TileObject) _run.TileObject->StopInteractionAnimation();
}

void CatInteractionController::BeginDismount() {
    LeaveRide();
    // A forced end can start the dismount in the middle of the mount hop. Hop then replaces that
    // tween, so the flag is cleared here and not left to its callback.
    _run.IsMounting = false;
    _run.IsDismounting = true;
    const Vec3 seat = Object().Position();
    // With a radius of 0.5 the search widens up to 8 units; if it finds no ground, the cat lands
    // where it already is.
    Hop(FindFooting(seat, _dismountNavMeshSampleRadius).value_or(seat), _dismountDurationSeconds, Easing::OutQuad,
        [this] {
            _run.IsDismounting = false;
            _run.HasDismounted = true;
            if (_animation) _animation->PlayIdle(IdleAnimationType::Stand);
            Trace("Dismount complete");
        });
}

bool CatInteractionController::ForceEnterExecutingImmediately() {
    if (!IsRunning()) return false;
    // Cuts short the caution and the walk. An interaction that is already executing is not
    // restarted, but the answer is still true.
    if (_run.Phase != CatInteractionPhase::Executing) EnterExecuting();
    return true;
}

void CatInteractionController::ForceEndExecuting() {
    if (_run.Phase != CatInteractionPhase::Executing) return;
    // An end time of 0 has already passed, and the flag releases a nature object, which ignores
    // the time.
    _run.ExecuteEndsAt = 0;
    _run.IsForceEnding = true;
    Trace("ForceEndExecuting");
}

void CatInteractionController::EndInteraction() {
    _hop.Kill();
    // Must come before the run is cleared, because it reads the binding and the object from it. No
    // dismount is played: the cat stays where the stopped hop left it.
    LeaveRide();
    _run = {};
}

// Moves every deadline on by the same amount, so a walk with 4 s left still has 4 s after the
// clock has jumped by the given seconds. Zero or less changes nothing.
void CatInteractionController::OffsetTimeAnchors(float seconds) {
    if (seconds <= 0) return;
    _run.PhaseTimeoutAt += seconds;
    _run.PreparingEndsAt += seconds;
    _run.ExecuteEndsAt += seconds;
    if (_run.TargetLostDeadlineAt) *_run.TargetLostDeadlineAt += seconds;
}

void CatInteractionController::Trace(std::string_view what) const {
    if (!_enableDebugLog) return;
    Log::Info("[CatInteraction] {}: target={}/{}", what, EnumName(_run.Target.TargetType), _run.Target.TargetId);
}

}  // namespace qm
