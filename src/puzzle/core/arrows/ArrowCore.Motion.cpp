// How an arrow moves, frame by frame.

#include <algorithm>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"

namespace qm {
namespace {

// Moves an arrow by putting a new head in front of `_visualPoints`, sliding the picture over
// several frames and then dropping the tail, so a finished step leaves the count of points as it
// was. `BuildPathTimingData` spreads one ease over a whole path and `AnimateMovementStep` plays
// one share of it. Tails dropped under `Trail::Remember` gather in `_collisionTailHistory`, which
// `RewindToOrigin` uses up from the last; with none kept, the arrow slides straight home to
// `_occupiedPoints`. The spawn reveal moves no points and only clips the line.
constexpr float NoDistance = 0.0001f;
constexpr size_t MaxStraightSteps = 257;

}  // namespace

std::vector<ArrowCore::Step> ArrowCore::BuildPathTimingData(std::span<const Vec2> path) const {
    // Running distances with a 0 in front, so step i lies between entries i and i + 1. From a head
    // at 0 through 1 to 4 they are 0, 1, 4, and the steps cover 0 to 0.25 and 0.25 to 1. Each step
    // carries the time of the whole path.
    std::vector<float> covered{0};
    for (size_t i = 0; i < path.size(); ++i)
        covered.push_back(covered.back() + glm::distance(i == 0 ? CurrentHeadPoint() : path[i - 1], path[i]));
    const float total = std::max(covered.back(), NoDistance);
    const EaseType ease = IsYarn() ? EaseType::Linear : _tuning.MoveEaseType;

    std::vector<Step> steps;
    for (size_t i = 0; i < path.size(); ++i)
        steps.push_back({path[i], total / _tuning.MoveSpeed, ease, covered[i] / total, covered[i + 1] / total});
    return steps;
}

Routine ArrowCore::AnimateMovementStep(Step step, Trail trail) {
    if (trail == Trail::Remember) _collisionTailHistory.push_back(_visualPoints.back());
    _visualPoints.insert(_visualPoints.begin(), step.To);
    // A step of no length has equal ratios and nothing to show, but still drops its tail below.
    if (glm::distance(_visualPoints[0], _visualPoints[1]) > NoDistance) {
        DrawLine();
        // Turns shares of the distance back into shares of the time. If the ease were t squared, a
        // step from 0 to 0.25 of the way would take the first half of the total time.
        const float start = EaseUtility::InverseEvaluate(step.StartRatio, step.Ease);
        const float end = EaseUtility::InverseEvaluate(step.EndRatio, step.Ease);
        const float duration = std::max(step.TotalDuration * (end - start), 0.0001f);
        for (float elapsed = 0; elapsed < duration;) {
            elapsed += Time::Delta();
            const float ratio = EaseUtility::Evaluate(Lerp(start, end, elapsed / duration), step.Ease);
            ShowStep(InverseLerp(step.StartRatio, step.EndRatio, ratio));
            co_await NextFrame();
        }
    }
    // Only now, because `ShowStep` needs the old tail at the back while the step plays.
    _visualPoints.pop_back();
    Settle();
}

Routine ArrowCore::MoveAlongPath(std::vector<Vec2> path, Trail trail) {
    for (const Step& step : BuildPathTimingData(path)) co_await AnimateMovementStep(step, trail);
}

std::vector<Vec2> ArrowCore::ApproachTo(Vec2 collisionPoint) const {
    constexpr float Arrived = 0.001f;
    const Vec2 direction = GetForwardDirection();
    std::vector<Vec2> approach;
    Vec2 point = CurrentHeadPoint();
    // Measured along the forward direction only; a point level with the head or behind it gives an
    // empty path. A distance of 2.5 at a spacing of 1 gives strides of 1, 1 and 0.5.
    for (float remaining = glm::dot(collisionPoint - point, direction); remaining > Arrived;) {
        if (approach.size() == MaxStraightSteps) {
            Log::Warning("[ArrowCore] Collision movement exceeded safety limit.");
            break;
        }
        const float stride = std::min(remaining, std::max(_tuning.GridSpacing, Arrived));
        approach.push_back(point += direction * stride);
        remaining -= stride;
    }
    return approach;
}

Routine ArrowCore::MoveOutOfBounds() {
    const Vec2 stride = GetForwardDirection() * _tuning.GridSpacing;
    // The slope of the ease at its end times the mean speed is the pace at which the path ends, so
    // the arrow leaves without a jolt. The floor keeps the division below from meeting zero.
    const float speed = std::max(_tuning.MoveSpeed * EaseUtility::EvaluateDerivative(1, _tuning.MoveEaseType), 0.01f);
    // Without a board nothing says when it is out, so it runs until the step limit.
    for (size_t steps = 0; !_board || _board->HasAnyPointInsideEscapeBounds(_visualPoints); ++steps) {
        if (steps == MaxStraightSteps) co_return Log::Warning("[ArrowCore] Escape movement exceeded safety limit.");
        const Step step{CurrentHeadPoint() + stride, _tuning.GridSpacing / speed, EaseType::Linear};
        co_await AnimateMovementStep(step, Trail::Forget);
    }
}

Routine ArrowCore::RewindToOrigin() {
    _state = ArrowState::Rewinding;
    const Routine rewind = _collisionTailHistory.empty() ? SlideStraightBack() : RetraceSteps();
    co_await rewind;
    _state = ArrowState::Idle;
    // Puts the points exactly on their places, whatever rounding the way back has left.
    _visualPoints = _occupiedPoints;
    Settle();
}

// A forward step played backwards: the old tail is put back first, progress runs from 1 to 0, and
// the head is dropped last because `ShowStep` needs it until then.
Routine ArrowCore::RetraceSteps() {
    for (; !_collisionTailHistory.empty(); _collisionTailHistory.pop_back()) {
        _visualPoints.push_back(_collisionTailHistory.back());
        DrawLine();
        const float duration = glm::distance(_visualPoints[0], _visualPoints[1]) / _tuning.RewindSpeed;
        for (float elapsed = 0; elapsed < duration;) {
            elapsed += Time::Delta();
            ShowStep(1 - EaseUtility::Evaluate(elapsed / duration, _tuning.MoveEaseType));
            co_await NextFrame();
        }
        _visualPoints.erase(_visualPoints.begin());
        Settle();
    }
}

Routine ArrowCore::SlideStraightBack() {
    std::vector<Vec2> start = _visualPoints;
    const std::vector<Vec2> origin = _occupiedPoints;
    // The points are paired by index, so a shorter list is filled up with its own tail.
    start.resize(origin.size(), start.back());
    for (float progress = 0; progress < 1;) {
        // Here the speed is a share of the way per second, not a distance: at 4 the slide takes a
        // quarter of a second from anywhere.
        progress += Time::Delta() * _tuning.RewindSpeed;
        _visualPoints.resize(origin.size());
        for (size_t i = 0; i < origin.size(); ++i) _visualPoints[i] = Lerp(start[i], origin[i], progress);
        Settle();
        co_await NextFrame();
    }
}

void ArrowCore::PlaySpawnRevealIfNeeded() {
    StopAllRoutines();
    SetHeadLocalScale(_initialHeadLocalScale);
    const float length = VisualLength();
    const float speed = ResolveSpawnRevealSpeed(length);
    _isPlayingSpawnReveal = _playSpawnRevealOnInitialize && length > 0 && speed > 0;
    // Also turns the colliders on again when there is no reveal to play.
    SetCollidersEnabled(!_isPlayingSpawnReveal);
    if (_isPlayingSpawnReveal) PlaySpawnRevealSequence(length / speed);
}

// Takes the shortest entry that is longer than the arrow, else the longest one; entries without a
// positive speed are passed over, and 0 means no reveal. With lengths 5 and 10, an arrow of 4
// takes the first, while 5 and 12 both take the second.
float ArrowCore::ResolveSpawnRevealSpeed(float length) const {
    const SpawnRevealSpeedStep* fitting = nullptr;
    const SpawnRevealSpeedStep* longest = nullptr;
    for (const SpawnRevealSpeedStep& step : _spawnRevealSpeedSteps) {
        if (step.Speed <= 0) continue;
        if (step.Length > length && (!fitting || step.Length < fitting->Length)) fitting = &step;
        if (!longest || step.Length > longest->Length) longest = &step;
    }
    return fitting ? fitting->Speed : longest ? longest->Speed : 0;
}

Routine ArrowCore::PlaySpawnRevealSequence(float duration) {
    KillClickPunchTweens();
    const float length = VisualLength();
    const float headDuration = std::max(_spawnRevealHeadScaleDuration, 0.0001f);
    // The head grows at the very end: in a reveal of 2 seconds with 0.5 for the head, from 1.5 on.
    const float headStart = std::max(duration - headDuration, 0.f);
    for (float elapsed = 0; elapsed < duration;) {
        elapsed += Time::Delta();
        // The clip shrinks from the full length to 0, so the line grows from its tail towards its
        // head.
        SetLineClip(length * (1 - EaseUtility::Evaluate(elapsed / duration, _spawnRevealEaseType)), -1);
        const float headGrowth = (elapsed - headStart) / headDuration;
        SetHeadLocalScale(_initialHeadLocalScale * EaseUtility::Evaluate(headGrowth, _spawnRevealHeadScaleEaseType));
        co_await NextFrame();
    }
    Settle();
    SetHeadLocalScale(_initialHeadLocalScale);
    SetCollidersEnabled(true);
    // Cleared before the event, since clicks and punches are refused while it is set and a
    // listener may want either.
    _isPlayingSpawnReveal = false;
    OnSpawnRevealCompleted.Raise(this);
}

}  // namespace qm
