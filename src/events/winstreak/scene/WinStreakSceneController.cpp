/*
 * Plays the pond's animations as coroutines. `Setup` places the baby for a known streak, then
 * `PlayQueueAsync` works through the steps in order, sending a win to a hop and a loss to a splash
 * followed by the drift away. Both paths share `HopToAnchorAsync`, and `_currentStreak` carries
 * the baby's place from one step to the next, which is how a loss finds its splash anchor. Absent
 * swans, anchors or effects are skipped over. `Cleanup` stops the tweens on both swans and marks
 * the scene as not set up.
 */
#include "events/winstreak/scene/WinStreakSceneController.h"

#include <cmath>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tasks/Waits.h"
#include "engine/text/WorldLabel.h"
#include "engine/tween/Tween.h"
#include "events/winstreak/WinStreakLogic.h"

namespace qm {
namespace {

constexpr const char* JumpSfxKey = "UI/WinStreak/sfx_winstreak_jump";
constexpr const char* LandingSfxKey = "UI/WinStreak/sfx_winstreak_landing";
constexpr const char* JumpFailSfxKey = "UI/WinStreak/sfx_winstreak_jumpfail";
constexpr const char* FailExitSfxKey = "UI/WinStreak/sfx_winstreak_fail_exit";

/// The pond's waits go by whole milliseconds, never shorter than asked.
Task<> WaitAsync(float seconds, CancellationToken token) {
    // Half a second stays at 500 ms, while 0.8f is stored slightly above 0.8 and so rounds up to
    // 801 ms.
    co_await DelayUnscaled(static_cast<float>(std::ceil(static_cast<double>(seconds) * 1000) / 1000), token);
}

}  // namespace

QM_COMPONENT(WinStreakSceneController);

// These shapes hold unless the scene gives others. A quarter of the way through, the height curve
// gives 0.5, which is 0.75 units at the default apex of 1.5. Both scale curves stay at 1, so there
// is no squash by default.
WinStreakSceneController::WinStreakSceneController()
    : _hopHeightCurve(HopCurve::Smooth({{0, 0}, {0.5f, 1}, {1, 0}})),
      _hopProgressCurve(HopCurve::Linear({{0, 0}, {1, 1}})),
      _hopScaleXCurve(HopCurve::Linear({{0, 1}, {1, 1}})),
      _hopScaleYCurve(HopCurve::Linear({{0, 1}, {1, 1}})) {}

void WinStreakSceneController::Bind(Fields& fields) {
    // The handles are optional, which is why the methods below test them before use.
    fields.Optional("_babySwan", _babySwan);
    fields.Optional("_motherSwan", _motherSwan);
    fields.Optional("_babyTestRoot", _babyTestRoot);
    fields.Optional("_motherTestRoot", _motherTestRoot);
    fields.Optional("_splashEffectObject", _splashEffectObject);
    fields.Optional("_rewardText", _rewardText);
    fields.Optional("_startingAnchor", _startingAnchor);
    fields.Optional("_stoneAnchors", _stoneAnchors);
    fields.Optional("_splashAnchors", _splashAnchors);
    fields.Value("_babyIdleAnimation", _babyIdleAnimation);
    fields.Value("_babyHopAnimation", _babyHopAnimation);
    fields.Value("_babySplashAnimation", _babySplashAnimation);
    fields.Value("_babySweptAnimation", _babySweptAnimation);
    fields.Value("_babyFaceIdleAnimation", _babyFaceIdleAnimation);
    fields.Value("_babyFaceBlinkAnimation", _babyFaceBlinkAnimation);
    fields.Value("_babyFaceFallAnimation", _babyFaceFallAnimation);
    fields.Value("_babyFaceSadAnimation", _babyFaceSadAnimation);
    fields.Value("_babyFaceHappyAnimation", _babyFaceHappyAnimation);
    fields.Value("_motherIdleAnimation", _motherIdleAnimation);
    fields.Value("_motherHappyAnimation", _motherHappyAnimation);
    fields.Value("_hopDurationSeconds", _hopDurationSeconds);
    fields.Value("_splashHoldSeconds", _splashHoldSeconds);
    fields.Value("_sweptDurationSeconds", _sweptDurationSeconds);
    fields.Value("_successHoldSeconds", _successHoldSeconds);
    fields.Value("_preSequenceDelaySeconds", _preSequenceDelaySeconds);
    fields.Value("_hopApexHeight", _hopApexHeight);
    fields.Value("_hopHeightCurve", _hopHeightCurve);
    fields.Value("_hopProgressCurve", _hopProgressCurve);
    fields.Value("_hopScaleXCurve", _hopScaleXCurve);
    fields.Value("_hopScaleYCurve", _hopScaleYCurve);
    fields.Value("_faceHopDirection", _faceHopDirection);
    fields.Value("_hopTiltDegrees", _hopTiltDegrees);
    fields.Value("_sweptDistanceX", _sweptDistanceX);
}

Handle<SceneObject> WinStreakSceneController::BabyRoot() const {
    // A test root wins over the swan, so the scene can move a plain object. Animations still go to
    // `_babySwan` alone.
    if (_babyTestRoot) return _babyTestRoot;
    if (_babySwan) return &_babySwan->Object();
    Log::Error("[WinStreakSceneController] Baby root is not assigned. Assign _babySwan or _babyTestRoot.");
    return nullptr;
}

Handle<SceneObject> WinStreakSceneController::MotherRoot() const {
    if (_motherTestRoot) return _motherTestRoot;
    return _motherSwan ? Handle<SceneObject>(&_motherSwan->Object()) : nullptr;
}

Handle<SceneObject> WinStreakSceneController::ResolveStreakAnchor(int streak) const {
    if (streak < 1 || _stoneAnchors.empty()) return _startingAnchor;
    // Streaks count from 1 and the list from 0: with seven stones, streak 3 gives index 2, and
    // streak 9 gives the last, index 6.
    return _stoneAnchors[std::min(streak, StoneCount()) - 1];
}

void WinStreakSceneController::Setup(int currentStreak) {
    // Held within the stones there are, so a saved 9 with seven stones becomes 7, and any value
    // without stones becomes 0.
    _currentStreak = std::clamp(currentStreak, 0, StoneCount());
    PlayBabyAnimation(_babyIdleAnimation, _babyFaceIdleAnimation, true);
    PlayMotherAnimation(_motherIdleAnimation, true);
    SetSplashEffectActive(false);
    RefreshRewardText();
    const Handle<SceneObject> baby = BabyRoot();
    const Handle<SceneObject> anchor = ResolveStreakAnchor(_currentStreak);
    if (baby && anchor) baby->SetPosition(anchor->Position());
}

void WinStreakSceneController::RefreshRewardText() {
    if (!_rewardText) return;
    _rewardText->SetText(WinStreakLogic::RewardText(" "));
}

Task<> WinStreakSceneController::PlayQueueAsync(std::vector<int> queue, CancellationToken token) {
    // Leaves before the opening delay, so an empty queue costs no time.
    if (queue.empty()) co_return;
    if (_preSequenceDelaySeconds > 0) co_await WaitAsync(_preSequenceDelaySeconds, token);
    for (const int step : queue) {
        // A step can finish without waiting, for example when there is no baby to move, so
        // cancellation is checked between steps too.
        token.ThrowIfCancelled();
        if (step == WinStreakLogic::FailedStep) {
            co_await PlaySplashAsync(token);
        } else {
            co_await PlayHopToAsync(step, token);
        }
    }
}

Task<> WinStreakSceneController::PlayHopToAsync(int targetStreak, CancellationToken token) {
    co_await HopToAnchorAsync(ResolveStreakAnchor(targetStreak), token);
    token.ThrowIfCancelled();
    PlaySfx(LandingSfxKey);
    // Stored only after landing, so a hop that is cancelled leaves the earlier streak in place.
    _currentStreak = targetStreak;
    PlayBabyAnimation(_babyIdleAnimation, _babyFaceIdleAnimation, true);
}

Task<> WinStreakSceneController::HopToAnchorAsync(Handle<SceneObject> target, CancellationToken token) {
    const Handle<SceneObject> baby = BabyRoot();
    if (!baby || !target) co_return;
    PlayBabyAnimation(_babyHopAnimation, _babyFaceBlinkAnimation, false);
    PlaySfx(JumpSfxKey);
    // Has to follow the animation call, because it changes the speed of the entry now on the body
    // track.
    ScaleBabyBehaviorToDuration(_hopDurationSeconds);

    const Vec3 start = baby->Position();
    const Vec3 end = target->Position();
    Vec3 baseScale = baby->LocalScale();
    const float dx = end.x - start.x;
    const float direction = dx >= 0 ? 1.f : -1.f;
    // A nearly vertical hop keeps its facing and does not tilt. Without this, a `dx` of zero would
    // count as a move to the right.
    const bool movesSideways = std::abs(dx) > 0.001f;
    // The absolute value keeps a baby that is already mirrored from flipping back: scale -1 stays
    // -1 on a second hop to the right and becomes 1 on a hop to the left.
    if (_faceHopDirection && movesSideways) {
        // The art faces left, so a hop to the right mirrors it.
        baseScale.x = -direction * std::abs(baseScale.x);
        baby->SetLocalScale(baseScale);
    }
    const float tiltDirection = movesSideways ? direction : 0;

    // A duration of zero or less skips the loop, which also avoids dividing by it, and the baby
    // goes straight to the end pose.
    for (float elapsed = 0; elapsed < _hopDurationSeconds;) {
        token.ThrowIfCancelled();
        const float t = Clamp01(elapsed / _hopDurationSeconds);
        const float height = _hopHeightCurve.At(t, 4 * t * (1 - t));
        Vec3 position = start + (end - start) * _hopProgressCurve.At(t, t);
        position.y += height * _hopApexHeight;
        baby->SetPosition(position);
        // Multiplies the scale taken before the hop, not the current one, so the squash does not
        // build up from frame to frame.
        baby->SetLocalScale(
            Vec3(_hopScaleXCurve.At(t, 1) * baseScale.x, _hopScaleYCurve.At(t, 1) * baseScale.y, baseScale.z));
        // At the top, with height 1 and the default 10 degrees, a hop to the right gives -10 and
        // one to the left gives 10.
        baby->SetLocalRotation(-(height * _hopTiltDegrees * tiltDirection));
        elapsed += Time::UnscaledDelta();
        co_await NextFrame(token);
    }
    // The last frame in the loop usually falls short of the end, so the exact place, scale and
    // upright pose are set here.
    baby->SetPosition(end);
    baby->SetLocalScale(baseScale);
    baby->SetLocalRotation(0);
}

Task<> WinStreakSceneController::PlaySplashAsync(CancellationToken token) {
    if (!_splashAnchors.empty()) {
        // One anchor belongs to each starting point, with index 0 for the bank. The clamp covers
        // -1 before `Setup` and a streak past the last anchor.
        const int index = std::clamp(_currentStreak, 0, static_cast<int>(_splashAnchors.size()) - 1);
        co_await HopToAnchorAsync(_splashAnchors[index], token);
        token.ThrowIfCancelled();
    }
    // Cleared only after the splash anchor has been chosen from it.
    _currentStreak = 0;
    PlayBabyAnimation(_babySplashAnimation, _babyFaceFallAnimation, true);
    // The splash rises where the baby came down.
    if (const Handle<SceneObject> baby = BabyRoot(); baby && _splashEffectObject) {
        _splashEffectObject->Object().SetPosition(baby->Position());
    }
    SetSplashEffectActive(true);
    PlaySfx(JumpFailSfxKey);
    co_await WaitAsync(_splashHoldSeconds, token);
    co_await PlaySweptAwayAsync(token);
}

Task<> WinStreakSceneController::PlaySweptAwayAsync(CancellationToken token) {
    const Handle<SceneObject> baby = BabyRoot();
    if (!baby) co_return;
    PlayBabyAnimation(_babySweptAnimation, _babyFaceSadAnimation, true);
    PlaySfx(FailExitSfxKey);
    // The tween runs by itself beside the wait below, so cancelling the wait does not stop it;
    // `Cleanup` does. It uses unscaled time so that both end together. With this easing, half the
    // time covers a quarter of the distance, 2.5 of the default 10 units.
    Tween::MoveBy(*baby, Vec2(_sweptDistanceX, 0), _sweptDurationSeconds).SetEase(Easing::InQuad).SetUnscaled();
    co_await WaitAsync(_sweptDurationSeconds, token);
}

Task<> WinStreakSceneController::PlaySuccessAsync(CancellationToken token) {
    PlayMotherAnimation(_motherHappyAnimation, true);
    PlayBabyAnimation(_babyIdleAnimation, _babyFaceHappyAnimation, true);
    co_await WaitAsync(_successHoldSeconds, token);
}

void WinStreakSceneController::Cleanup() {
    // The handles are tested first because `BabyRoot` logs an error and returns null when neither
    // is set.
    if (_babyTestRoot || _babySwan) Tween::KillAll(*BabyRoot());
    if (const Handle<SceneObject> mother = MotherRoot()) Tween::KillAll(*mother);
    _currentStreak = -1;
}

void WinStreakSceneController::PlayBabyAnimation(const std::string& body, const std::string& face, bool loop) {
    AnimationState* state = _babySwan ? _babySwan->State() : nullptr;
    if (!state) return;
    // An empty name leaves the track as it is, so body and face can be changed separately.
    if (!body.empty()) state->SetAnimation(BabyBehaviorTrack, body, loop);
    // The face loops whatever `loop` says, since a face has to last beyond a body animation that
    // plays once.
    if (!face.empty()) state->SetAnimation(BabyFaceTrack, face, true);
}

void WinStreakSceneController::PlayMotherAnimation(const std::string& name, bool loop) {
    AnimationState* state = _motherSwan ? _motherSwan->State() : nullptr;
    if (state && !name.empty()) state->SetAnimation(0, name, loop);
}

void WinStreakSceneController::SetSplashEffectActive(bool isActive) {
    if (!_splashEffectObject) return;
    _splashEffectObject->Object().SetActive(isActive);
    if (!isActive) return;
    if (AnimationState* state = _splashEffectObject->State()) {
        // Rewinds the effect, so that each splash starts from its first frame.
        if (const TrackEntryPtr entry = state->Current(0)) entry->TrackTime = 0;
    }
}

void WinStreakSceneController::ScaleBabyBehaviorToDuration(float seconds) {
    AnimationState* state = _babySwan ? _babySwan->State() : nullptr;
    const TrackEntryPtr entry = state ? state->Current(BabyBehaviorTrack) : nullptr;
    // Without these checks a missing entry would be dereferenced, or a zero length would freeze
    // the animation.
    if (seconds <= 0 || !entry || entry->Duration() <= 0) return;
    // A clip of 0.7 seconds in a hop of 0.35 plays at twice its speed, so both end together.
    entry->TimeScale = entry->Duration() / seconds;
}

}  // namespace qm
