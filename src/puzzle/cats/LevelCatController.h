#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "engine/scene/Component.h"

namespace qm {

class ArrowCore;
class ArrowGameController;
class ArrowInputController;
class Collider;
class GridArrowBoard;
class WorldCatSpine;

QM_ENUM(LevelCatState, Inactive, Paused, Idle, Walking, Running, TouchingArrow, Sleeping, TouchReaction, LevelClear,
        ChasingEscapedArrow);

/// One of the player's cats, loose on the board of a level. It wanders, paws at arrows (which costs no life), starts at
/// those that fly past and can be picked up.
class LevelCatController final : public Component {
public:
    void Initialize(Handle<GridArrowBoard> board, Handle<ArrowGameController> gameController,
                    Handle<ArrowInputController> inputController, int catId, std::string catInstanceId);
    /// Sits still and cannot be picked up.
    void PauseActions();
    void ResumeActions();
    /// Runs to the board's first arrow and paws it.
    void ForceEnterTouchingArrowImmediate();
    /// Takes the cat off the board.
    void Cleanup();

    LevelCatState State() const { return _state; }
    /// At an arrow, with its paw out.
    bool IsPawing() const { return _state == LevelCatState::TouchingArrow && !_isTravelling; }
    Handle<WorldCatSpine> Figure() const { return _previewCat; }
    /// Empty while no cat is on the board.
    const std::string& CatInstanceId() const { return _catInstanceId; }
    /// Where it may walk or be carried: the board and five cells round it, as far as the view shows all of the cat.
    Rect GetActivityBounds() const;
    /// One of its pictures covers that point of the world; its thin tail and its shadow on the ground do not count.
    bool IsFigureDrawnAt(Vec2 worldPoint) const;
    /// Its figure covers one of the arrow's cells, where a press would be the cat's.
    bool StandsOn(const ArrowCore& arrow) const;

private:
    struct Drag {
        double StartTime;
        Vec2 StartPosition;
        /// From its feet to the finger, so that a tap anywhere on it is a tap.
        Vec2 Grip;
        Vec3 RestRotation;
        Vec3 RestScale;
        /// Until then it may be only a tap.
        bool IsConfirmed = false;
    };

    void Bind(Fields& fields) override;
    void Update() override;
    void LateUpdate() override;

    void Dress(int catId);
    void Connect();
    void Disconnect();
    Vec2 Position() const { return Object().Position(); }
    Vec2 RandomActivityPosition() const;
    Vec2 RandomEdgePosition() const;
    Vec2 ClampToActivityBounds(Vec2 point) const;
    /// Takes in how far its picture reaches from its feet now.
    void MeasureReach();
    /// After the board was framed anew.
    void KeepInsideActivityBounds();
    void PlayBody(std::string_view animation, bool loop);
    void PlayFace(std::string_view animation);
    void SetMirrored(bool isMirrored);

    // What it does by itself.
    void EnterState(LevelCatState state);
    void UpdateState();
    bool CountDown();
    void RollNextBehavior();
    void Wander(LevelCatState gait);
    void SetOff(float speed, bool isRunning);
    bool MoveTowardTarget();
    void PlayRandomIdle();
    void BeginStretch(float duration);
    Handle<ArrowCore> TryPickRandomIdleArrow() const;
    void Approach(Handle<ArrowCore> arrow);
    void UpdateTouchingArrow();
    void LaunchPawedArrow();
    void UpdateChase();

    // What it answers to.
    void CheckTrackedArrowProximity();
    void HandleArrowInteractionDetected(Handle<ArrowCore> arrow);
    void HandleArrowEscaped(Handle<ArrowCore> arrow);
    void HandleLevelClear();
    void Interrupt(LevelCatState next);

    // Being carried.
    /// A box collider takes in the whole of the figure as it is drawn now, however the pose stretches it.
    void FitColliderToFigure();
    bool HandlePointerDownIntercepted(Vec2 worldPoint);
    bool IsFigureUnder(Vec2 worldPoint) const;
    void HandleDragUpdate(Vec2 worldPoint);
    void HandleDragEnd(Vec2 worldPoint);
    bool HasBeenHeldLongEnough() const;
    void ConfirmDrag();
    void CloseDrag();

    Handle<WorldCatSpine> _previewCat;
    float _moveSpeed = 2;
    Vec3 _dragRotationEuler{0, 0, -90};
    float _dragPivotYOffset = 2.5f;
    float _dragScaleMultiplier = 1.25f;

    Handle<GridArrowBoard> _board;
    Handle<ArrowGameController> _gameController;
    Handle<ArrowInputController> _inputController;
    Handle<Collider> _collider;
    std::optional<Vec3> _defaultLocalScale;
    std::string _catInstanceId;

    LevelCatState _state = LevelCatState::Inactive;
    float _stateTimer = 0;
    /// On its way to an arrow; the timer runs only once it is there.
    bool _isTravelling = false;
    bool _isStretching = false;
    Vec2 _targetPosition{0, 0};
    float _currentMoveSpeed = 0;
    Handle<ArrowCore> _targetArrow;
    /// The arrow under the paw, which goes when the paw comes down on it.
    Handle<ArrowCore> _pawedArrow;
    Handle<ArrowCore> _chasedArrow;
    /// The arrow that the player tapped last, for as long as it may still fly past.
    Handle<ArrowCore> _trackedArrow;
    std::optional<Drag> _drag;
    /// How far its picture reaches from its feet, as far as it has been seen to.
    Rect _drawnReach{{0, 0}, {0, 0}};
};

}  // namespace qm
