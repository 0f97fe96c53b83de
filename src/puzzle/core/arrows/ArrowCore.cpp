// Where an arrow can go, and what a launch sets in motion.

#include "puzzle/core/arrows/ArrowCore.h"

#include "core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/templates/Template.h"
#include "puzzle/core/board/GridArrowBoard.h"

namespace qm {
namespace {

// Sets an arrow up, finds its way and runs its launch or return. `TryLaunch` and `TryReturn` are
// the gates: they check `_state`, stop what is running and start one sequence, which reports
// through events. `_occupiedPoints` is the arrow's home and stays put while `_visualPoints`
// travels, so directions and paths are reckoned from home. A free launch without a validator ends
// with the object destroyed; the others end at home or in `StoppedInPath`, from where `TryReturn`
// brings the arrow back.
constexpr size_t MaxPathPoints = 2049;

}  // namespace

QM_COMPONENT(ArrowCore);

void SpawnRevealSpeedStep::Bind(Fields& fields) {
    fields.Value("_length", Length);
    fields.Value("_speed", Speed);
}

void ArrowCore::Bind(Fields& fields) {
    // Only the line is a must. Head, tail and stitches are checked before use, and `Awake` makes
    // whichever collider is left out.
    fields.Required("_lineRenderer", _lineRenderer);
    fields.Optional("_stitches", _stitches);
    fields.Value("_hintedFelt", _hintedFelt);
    fields.Value("_hintedStitches", _hintedStitches);
    fields.Value("_hintedStitchWidthScale", _hintedStitchWidthScale);
    fields.Optional("_headSprite", _headSprite);
    fields.Optional("_tailSprite", _tailSprite);
    fields.Optional("_bodyCollider", _bodyCollider);
    fields.Optional("_clickCollider", _clickCollider);
    fields.Value("_headRotationOffset", _headRotationOffset);
    fields.Value("_playSpawnRevealOnInitialize", _playSpawnRevealOnInitialize);
    fields.Records("_spawnRevealSpeedSteps", _spawnRevealSpeedSteps);
    fields.Value("_spawnRevealEaseType", _spawnRevealEaseType);
    fields.Value("_spawnRevealHeadScaleDuration", _spawnRevealHeadScaleDuration);
    fields.Value("_spawnRevealHeadScaleEaseType", _spawnRevealHeadScaleEaseType);
    fields.Value("_clickPunchDuration", _clickPunchDuration);
    fields.Value("_clickLineWidthMultiplierScale", _clickLineWidthMultiplierScale);
    fields.Value("_clickSpritePunchScale", _clickSpritePunchScale);
    fields.Value("_clickPunchEase", _clickPunchEase);
    fields.Value("_initialOccupiedPoints", _initialOccupiedPoints);
    fields.Optional("_board", _board);
}

Handle<ArrowCore> ArrowCore::Instantiate(const Template& prefab, ObjectRef parent) {
    const Handle<SceneObject> object = prefab.Instantiate(parent);
    const auto arrow = object ? object->GetComponentInChildren<ArrowCore>(Inactive::Include) : nullptr;
    // Without an arrow in it the new object would stay in the scene with nobody holding it.
    if (object && !arrow) object->DestroyNow();
    return arrow;
}

void ArrowCore::Awake() {
    // Both colliders must exist before `SetBoard`, which sets their layers and radii.
    if (!_bodyCollider) _bodyCollider = Object().GetOrAddComponent<PolylineCollider>();
    // On an object of its own, because it needs another layer than the body.
    if (!_clickCollider)
        _clickCollider = SceneObject::Create("ClickCollider", Object())->AddComponent<PolylineCollider>();
    // Read before any punch or reveal can change them, as these are the sizes that both return to.
    _initialLineWidthMultiplier = GetLineWidthMultiplier();
    _initialHeadLocalScale = GetHeadLocalScale();
    _initialTailLocalScale = GetTailLocalScale();
    SetBoard(_board);
    if (!_initialOccupiedPoints.empty()) SetOccupiedPoints(_initialOccupiedPoints);
}

// The order matters: settling the points asks the board whether this is yarn, and the reveal
// measures the points.
void ArrowCore::Initialize(Handle<GridArrowBoard> board, std::vector<Vec2> points) {
    SetBoard(std::move(board));
    SetOccupiedPoints(std::move(points));
    _originalColor = GetVisualColor();
    PlaySpawnRevealIfNeeded();
}

void ArrowCore::SetBoard(Handle<GridArrowBoard> board) {
    _board = std::move(board);
    _tuning = _board ? _board->Tuning() : ArrowTuning();
    Object().SetLayerRecursively(Layers::Find(_tuning.ArrowLayerName).value());
    // After the recursive call, which has just put this child on the arrow layer too.
    _clickCollider->Object().SetLayer(Layers::Find(_tuning.ClickLayerName).value());
    _bodyCollider->SetRadius(_tuning.EdgeRadius);
    _clickCollider->SetRadius(_tuning.ClickEdgeRadius);
}

void ArrowCore::SetOccupiedPoints(std::vector<Vec2> points) {
    // The old points stay, since `Settle` cannot work with none.
    if (points.empty()) return Log::Warning("[ArrowCore] Occupied points list is empty.");
    _visualPoints = _occupiedPoints = std::move(points);
    Settle();
}

Vec2 ArrowCore::CurrentHeadPoint() const {
    return _visualPoints.empty() ? Vec2(Object().Position()) : _visualPoints[0];
}

// The second point, right behind the head, however long the arrow is; with fewer than two points,
// the head itself.
Vec2 ArrowCore::CurrentTailPoint() const {
    return _visualPoints.size() < 2 ? CurrentHeadPoint() : _visualPoints[1];
}

// Squared, and to the points only, not to the line between them: halfway between (0,0) and (2,0)
// it gives 1. Without points it gives the largest float.
float ArrowCore::GetClosestVertexDistanceSqr(Vec2 worldPosition) const {
    float closest = std::numeric_limits<float>::max();
    for (const Vec2 point : _visualPoints) closest = std::min(closest, SqrLength(point - worldPosition));
    return closest;
}

// Taken from home, so it stays the same while the arrow is under way. Too few points, or two that
// coincide, count as facing right.
Vec2 ArrowCore::GetForwardDirection() const {
    const Vec2 forward = _occupiedPoints.size() < 2 ? Vec2(0) : _occupiedPoints[0] - _occupiedPoints[1];
    return SqrLength(forward) <= 0.001f ? Vec2(1, 0) : Normalized(forward);
}

bool ArrowCore::IsYarn() const {
    const ArrowGameSession* session = _board ? _board->Session().get() : nullptr;
    return session && !session->IsLevel() && session->CatPlayActionId() == YarnBallCatPlayActionId;
}

void ArrowCore::SetCollidersEnabled(bool enabled) {
    _bodyCollider->SetEnabled(enabled);
    _clickCollider->SetEnabled(enabled);
}

// False during the spawn reveal and from the start of an unvalidated escape, as both switch the
// colliders off.
bool ArrowCore::IsObstacle() const {
    return _bodyCollider->IsActiveAndEnabled();
}

void ArrowCore::Freeze() {
    StopAllRoutines();
    for (const auto& collider : Object().GetComponentsInChildren<Collider>(Inactive::Include))
        collider->SetEnabled(false);
}

// Goes from dot to dot, starting at the head's home. With dots at 1, 2 and 3 ahead of a head at 0
// the path is 1, 2, 3; the start is not part of it. An arrow of one point has no direction and
// gets an empty path without a collision.
PathResult ArrowCore::CalculatePath() const {
    PathResult result;
    if (_occupiedPoints.size() < 2) return result;
    const Vec2 direction = GetForwardDirection();
    const float reach = _tuning.GridSpacing * _tuning.RaycastDistanceMultiplier;
    // Leaves out the dot on which the ray starts, or the walk would never get off it.
    const auto isAhead = [this](const RayHit& hit) { return hit.Distance > _tuning.MinPointHitDistance; };

    for (Vec2 origin = _occupiedPoints[0]; result.Path.size() < MaxPathPoints; result.Path.push_back(origin)) {
        for (const RayHit& hit : Physics::Raycast(origin, direction, reach, _tuning.ArrowLayerMask())) {
            const auto owner = hit.Collider->Object().GetComponentInParent<ArrowCore>();
            // Its own body does not count. A collider on the arrow layer that belongs to no arrow
            // blocks as well, and the collided arrow is then null.
            if (owner.Get() != this) return {true, std::move(result.Path), hit.Point, owner};
        }
        const std::vector<RayHit> dots = Physics::Raycast(origin, direction, reach, _tuning.PointLayerMask());
        const auto next = std::ranges::find_if(dots, isAhead);
        // No further dot means the edge of the board; `MoveOutOfBounds` takes the arrow on from
        // there.
        if (next == dots.end()) return result;
        // The dot's own position rather than the point of the hit, so the path runs from centre to
        // centre.
        origin = next->Collider->Object().Position();
    }
    Log::Warning("[ArrowCore] Path calculation exceeded safety limit.");
    return result;
}

// Each resting state asks its own validator, and a missing one means yes. While moving or
// rewinding the answer is no.
bool ArrowCore::CanProcessClickInput() const {
    if (_isPlayingSpawnReveal) return false;
    if (_state == ArrowState::Idle) return !LaunchValidator || LaunchValidator(*this);
    return _state == ArrowState::StoppedInPath && (!ReturnValidator || ReturnValidator(*this));
}

bool ArrowCore::TryLaunch(bool stopOnCollision) {
    // The state is checked here as well, because a stopped arrow may also take a click, but for a
    // return.
    if (_state != ArrowState::Idle || !CanProcessClickInput()) return false;
    if (_occupiedPoints.size() < 2) {
        Log::Warning("[ArrowCore] Occupied points count must be at least 2.");
        return false;
    }
    StopAllRoutines();
    // A later rewind must retrace this launch only.
    _collisionTailHistory.clear();
    // Set before the sequence starts, as the sequence changes the state itself when it stops or
    // gets home.
    _state = ArrowState::Moving;
    HasCustomTravelPath() ? LaunchSequenceCustom() : LaunchSequence(stopOnCollision);
    return true;
}

bool ArrowCore::TryReturn() {
    if (_state != ArrowState::StoppedInPath || !CanProcessClickInput()) return false;
    StopAllRoutines();
    ReturnToOriginSequence();
    return true;
}

void ArrowCore::ConfigureCustomTravelPath(std::vector<Vec2> travelPath, std::function<bool(Vec2)> blockEvaluator,
                                          bool stopAtPathEnd, bool rewindOnBlocked) {
    _customPath = {std::move(travelPath), std::move(blockEvaluator), stopAtPathEnd, rewindOnBlocked};
}

Routine ArrowCore::LaunchSequence(bool stopOnCollision) {
    const PathResult ahead = CalculatePath();
    if (ahead.IsCollision) {
        // Goes straight to the point of contact, not along the dots found so far, and remembers
        // its tails for the rewind.
        co_await MoveAlongPath(ApproachTo(ahead.CollisionPoint), Trail::Remember);
        OnCollisionConfirmed.Raise(this, ahead.CollidedArrow);
        if (stopOnCollision) {
            _state = ArrowState::StoppedInPath;
        } else {
            co_await RewindToOrigin();
        }
    } else if (EscapeValidator) {
        co_await LaunchSequenceValidated(ahead.Path);
    } else {
        // Out of the way first: whoever hears of the escape may launch the arrow that it blocked.
        SetCollidersEnabled(false);
        OnEscapeConfirmed.Raise(this);
        co_await MoveAlongPath(ahead.Path, Trail::Forget);
        co_await MoveOutOfBounds();
        Object().Destroy();
    }
}

Routine ArrowCore::LaunchSequenceValidated(std::vector<Vec2> path) {
    // Read once, so changing these settings during a launch has no effect on it. The validator
    // itself is looked up at each question.
    const bool asksOnArrival = ValidateEscapeOnStepArrival;
    const bool stopsOnHit = !ContinueToPathEndOnEscapeValidatedHit;
    const auto isHit = [this] { return EscapeValidator && EscapeValidator(*this); };
    bool hit = !asksOnArrival && isHit();

    for (const Step& step : BuildPathTimingData(path)) {
        if (!asksOnArrival && !hit) {
            // The validator is shown the head where this step would take it.
            _visualPoints.insert(_visualPoints.begin(), step.To);
            hit = isHit();
            if (hit && stopsOnHit) {
                // The new head stays and the tail goes: the arrow is shown at the end of this step
                // at once, without the slide.
                _visualPoints.pop_back();
                Settle();
                break;
            }
            _visualPoints.erase(_visualPoints.begin());
        }
        co_await AnimateMovementStep(step, Trail::Forget);
        // Once there is a hit the validator is not asked again, even if the arrow goes on to the
        // end of the path.
        if (asksOnArrival && !hit && (hit = isHit()) && stopsOnHit) break;
    }

    // Before the report, so that a listener can let it go at once.
    _isWaitingEscapeHoldRelease = hit && HoldOnEscapeValidatedHit;
    if (hit) OnEscapeConfirmed.Raise(this);
    if (_isWaitingEscapeHoldRelease) {
        // While held it counts as stopped, so `TryReturn` can also end the wait: it stops this
        // routine and brings the arrow home.
        _state = ArrowState::StoppedInPath;
        while (_isWaitingEscapeHoldRelease) co_await NextFrame();
    }
    // Hit or not, the arrow comes home. It kept no tails on the way, so it slides straight back.
    co_await RewindToOrigin();
}

Routine ArrowCore::LaunchSequenceCustom() {
    // A copy, so a listener may configure another path while this one is being travelled.
    const CustomPath custom = _customPath;
    for (const Step& step : BuildPathTimingData(custom.Points)) {
        // Asked before the step is played, so a blocked arrow stays on the last free point.
        if (custom.IsBlocked && custom.IsBlocked(step.To)) {
            // There is no other arrow to name here, so listeners must expect null.
            OnCollisionConfirmed.Raise(this, nullptr);
            if (custom.RewindsWhenBlocked) {
                co_await RewindToOrigin();
            } else {
                _state = ArrowState::StoppedInPath;
            }
            co_return;
        }
        co_await AnimateMovementStep(step, Trail::Remember);
    }
    // Set before the report, so that a listener can ask for the return at once. Otherwise the
    // report comes while the arrow is still moving, and the rewind follows.
    if (custom.StopsAtEnd) _state = ArrowState::StoppedInPath;
    OnEscapeConfirmed.Raise(this);
    if (!custom.StopsAtEnd) co_await RewindToOrigin();
}

Routine ArrowCore::ReturnToOriginSequence() {
    // With no tails left `RewindToOrigin` takes the straight slide instead of retracing the way.
    _collisionTailHistory.clear();
    co_await RewindToOrigin();
    // Raised for returns asked for through `TryReturn`, not for the rewinds that end a launch.
    OnReturnCompleted.Raise(this);
}

}  // namespace qm
