#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "engine/tasks/Routine.h"
#include "engine/tween/Tween.h"
#include "puzzle/core/arrows/ArrowTuning.h"

namespace qm {

class ArrowCore;
class GridArrowBoard;
class LineRenderer;
class PolylineCollider;
class SpriteRenderer;
class Template;

QM_ENUM(ArrowState, Idle, Moving, Rewinding, StoppedInPath);

/// What lies ahead of an arrow.
struct PathResult {
    bool IsCollision = false;
    /// The dots that its head can enter, in order.
    std::vector<Vec2> Path;
    Vec2 CollisionPoint{0, 0};
    /// None when the obstacle is no arrow.
    Handle<ArrowCore> CollidedArrow;
};

/// Arrows shorter than `Length` are drawn in at `Speed`.
struct SpawnRevealSpeedStep {
    void Bind(Fields& fields);

    float Length = 0;
    float Speed = 0;
};

/// One arrow: a line of world points, head first, that slides off the board like a snake or bumps into another and
/// comes back. It only reports which; lives and wins are the game controller's business.
class ArrowCore final : public Component {
public:
    static constexpr int YarnBallCatPlayActionId = 1000;
    using Validator = std::function<bool(const ArrowCore&)>;

    /// It has reached the obstacle, which may be no arrow, and has not turned back yet.
    Event<Handle<ArrowCore>, Handle<ArrowCore>> OnCollisionConfirmed;
    /// At the launch of a plain escape; after the way of a validated launch; at the end of a custom path.
    Event<Handle<ArrowCore>> OnEscapeConfirmed;
    Event<Handle<ArrowCore>> OnReturnCompleted;
    /// Drawn in at its spawn, it blocks and takes taps from now on.
    Event<Handle<ArrowCore>> OnSpawnRevealCompleted;

    // How the cat plays bend the rules.

    /// With this the arrow never leaves: it runs ahead, reports an escape if this says so on the way, and comes back.
    Validator EscapeValidator;
    Validator LaunchValidator;
    Validator ReturnValidator;
    bool StopOnCollision = false;
    bool HoldOnEscapeValidatedHit = false;
    bool ContinueToPathEndOnEscapeValidatedHit = false;
    bool ValidateEscapeOnStepArrival = false;
    bool IsTouchSelectSfxEnabled = false;

    /// None, with nothing left behind, when the template has no arrow.
    static Handle<ArrowCore> Instantiate(const Template& prefab, ObjectRef parent);
    /// Lays it on the board and draws it in from its tail.
    void Initialize(Handle<GridArrowBoard> board, std::vector<Vec2> points);
    void SetBoard(Handle<GridArrowBoard> board);
    void SetOccupiedPoints(std::vector<Vec2> points);
    int ArrowId() const { return _arrowId; }
    void SetArrowId(int id) { _arrowId = id; }

    ArrowState State() const { return _state; }
    /// Its place at rest, which no launch changes.
    const std::vector<Vec2>& OccupiedPoints() const { return _occupiedPoints; }
    Vec2 CurrentHeadPoint() const;
    /// The point right behind the head, not the last one: the head less this is the way the arrow faces.
    Vec2 CurrentTailPoint() const;
    float GetClosestVertexDistanceSqr(Vec2 worldPosition) const;

    /// Sees the other arrows where they are now.
    PathResult CalculatePath() const;
    /// It is at rest and nothing lies in its way.
    bool WouldEscape() const { return _state == ArrowState::Idle && !CalculatePath().IsCollision; }
    /// Being drawn in at its spawn: it neither blocks nor takes a tap yet.
    bool IsPlayingSpawnReveal() const { return _isPlayingSpawnReveal; }
    bool CanProcessClickInput() const;
    /// Others bump into it: false while it is drawn in, once it is on its way out, and once the board is frozen.
    bool IsObstacle() const;
    bool TryLaunch() { return TryLaunch(StopOnCollision); }
    bool TryLaunch(bool stopOnCollision);
    /// Brings back an arrow that has stopped on its way.
    bool TryReturn();
    void ReleaseEscapeHold() { _isWaitingEscapeHoldRelease = false; }
    /// From now on a launch follows these points and heeds neither dots nor arrows.
    void ConfigureCustomTravelPath(std::vector<Vec2> travelPath, std::function<bool(Vec2)> blockEvaluator,
                                   bool stopAtPathEnd, bool rewindOnBlocked);
    bool HasCustomTravelPath() const { return !_customPath.Points.empty(); }
    void ClearCustomTravelPath() { _customPath = {}; }
    /// Stops it where it is, out of reach of fingers and other arrows.
    void Freeze();

    // Its look. The stitching keeps its own colour and only fades with the rest.

    Color OriginalColor() const { return _originalColor; }
    Color GetVisualColor() const;
    void SetVisualColor(Color color);
    /// A hinted arrow is sewn otherwise, in quilted felt with cross-stitches, so that it reads apart from an arrow of
    /// a colour near the hint's.
    void SetHintedLook(bool isHinted);
    bool HasHintedLook() const { return _hasHintedLook; }
    void SetVisualAlpha(float alpha);
    Vec2 GetVisualCenterWorldPosition() const;
    void SetLineCapStyle(int capVertices, int cornerVertices);
    float GetLineWidthMultiplier() const;
    void SetLineWidthMultiplier(float multiplier);
    Vec3 GetHeadLocalScale() const;
    void SetHeadLocalScale(Vec3 scale);
    Vec3 GetTailLocalScale() const;
    void SetTailLocalScale(Vec3 scale);

    void PlayClickPunch();
    /// A copy that is only a picture, with its pivot in its middle; beside the arrow unless given a parent.
    Handle<ArrowCore> CreateHintPulseClone(ObjectRef parent = {}) const;
    /// Such a copy swells and fades for a second, or until `canContinue` says no.
    Task<> PlayPulseAsync(std::function<bool()> canContinue = {}, CancellationToken token = {});

private:
    struct CustomPath {
        std::vector<Vec2> Points;
        std::function<bool(Vec2)> IsBlocked;
        bool StopsAtEnd = false;
        bool RewindsWhenBlocked = false;
    };

    /// One move of the head: the stretch of an eased motion between two fractions of that motion's length.
    struct Step {
        Vec2 To;
        /// Of the whole motion.
        float TotalDuration;
        EaseType Ease;
        float StartRatio = 0;
        float EndRatio = 1;
    };
    /// Whether a step remembers the tail point that it drops, so that it can be retraced.
    enum class Trail { Forget, Remember };

    void Bind(Fields& fields) override;
    void Awake() override;

    Vec2 GetForwardDirection() const;
    bool IsYarn() const;
    void SetCollidersEnabled(bool enabled);

    Routine LaunchSequence(bool stopOnCollision);
    Routine LaunchSequenceValidated(std::vector<Vec2> path);
    Routine LaunchSequenceCustom();
    Routine ReturnToOriginSequence();

    // Motion.
    std::vector<Step> BuildPathTimingData(std::span<const Vec2> path) const;
    Routine AnimateMovementStep(Step step, Trail trail);
    Routine MoveAlongPath(std::vector<Vec2> path, Trail trail);
    std::vector<Vec2> ApproachTo(Vec2 collisionPoint) const;
    Routine MoveOutOfBounds();
    Routine RewindToOrigin();
    Routine RetraceSteps();
    Routine SlideStraightBack();
    void PlaySpawnRevealIfNeeded();
    float ResolveSpawnRevealSpeed(float length) const;
    Routine PlaySpawnRevealSequence(float duration);

    // Drawing.
    void DrawLine();
    /// Draws the visual points whole, and moves the colliders there.
    void Settle();
    /// Shows a step in progress, when the visual points hold both the new head and the old tail.
    void ShowStep(float progress);
    void PlaceEnds(Vec2 head, Vec2 tail);
    /// Distances along the line from its head; negative is off.
    void SetLineClip(float head, float tail);
    float VisualLength() const;
    std::vector<Handle<LineRenderer>> Lines() const;
    void KillClickPunchTweens();

    Handle<LineRenderer> _lineRenderer;
    Handle<LineRenderer> _stitches;
    SpriteRef _hintedFelt;
    SpriteRef _hintedStitches;
    /// The stitches' line is this much wider for the cross-stitches.
    float _hintedStitchWidthScale = 2.5f;
    struct SewnLook {
        SpriteRef Felt;
        SpriteRef Stitches;
        float StitchWidth = 0;
    };
    std::optional<SewnLook> _plainLook;
    bool _hasHintedLook = false;
    Handle<SpriteRenderer> _headSprite;
    Handle<SpriteRenderer> _tailSprite;
    Handle<PolylineCollider> _bodyCollider;
    Handle<PolylineCollider> _clickCollider;
    float _headRotationOffset = -90;
    bool _playSpawnRevealOnInitialize = true;
    std::vector<SpawnRevealSpeedStep> _spawnRevealSpeedSteps{{3, 10}, {8, 15}, {16, 20}};
    EaseType _spawnRevealEaseType = EaseType::EaseOutCubic;
    float _spawnRevealHeadScaleDuration = 0.12f;
    EaseType _spawnRevealHeadScaleEaseType = EaseType::EaseOutCubic;
    float _clickPunchDuration = 0.25f;
    float _clickLineWidthMultiplierScale = 1.2f;
    float _clickSpritePunchScale = 0.2f;
    Easing _clickPunchEase = Easing::OutQuad;
    std::vector<Vec2> _initialOccupiedPoints;

    Handle<GridArrowBoard> _board;
    ArrowTuning _tuning;
    int _arrowId = -1;
    ArrowState _state = ArrowState::Idle;
    std::vector<Vec2> _occupiedPoints;
    /// Where it is drawn; one point more during a step.
    std::vector<Vec2> _visualPoints;
    std::vector<Vec2> _collisionTailHistory;
    CustomPath _customPath;
    bool _isWaitingEscapeHoldRelease = false;
    bool _isPlayingSpawnReveal = false;

    Color _originalColor = Colors::White;
    Vec3 _initialHeadLocalScale{1};
    Vec3 _initialTailLocalScale{1};
    float _initialLineWidthMultiplier = 1;
    std::vector<Tween> _clickTweens;
};

}  // namespace qm
