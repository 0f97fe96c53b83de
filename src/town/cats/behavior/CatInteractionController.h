#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/Event.h"
#include "data/gamedata/rows/CatData.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "town/cats/CatTarget.h"

namespace qm {

class CatAnimationController;
class CatBehaviorController;
class TileObjectBehaviorController;

QM_ENUM(CatInteractionPhase, Idle, Preparing, MovingToTarget, Executing);
QM_ENUM(CatInteractionType, PurchaseObject, NatureObject, Social, CatPlayAction);
QM_ENUM(CatInteractionTickResult, Running, Completed, Failed);

struct CatInteractionTick {
    CatInteractionTickResult Result = CatInteractionTickResult::Running;
    bool ShouldMoveToTarget = false;
};

/// Runs a cat's one interaction with an object or another cat: its phases and timers, getting on, riding and getting
/// off. The behaviour controller does the walking and the reserving, and ends it.
class CatInteractionController final : public Component {
public:
    /// The cat is in place on an object.
    Event<> OnMountCompleted;

    static CatInteractionType ResolveInteractionType(CatTargetHandle target);

    void SetAnimationController(Handle<CatAnimationController> animation) { _animation = std::move(animation); }
    void SetBehaviorProfile(const CatBehaviorProfile& profile) { _behaviorProfile = profile; }
    /// The next mount is a jump, however near the seat is.
    void RequestTeleportNextMount() { _shouldTeleportNextMount = true; }
    void CancelTeleportNextMount() { _shouldTeleportNextMount = false; }

    void BeginInteraction(CatTargetHandle target, Handle<TileObjectBehaviorController> tileObject);
    /// With a nature object it never completes by itself.
    CatInteractionTick Tick(bool hasTargetPosition, bool hasReachedDestination);
    bool ForceEnterExecutingImmediately();
    /// The next tick completes it, or starts to dismount.
    void ForceEndExecuting();
    void EndInteraction();
    void OffsetTimeAnchors(float seconds);

    bool IsRunning() const { return _run.Phase != CatInteractionPhase::Idle; }
    CatInteractionPhase CurrentPhase() const { return _run.Phase; }
    CatInteractionType CurrentInteractionType() const { return ResolveInteractionType(_run.Target); }
    Handle<TileObjectBehaviorController> ActiveTileObject() const { return _run.TileObject; }
    bool IsBoneBinding() const { return _run.IsBoneBinding; }
    bool IsMounting() const { return _run.IsMounting; }
    bool IsDismounting() const { return _run.IsDismounting; }

private:
    /// All that belongs to one interaction.
    struct Run {
        CatInteractionPhase Phase = CatInteractionPhase::Idle;
        CatTargetHandle Target;
        Handle<TileObjectBehaviorController> TileObject;
        double PhaseTimeoutAt = 0;
        double PreparingEndsAt = 0;
        double ExecuteEndsAt = 0;
        std::optional<double> TargetLostDeadlineAt;
        bool IsBoneBinding = false;
        bool IsMounting = false;
        bool IsDismounting = false;
        bool HasDismounted = false;
        bool IsForceEnding = false;
    };

    void Bind(Fields& fields) override;
    void Awake() override;

    void EnterMovingToTarget();
    void EnterExecuting();
    CatInteractionTickResult TickExecuting();
    CatInteractionTick Fail(std::string_view reason) const;
    float GetExecuteDuration() const;
    int OwnerId() const;

    void MountBone();
    void MountSeat();
    void Mount(Vec3 point, float longestHop, Tween::Callback onMounted);
    void Hop(Vec3 point, Seconds duration, Easing easing, Tween::Callback onLanded);
    void PlaySeatClip(const std::string& clip);
    void StartRide();
    void LeaveRide();
    void BeginDismount();

    /// What it says when its debug log is on.
    void Trace(std::string_view what) const;

    float _executeDurationSeconds = 1.5f;
    float _targetLostGraceSeconds = 1;
    float _preparingTimeoutSeconds = 6;
    float _movingToTargetTimeoutSeconds = 12;
    float _tileObjectDurationSeconds = 3;
    float _mountDurationSeconds = 0.3f;
    float _dismountDurationSeconds = 0.3f;
    float _skeletalMountTweenMaxDistance = 1.2f;
    float _nonSkeletalMountTweenMaxDistance = 1.2f;
    float _mountTeleportDistanceThreshold = 0.05f;
    float _dismountNavMeshSampleRadius = 0.5f;
    bool _enableDebugLog = true;

    Handle<CatAnimationController> _animation;
    Handle<CatBehaviorController> _behavior;
    CatBehaviorProfile _behaviorProfile;
    Run _run;
    Tween _hop;
    Subscription _rideEvents;
    std::optional<Vec3> _scaleBeforeBoneBinding;
    bool _shouldTeleportNextMount = false;
};

}  // namespace qm
