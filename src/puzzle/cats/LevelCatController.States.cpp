// What the level cat does when it is left to itself.

#include <utility>

#include "core/Random.h"
#include "engine/Time.h"
#include "puzzle/cats/LevelCatAnimations.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

using namespace LevelCatAnimations;

constexpr float IdleMinDurationSeconds = 4;
constexpr float IdleMaxDurationSeconds = 8;
constexpr float SleepMinDurationSeconds = 5;
constexpr float SleepMaxDurationSeconds = 15;
constexpr float StretchDurationSeconds = 1;
constexpr float LevelClearStretchDurationSeconds = 1.3f;
constexpr float PawHitDurationSeconds = 0.5f;
/// When the paw of "behavior@paw_hit_1shot" comes down after its swing.
constexpr float PawLandsSeconds = 0.26f;
constexpr float ChaseArrivalIdleSeconds = 0.5f;
constexpr float FallbackReactionSeconds = 0.8f;
constexpr float RunSpeedMultiplier = 2;
constexpr float ChaseSpeed = 10;
// The least distance that counts as arrival, for frames in which the step itself is shorter.
constexpr float ArrivalThreshold = 0.05f;
constexpr float TouchingArrowPerpendicularDistance = 1.25f;
constexpr float RunToArrowChance = 0.3f;
constexpr float WalkAfterSleepChance = 0.6f;

// One roll meets these in this order. As tuned, the arrows leave the cat no time for a nap.
constexpr float RollWalking = 0.1f;
constexpr float RollTouchingArrow = 1;
constexpr float RollSleeping = 0.9f;

constexpr std::string_view IdleAnimations[] = {AnimSitLoop, AnimLoafLoop, AnimGroomPawLoop, AnimBellyUpLoop,
                                               AnimKneadLoop};
constexpr std::string_view ReactionAnimations[] = {AnimSurprised};

// A null handle counts as not at rest, so callers need no check of their own for an arrow that is
// gone.
bool IsAtRest(const Handle<ArrowCore>& arrow) {
    return arrow && arrow->State() == ArrowState::Idle;
}

}  // namespace

// Clears what the states share, then starts the new one. The travelling states read
// _targetPosition in SetOff, so the caller must set it before entering them.
void LevelCatController::EnterState(LevelCatState state) {
    using enum LevelCatState;
    _state = state;
    _stateTimer = 0;
    _isStretching = false;
    _pawedArrow = nullptr;
    switch (state) {
        case Inactive: return;
        case Paused: PlayBody(AnimSitLoop, true); return PlayFace(AnimFaceBlink);
        case Idle:
            // Dropped here and not in the shared reset above, because Approach sets the target
            // arrow just before it enters TouchingArrow.
            _targetArrow = nullptr;
            _stateTimer = Random::Shared().Range(IdleMinDurationSeconds, IdleMaxDurationSeconds);
            return PlayRandomIdle();
        case Walking: return SetOff(_moveSpeed, false);
        case Running: return SetOff(_moveSpeed * RunSpeedMultiplier, true);
        case TouchingArrow: {
            // A single roll decides both speed and clip, so the cat does not run in place of a
            // walk or the reverse.
            const bool runs = Random::Shared().Chance(RunToArrowChance);
            return SetOff(runs ? _moveSpeed * RunSpeedMultiplier : _moveSpeed, runs);
        }
        case Sleeping:
            _stateTimer = Random::Shared().Range(SleepMinDurationSeconds, SleepMaxDurationSeconds);
            PlayBody(AnimLoafLoop, true);
            return PlayFace(AnimFaceEyesClosed);
        case TouchReaction: {
            const std::string_view reaction = Random::Shared().Pick(ReactionAnimations);
            // The state lasts as long as the clip does; 0.8 seconds stand in when the skeleton has
            // no such clip.
            const AnimationClip* clip = _previewCat->Animation()->Data()->FindAnimation(reaction);
            _stateTimer = clip ? clip->Duration : FallbackReactionSeconds;
            return PlayBody(reaction, false);
        }
        case LevelClear: return BeginStretch(LevelClearStretchDurationSeconds);
        case ChasingEscapedArrow: return SetOff(ChaseSpeed, true);
    }
}

void LevelCatController::UpdateState() {
    using enum LevelCatState;
    switch (_state) {
        case Inactive:
        case Paused: return;
        case Idle:
            if (CountDown()) RollNextBehavior();
            return;
        case Walking:
        case Running:
            if (MoveTowardTarget()) EnterState(Idle);
            return;
        case TouchingArrow: return UpdateTouchingArrow();
        case Sleeping:
            // The timer runs out twice: first for the sleep, then for the stretch that
            // BeginStretch starts with a time of its own. After that the cat wanders off with a
            // chance of 0.6, or else idles.
            if (!CountDown()) return;
            if (!_isStretching) return BeginStretch(StretchDurationSeconds);
            return Random::Shared().Chance(WalkAfterSleepChance) ? Wander(Walking) : EnterState(Idle);
        case TouchReaction:
            if (CountDown()) Wander(Running);
            return;
        case LevelClear:
            // Taking the flag makes the change to grooming happen once, although the timer stays
            // below zero in the frames that follow.
            if (CountDown() && std::exchange(_isStretching, false)) PlayBody(AnimGroomPawLoop, true);
            return;
        case ChasingEscapedArrow: return UpdateChase();
    }
}

// Both advances the timer and tests it, so it should run once per frame. With 0.01 seconds left, a
// frame of 0.016 leaves -0.006 and returns true.
bool LevelCatController::CountDown() {
    return (_stateTimer -= Time::Delta()) <= 0;
}

// A roll of 0.05 walks and a roll of 0.4 goes for an arrow, or walks as well if no arrow is at
// rest.
void LevelCatController::RollNextBehavior() {
    const float roll = Random::Shared().Value();
    if (roll < RollWalking) return Wander(LevelCatState::Walking);
    if (roll < RollTouchingArrow) {
        const Handle<ArrowCore> arrow = TryPickRandomIdleArrow();
        return arrow ? Approach(arrow) : Wander(LevelCatState::Walking);
    }
    EnterState(roll < RollSleeping ? LevelCatState::Sleeping : LevelCatState::Idle);
}

void LevelCatController::Wander(LevelCatState gait) {
    _targetPosition = RandomActivityPosition();
    EnterState(gait);
}

// A target higher up shows the cat's back; one level with it or lower shows its front. Targets to
// the right mirror the figure.
void LevelCatController::SetOff(float speed, bool isRunning) {
    _currentMoveSpeed = speed;
    _isTravelling = true;
    const Vec2 way = _targetPosition - Position();
    if (way.y > 0) {
        PlayBody(isRunning ? AnimRunBackLoop : AnimWalkBackLoop, true);
    } else {
        PlayBody(isRunning ? AnimRunFrontLoop : AnimWalkFrontLoop, true);
    }
    PlayFace(AnimFaceBlink);
    SetMirrored(way.x > 0);
}

bool LevelCatController::MoveTowardTarget() {
    const float step = _currentMoveSpeed * Time::Delta();
    // A target within one step counts as reached and is snapped to, so the cat cannot overshoot
    // and jitter. At speed 10, a frame of 0.1 seconds makes a step of 1 and ends a trip with 0.8
    // left.
    _isTravelling = glm::distance(Position(), _targetPosition) > std::max(step, ArrivalThreshold);
    Object().SetPosition(_isTravelling ? MoveTowards(Position(), _targetPosition, step) : _targetPosition);
    return !_isTravelling;
}

void LevelCatController::PlayRandomIdle() {
    PlayBody(Random::Shared().Pick(IdleAnimations), true);
    PlayFace(AnimFaceBlink);
}

void LevelCatController::BeginStretch(float duration) {
    _isStretching = true;
    _stateTimer = duration;
    PlayBody(AnimStretch, false);
    PlayFace(AnimFaceBlink);
}

Handle<ArrowCore> LevelCatController::TryPickRandomIdleArrow() const {
    if (!_gameController || _gameController->SpawnedArrows().empty()) return nullptr;
    const std::vector<Handle<ArrowCore>>& arrows = _gameController->SpawnedArrows();
    // Starts at a random place and wraps round: with 5 arrows and a start of 3 it tries 3, 4, 0,
    // 1, 2. A resting arrow is found if there is one.
    const size_t first = Random::Shared().Next(static_cast<int>(arrows.size()));
    for (size_t i = 0; i < arrows.size(); ++i) {
        if (const auto& arrow = arrows[(first + i) % arrows.size()]; IsAtRest(arrow)) return arrow;
    }
    return nullptr;
}

void LevelCatController::ForceEnterTouchingArrowImmediate() {
    if (!_gameController || _gameController->SpawnedArrows().empty()) return;
    const Handle<ArrowCore> first = _gameController->SpawnedArrows().front();
    if (!IsAtRest(first)) return;
    Approach(first);
    // Approach has already rolled between walking and running; setting off again makes it a run in
    // any case.
    SetOff(_moveSpeed * RunSpeedMultiplier, true);
}

// Stops beside the head on the side the cat comes from. From x = 2 to a head at x = 5 the target
// is 3.75, before it is clamped to the activity bounds.
void LevelCatController::Approach(Handle<ArrowCore> arrow) {
    const Vec2 head = arrow->CurrentHeadPoint();
    const float side = Position().x <= head.x ? -1 : 1;
    _targetPosition = ClampToActivityBounds(head + Vec2(side * TouchingArrowPerpendicularDistance, 0));
    _targetArrow = std::move(arrow);
    EnterState(LevelCatState::TouchingArrow);
}

void LevelCatController::UpdateTouchingArrow() {
    if (!_isTravelling) {
        // Counted before the launch but acted on after it. A long frame may pass both moments at
        // once, and entering Idle first would clear the pawed arrow unlaunched. The launch comes
        // when 0.24 of the 0.5 seconds are left.
        const bool isOver = CountDown();
        // The arrow goes as the paw comes down on it, so that the player sees whose move it was.
        if (_pawedArrow && _stateTimer <= PawHitDurationSeconds - PawLandsSeconds) LaunchPawedArrow();
        if (isOver) EnterState(LevelCatState::Idle);
        return;
    }
    // The arrow may be sent off or disappear while the cat is still on its way.
    if (!IsAtRest(_targetArrow)) return EnterState(LevelCatState::Idle);
    if (!MoveTowardTarget()) return;

    _pawedArrow = std::exchange(_targetArrow, nullptr);
    SetMirrored(_pawedArrow->CurrentHeadPoint().x > Position().x);
    _stateTimer = PawHitDurationSeconds;
    PlayBody(AnimPawHit, false);
}

void LevelCatController::LaunchPawedArrow() {
    // Emptied at once, so the later frames of the same swing do not launch it again.
    const Handle<ArrowCore> arrow = std::exchange(_pawedArrow, nullptr);
    // The player may have sent it off during the swing.
    if (!IsAtRest(arrow)) return;
    arrow->PlayPulseAsync().Forget();
    // Registered before the launch, so the controller already knows the id when the arrow starts
    // to move.
    if (_gameController) _gameController->RegisterCatLaunchedArrow(arrow->ArrowId());
    arrow->TryLaunch();
}

void LevelCatController::UpdateChase() {
    if (!_isTravelling) {
        if (CountDown()) EnterState(LevelCatState::Idle);
        return;
    }
    // An arrow that has come back to rest is no longer followed, but the cat still runs on to the
    // last place it was heading for.
    if (IsAtRest(_chasedArrow)) _chasedArrow = nullptr;
    if (_chasedArrow) _targetPosition = ClampToActivityBounds(_chasedArrow->CurrentHeadPoint());
    if (!MoveTowardTarget()) return;
    _chasedArrow = nullptr;
    // The state stays ChasingEscapedArrow through this short pause, with an idle clip playing,
    // until the countdown above ends it.
    _stateTimer = ChaseArrivalIdleSeconds;
    PlayRandomIdle();
}

}  // namespace qm
