/*
 * Keeps two poses for the camera: the one it shows and `_target`, the one it eases to. Pans and
 * zooms write only the target, Update holds it within the limits, and LateUpdate eases the camera
 * towards it, unless a look at the whole board drives the size or a move drives the whole pose. A
 * fit sets both poses and `_hasFittedBoard`, until which a look only waits. A new move raises
 * `_effectVersion`, which ends the one before it, and each step of a move writes the shown pose
 * back into the target, so that easing goes on from where the move stopped.
 */
#include "puzzle/presentation/ArrowCameraController.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Motion.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/ViewFraming.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "puzzle/core/board/GridArrowBoard.h"

namespace qm {
namespace {

/// The least that a size, an aspect or a duration may be.
constexpr float Least = ViewFraming::Negligible;

}  // namespace

QM_COMPONENT(ArrowCameraController);

void ArrowCameraController::Bind(Fields& fields) {
    fields.Required("_targetCamera", _targetCamera);
    fields.Required("_board", _board);
    fields.Value("_fitBoardOnStart", _fitBoardOnStart);
    fields.Value("_fitPadding", _fitPadding);
    fields.Value("_fitOrthoSizeOffset", _fitOrthoSizeOffset);
    fields.Value("_centerOnBoard", _centerOnBoard);
    fields.Value("_maxFramesToWait", _maxFramesToWait);
    fields.Value("_playZoomInEffectOnInitialFit", _playZoomInEffectOnInitialFit);
    fields.Value("_zoomInEffectTriggerOrthoSize", _zoomInEffectTriggerOrthoSize);
    fields.Value("_zoomInEffectTargetOrthoSize", _zoomInEffectTargetOrthoSize);
    fields.Value("_zoomInEffectSmoothTime", _zoomInEffectSmoothTime);
    fields.Value("_zoomInEffectCompleteTolerance", _zoomInEffectCompleteTolerance);
    fields.Value("_enablePan", _enablePan);
    fields.Value("_panSpeed", _panSpeed);
    fields.Value("_positionSmoothTime", _positionSmoothTime);
    fields.Value("_enableZoom", _enableZoom);
    fields.Value("_mouseZoomSpeed", _mouseZoomSpeed);
    fields.Value("_pinchZoomSpeed", _pinchZoomSpeed);
    fields.Value("_zoomSmoothTime", _zoomSmoothTime);
    fields.Value("_interactingZoomSmoothTime", _interactingZoomSmoothTime);
    fields.Value("_minOrthoSize", _minOrthoSize);
    fields.Value("_maxOrthoSize", _maxOrthoSize);
    fields.Value("_limitZoomByBounds", _limitZoomByBounds);
    fields.Value("_boundsPadding", _boundsPadding);
    fields.Value("_useSoftBounds", _softBounds.Enabled);
    fields.Value("_softBoundsMaxDistance", _softBounds.MaxDistance);
    fields.Value("_softBoundsDragDamping", _softBounds.DragDamping);
    fields.Value("_softBoundsReturnTime", _softBounds.ReturnTime);
}

// Kept above zero because PlayZoomToCenterAsync divides by it.
float ArrowCameraController::Aspect() const {
    return std::max(_targetCamera->Aspect(), Least);
}

ArrowCameraController::Pose ArrowCameraController::CurrentPose() const {
    return {_targetCamera->Object().Position(), _targetCamera->OrthographicSize()};
}

// Shows the pose at once and leaves `_target` alone, so a caller that wants the view to stay there
// must set the target as well, or LateUpdate eases it away again.
void ArrowCameraController::ShowPose(Pose pose) {
    _targetCamera->Object().SetPosition(pose.Position);
    _targetCamera->SetOrthographicSize(std::max(pose.OrthoSize, Least));
}

// Drops whatever easing was left by making the shown pose the target. Under an override of the
// widest size the target is no closer than that: with the camera at 6 and an override of 9 the
// target becomes 9, and the view eases out to it.
void ArrowCameraController::SyncTargetsFromCurrentCamera() {
    _target = CurrentPose();
    _target.OrthoSize = std::max(_target.OrthoSize, _maxOrthoSizeOverride.value_or(0));
}

void ArrowCameraController::KeepPlaceOnScreen(Rect from, Rect to) {
    if (from.IsEmpty() || to.IsEmpty()) return;
    // World units to a pixel stay, and so does the world point under the old picture's centre. The shown pose and the
    // one it eases to (a look at the whole board cut short, a settle) each move by the picture's shift at their own
    // scale, so that the board comes to rest where it would have in the old picture; so do those of a move under way.
    const float grown = to.Size().y / from.Size().y;
    // With a picture 1000 pixels high that becomes 1500 and whose centre moves by 100, a view of
    // size 5 moves by 5 * 0.2 = 1 unit and grows to 7.5. Both before and after, a pixel is 0.01
    // units.
    const Reframing reframing{(to.Center() - from.Center()) * 2.f / from.Size().y, grown};
    ShowPose(reframing.Apply(CurrentPose()));
    _target = reframing.Apply(_target);
    // The poses of a move are worked out for the picture as it was when the move began, so each
    // new place is put after the earlier ones and the sum is applied to every later step.
    if (_isEffectActive) _effectReframing = reframing.After(_effectReframing);
    Log::Debug("[ArrowCameraController] The picture grows {:.3f} times; the view eases to size {:.2f}", grown,
               _target.OrthoSize);
    // Sizes remembered for later grow too, or a focus would return to the old scale and the look
    // at the whole board would jump at its next step.
    if (_entryOrthoSize) *_entryOrthoSize *= grown;
    if (_intro) _intro->FromSize *= grown, _intro->PeakSize *= grown;
    _isHeldInPlace = true;
}

// Framing.

void ArrowCameraController::Start() {
    if (_fitBoardOnStart) FitBoardWhenReady();
}

// Waits frame by frame while the board has no bounds, for `_maxFramesToWait` frames at the most.
// If the bounds are still empty then, FitBoard returns without framing anything or raising
// OnBoardFitted.
Routine ArrowCameraController::FitBoardWhenReady() {
    for (int waited = 0; waited < _maxFramesToWait && _board->Bounds().IsEmpty(); ++waited) co_await NextFrame();
    FitBoard(true);
}

// The offset is a fraction of the view's width, so the centre depends on the size and must be
// worked out again whenever the size changes. At size 5 and aspect 0.5 the view is 5 wide, and an
// offset of 0.1 moves it by 0.5.
Vec2 ArrowCameraController::CenteredPosition(float orthoSize) const {
    if (!_centerOnBoard || _board->Bounds().IsEmpty()) return CurrentPose().Position;
    return _board->Bounds().Center() + Vec2(2 * orthoSize * Aspect() * _centerOffsetX, 0);
}

void ArrowCameraController::FitBoard(bool playZoomInEffect) {
    if (_board->Bounds().IsEmpty()) return;
    const float fit = FitOrthoSize();
    const float closer = std::max(_zoomInEffectTargetOrthoSize, Least);
    // The zoom-in needs a board that is both past the trigger and visibly wider than the closer
    // size. With trigger and target at 8 and a tolerance of 0.02, a fit of 12 settles at 8, but a
    // fit of 8.01 stays as it is.
    _isPlayingZoomInEffect = playZoomInEffect && _playZoomInEffectOnInitialFit && fit > _zoomInEffectTriggerOrthoSize &&
                             closer < fit - _zoomInEffectCompleteTolerance;

    const float size = _isPlayingZoomInEffect ? closer : fit;
    _target = {CenteredPosition(size), size};
    // Only the first size since the last reset is kept, so that later fits don't change what a
    // focus returns to. SetFraming and RefitBoard clear it first to have it taken anew.
    if (!_entryOrthoSize) _entryOrthoSize = size;
    // Shows the whole board even when the target is closer. The position is already that of the
    // closer size, so only the size is left to ease.
    ShowPose({_target.Position, fit});
    _zoomVelocity = 0;
    _hasFittedBoard = true;
    _isHeldInPlace = false;
    // Must come after the pose is shown and `_hasFittedBoard` is set, since the look takes its
    // starting size from the camera and refuses to begin before a fit.
    TryBeginPendingEntryZoomOutIntro();
    OnBoardFitted.Raise();
}

// The padding goes on every side of the board and the offset is added to the resulting size. The
// largest of the three wins, so an override or a least size can only widen the fit. The upper
// limit is not applied here; the clamps do that later.
float ArrowCameraController::FitOrthoSize() const {
    const Vec2 half = _board->Bounds().Size() / 2.f + _fitPadding;
    return std::max({_fitOrthoSizeOffset + ViewFraming::OrthoSizeShowing(half, Aspect()),
                     _maxOrthoSizeOverride.value_or(Least), _leastFitOrthoSize});
}

Rect ArrowCameraController::GetFittedWorldViewRect() const {
    const float size = std::clamp(FitOrthoSize(), _minOrthoSize, GetMaxOrthoSize());
    return Rect::FromCenter(CenteredPosition(size), 2 * size * Vec2(Aspect(), 1));
}

Rect ArrowCameraController::GetRestingWorldViewRect() const {
    if (!_hasFittedBoard) return _targetCamera->WorldRect();
    return Rect::FromCenter(_target.Position, 2 * _target.OrthoSize * Vec2(Aspect(), 1));
}

// The new values stay for later fits, even if the board is still empty and the fit here does
// nothing. The entry size is cleared before fitting so that this fit records its own.
void ArrowCameraController::SetFraming(float padding, float leastOrthoSize) {
    _fitPadding = padding;
    _leastFitOrthoSize = leastOrthoSize;
    _playZoomInEffectOnInitialFit = false;
    _entryOrthoSize.reset();
    FitBoard(false);
}

void ArrowCameraController::RefreshForBoardChange(bool fitBoard) {
    CancelEntryZoomOutIntro();
    SyncTargetsFromCurrentCamera();
    _isHeldInPlace = false;
    if (fitBoard) return FitBoard(false);
    // Without a fit the view keeps its place and takes the clamped target in the same call, so it
    // does not glide there from a spot that the changed board may no longer allow.
    ClampTargets();
    ShowPose(_target);
}

void ArrowCameraController::RefitBoard(bool isSettled) {
    // A look at the whole board that was asked for begins again from the new framing; a revive's does not.
    if (_intro && !isSettled) _pendingIntro = _intro->Restarted();
    if (isSettled) _pendingIntro.reset();
    // The look under way goes only after its timings have been copied into the pending one, which
    // FitBoard then starts from the new size.
    _intro.reset();
    SyncTargetsFromCurrentCamera();
    _entryOrthoSize.reset();
    FitBoard(true);
    if (!isSettled) return;
    // FitBoard may have shown the whole board with a closer target. A settled refit skips that
    // easing and jumps to the target.
    StopZoomInEffect();
    ShowPose(_target);
}

// The overrides come before the component's own settings. The room is half the board less the
// padding, so a board of 12 by 20 with a padding of 0.5 gives 5.5 by 9.5; with the bounds limit
// off no room is passed, and the board does not narrow the zoom.
float ArrowCameraController::GetMaxOrthoSize() const {
    std::optional<Vec2> room;
    if (_limitZoomOverride.value_or(_limitZoomByBounds)) room = _board->Bounds().Size() / 2.f - _boundsPadding;
    return ViewFraming::WidestOrthoSize(_maxOrthoSizeOverride.value_or(_maxOrthoSize), _minOrthoSize, room, Aspect());
}

Rect ArrowCameraController::GetMaxZoomWorldViewRect() const {
    return Rect::FromCenter(CurrentPose().Position, 2 * GetMaxOrthoSize() * Vec2(Aspect(), 1));
}

// Takes the size from any zoom-in or look that was driving it. Unless `immediate`, only the target
// changes and LateUpdate eases to it; the next clamp still applies the zoom limits to it.
void ArrowCameraController::SetOrthoSize(float size, bool immediate) {
    StopZoomInEffect();
    CancelEntryZoomOutIntro();
    _target.OrthoSize = std::max(size, Least);
    if (!_entryOrthoSize) _entryOrthoSize = _target.OrthoSize;
    if (!immediate) return;
    _targetCamera->SetOrthographicSize(_target.OrthoSize);
    _zoomVelocity = 0;
}

// Compares exactly, where LateUpdate's settled check allows a tolerance, so it stays false until
// the last trace of easing is gone.
bool ArrowCameraController::HasReachedTarget() const {
    const Pose now = CurrentPose();
    return _hasFittedBoard && !_isEffectActive && !_intro && !_pendingIntro && now.OrthoSize == _target.OrthoSize &&
           now.Position == _target.Position;
}

void ArrowCameraController::SetEntryOrthoSize(float size) {
    _entryOrthoSize = std::max(size, Least);
}

// The override also acts as a floor at the moment it is set: a target or a shown size of 6 is
// raised to an override of 9 at once. Clearing it moves nothing.
void ArrowCameraController::SetRuntimeMaxOrthoSizeOverride(std::optional<float> size) {
    _maxOrthoSizeOverride = size;
    if (!size) return;
    _maxOrthoSizeOverride = std::max(*size, Least);
    _target.OrthoSize = std::max(_target.OrthoSize, *_maxOrthoSizeOverride);
    _targetCamera->SetOrthographicSize(std::max(_targetCamera->OrthographicSize(), *_maxOrthoSizeOverride));
}

void ArrowCameraController::ApplyModeOverrides(float maxOrthoSize, float centerOffsetX, bool limitZoomByBounds) {
    SetRuntimeMaxOrthoSizeOverride(maxOrthoSize);
    _centerOffsetX = centerOffsetX;
    _limitZoomOverride = limitZoomByBounds;
    SetOrthoSize(maxOrthoSize, true);
}

// Moves nothing by itself. The next clamp brings the target within the component's own limits, and
// the camera eases after it.
void ArrowCameraController::ClearModeOverrides() {
    _maxOrthoSizeOverride.reset();
    _limitZoomOverride.reset();
    _centerOffsetX = 0;
}

// Following the player.

void ArrowCameraController::HandlePanDelta(Vec2 worldDelta) {
    if (_isInputLocked || !_enablePan) return;
    CancelEntryZoomOutIntro();
    _isHeldInPlace = false;
    // The camera goes against the drag, so that the board follows the hand. During a move the next
    // step overwrites this change with the pose it shows.
    _target.Position -= worldDelta * _panSpeed;
}

void ArrowCameraController::ZoomBy(float amount) {
    if (_isInputLocked || !_enableZoom) return;
    StopZoomInEffect();
    CancelEntryZoomOutIntro();
    _isHeldInPlace = false;
    // A smaller size is a closer view, hence the minus: a pinch of 100 pixels at a speed of 0.008
    // takes 0.8 off. No limit is applied here, as the clamps in Update and LateUpdate do it before
    // the size shows.
    _target.OrthoSize -= amount;
}

void ArrowCameraController::Update() {
    // A move may pass the zoom and position limits on its way, so its target is left alone until
    // it ends.
    if (!_isEffectActive) ClampTargets();
}

void ArrowCameraController::ClampTargets() {
    // The size goes first because the room left for the position depends on it. A view held in its
    // place skips only the position; its size stays limited.
    _target.OrthoSize = Clamp(_target.OrthoSize, _minOrthoSize, GetMaxOrthoSize());
    if (_isHeldInPlace) return;
    _target.Position = _softBounds.Hold(_target.Position, ClampPosition(_target.Position, _target.OrthoSize),
                                        _isInteracting, _softBoundsVelocity, Time::UnscaledDelta());
}

Vec2 ArrowCameraController::ClampPosition(Vec2 position, float orthoSize) const {
    const Rect& board = _board->Bounds();
    // The leeway on each axis is what remains of half the board after the padding and half the
    // view. A board 20 high with a padding of 0.5 leaves 3.5 at size 6; at size 12 it would be
    // -2.5, which becomes 0 and pins the view to the board's centre.
    const Vec2 leeway = glm::max(board.Size() / 2.f - _boundsPadding - orthoSize * Vec2(Aspect(), 1), 0.f);
    return glm::clamp(position, board.Center() - leeway, board.Center() + leeway);
}

void ArrowCameraController::LateUpdate() {
    if (!_isEffectActive) {
        // A pinch may have come after this frame's update, and would show for a frame beyond its limits.
        _target.OrthoSize = Clamp(_target.OrthoSize, _minOrthoSize, GetMaxOrthoSize());
        _targetCamera->Object().SetPosition(ViewFraming::EaseCenter(*_targetCamera, _target.Position, _positionVelocity,
                                                                    _positionSmoothTime, Time::UnscaledDelta()));
        // The look sets the size itself, so easing must not touch it in the same frame. The
        // position has been eased already, and a pan's target is followed as usual.
        if (_intro) return UpdateEntryZoomOutIntro();
        SmoothZoom();
    }
    const bool isAtSize = std::abs(CurrentPose().OrthoSize - _target.OrthoSize) <= _zoomInEffectCompleteTolerance;
    if (isAtSize) StopZoomInEffect();
    const bool isSettled = isAtSize && !_isEffectActive && !_intro && _hasFittedBoard;
    // The flag remembers that the settling was logged; the line below clears it as soon as the
    // view is unsettled, so the next settling is logged again.
    if (isSettled && !std::exchange(_isSettled, true))
        Log::Debug("[ArrowCameraController] The view settles at size {:.2f}", _target.OrthoSize);
    _isSettled = isSettled;
}

void ArrowCameraController::SmoothZoom() {
    // The player's hand comes first, with a very short time so that the view keeps up with a
    // pinch. Otherwise a zoom-in after a fit has its own slower pace.
    const float smoothTime = _isInteracting           ? _interactingZoomSmoothTime
                             : _isPlayingZoomInEffect ? _zoomInEffectSmoothTime
                                                      : _zoomSmoothTime;
    _targetCamera->SetOrthographicSize(ViewFraming::EaseOrthoSize(*_targetCamera, _target.OrthoSize, _zoomVelocity,
                                                                  smoothTime, Time::UnscaledDelta()));
}

// The look at the whole of a hard level.

void ArrowCameraController::PlayEntryZoomOutIntro(float pullBackSeconds, float holdSeconds, float durationSeconds) {
    // The return is divided by later and so must be above zero. The pull-back may be zero, since
    // its branch is then never entered.
    _pendingIntro = Intro{std::max(pullBackSeconds, 0.f), std::max(holdSeconds, 0.f), std::max(durationSeconds, Least)};
    TryBeginPendingEntryZoomOutIntro();
}

void ArrowCameraController::TryBeginPendingEntryZoomOutIntro() {
    if (!_pendingIntro || !_hasFittedBoard) return;
    // The request is taken out before the test below, so a look that has nothing more to show is
    // dropped and doesn't wait for another fit.
    Intro intro = *std::exchange(_pendingIntro, std::nullopt);
    intro.FromSize = CurrentPose().OrthoSize;
    intro.PeakSize = GetMaxOrthoSize();
    // With a target of 9.99 and a tolerance of 0.02, a widest size of 10 is not worth a look.
    if (intro.PeakSize <= _target.OrthoSize + _zoomInEffectCompleteTolerance) return;
    StopZoomInEffect();
    _zoomVelocity = 0;
    _intro = intro;
    _isSettled = false;
    Log::Debug("[ArrowCameraController] The look at the whole board pulls back from size {:.2f} to {:.2f}",
               intro.FromSize, intro.PeakSize);
}

void ArrowCameraController::UpdateEntryZoomOutIntro() {
    Intro& intro = *_intro;
    intro.Elapsed += Time::UnscaledDelta();
    if (intro.Elapsed < intro.PullBack) {
        const float out = EaseUtility::Evaluate(intro.Elapsed / intro.PullBack, EaseType::EaseInQuart);
        return _targetCamera->SetOrthographicSize(Lerp(intro.FromSize, intro.PeakSize, out));
    }
    // Below zero during the hold and 1 at the end of the return. With 0.5 s out, 1 s held and 2 s
    // back it is -0.25 at 1 s, 0.5 at 2.5 s and 1 at 3.5 s. The return aims at the target as it is
    // now, so a target changed meanwhile is where it lands.
    const float back = (intro.Elapsed - intro.PullBack - intro.Hold) / intro.Return;
    _targetCamera->SetOrthographicSize(
        Lerp(intro.PeakSize, _target.OrthoSize, EaseUtility::Evaluate(back, EaseType::EaseOutQuad)));
    if (back >= 1) _intro.reset();
}

// Leaves the camera at the size it has reached; LateUpdate eases it to the target from there.
void ArrowCameraController::CancelEntryZoomOutIntro() {
    _pendingIntro.reset();
    if (std::exchange(_intro, std::nullopt) && _targetCamera)
        Log::Debug("[ArrowCameraController] The look at the whole board ends at size {:.2f}",
                   _targetCamera->OrthographicSize());
}

// Moves.

void ArrowCameraController::CancelCameraEffect() {
    _isEffectActive = false;
    ++_effectVersion;
}

Task<bool> ArrowCameraController::PlayEffectAsync(Seconds duration, std::function<Pose(float)> poseAt,
                                                  CancellationToken token) {
    CancelEntryZoomOutIntro();
    _isEffectActive = true;
    _isHeldInPlace = false;
    // New places given to the picture earlier are already in the pose this move starts from, and
    // would count twice.
    _effectReframing = {};
    const int version = ++_effectVersion;
    // Runs however the move ends, even by a cancelled token. The version check keeps an older move
    // from releasing the camera while a newer one has it.
    const ScopeGuard release([this, version] {
        if (version == _effectVersion) _isEffectActive = false;
    });
    const auto step = [&](float progress) {
        if (version != _effectVersion) return false;
        ShowPose(_effectReframing.Apply(poseAt(progress)));
        SyncTargetsFromCurrentCamera();
        // The move carries the camera, and a drift left over from before would throw it on once the move ends.
        _positionVelocity = _softBoundsVelocity = Vec2(0);
        _zoomVelocity = 0;
        return true;
    };
    // Progress runs evenly in time because `poseAt` does its own easing, which lets position and
    // size follow different curves.
    co_return co_await EaseUtility::Play(std::max<float>(duration, Least), EaseType::Linear, step, token);
}

Task<bool> ArrowCameraController::LerpPoseAsync(Pose to, Seconds duration, CancellationToken token) {
    // Captured by copy, as the task goes on after this function has returned.
    const auto poseAt = [from = CurrentPose(), to](float progress) {
        const float eased = EaseUtility::Evaluate(progress, EaseType::EaseOutQuad);
        return Pose{Lerp(from.Position, to.Position, eased), Lerp(from.OrthoSize, to.OrthoSize, eased)};
    };
    return PlayEffectAsync(duration, poseAt, token);
}

Task<> ArrowCameraController::PlayNudgeAsync(Vec2 direction, float distance, Seconds duration,
                                             CancellationToken token) {
    // A direction shorter than 0.01 has no usable heading and becomes straight up.
    direction = SqrLength(direction) <= 0.0001f ? Vec2(0, 1) : Normalized(direction);
    // Out and back to where the view was easing: a bump as a look at the whole board is cut short, or as the picture
    // is given a new place, must not keep the view where they had it at that moment.
    const Pose rest = _isEffectActive ? CurrentPose() : _target;
    // It ends there, so a board kept in its place on the screen stays there.
    bool isHeldInPlace = _isHeldInPlace;
    // When a newer move has taken the camera, the way back is given up so as not to pull it away
    // again.
    if (!co_await LerpPoseAsync({rest.Position + direction * distance, rest.OrthoSize}, duration / 2, token)) co_return;
    isHeldInPlace = isHeldInPlace || _isHeldInPlace;
    // A new place given to the picture meanwhile has moved where it comes back to.
    if (co_await LerpPoseAsync(_effectReframing.Apply(rest), duration / 2, token))
        _isHeldInPlace = isHeldInPlace || _isHeldInPlace;
}

Task<> ArrowCameraController::PlayFocusOnWorldPositionAsync(Vec2 position, Seconds duration, CancellationToken token) {
    // Uses the size the board was entered at, so a focus also undoes the player's zoom; without
    // one the present size stays.
    const float size = Clamp(_entryOrthoSize.value_or(CurrentPose().OrthoSize), _minOrthoSize, GetMaxOrthoSize());
    // As near the point as the camera may rest, or it would glide there and then spring back.
    co_await LerpPoseAsync({ClampPosition(position, size), size}, duration, token);
}

Task<> ArrowCameraController::PlayCenteringAsync(Seconds duration, CancellationToken token) {
    const float size = CurrentPose().OrthoSize;
    co_await LerpPoseAsync({CenteredPosition(size), size}, duration, token);
}

Task<> ArrowCameraController::PlayZoomToCenterAsync(float targetZoomScale, Seconds zoomDuration, Seconds moveDuration,
                                                    CancellationToken token, Rect keepWhole) {
    const Pose from = CurrentPose();
    float size = std::max(from.OrthoSize * targetZoomScale, Least);
    if (!keepWhole.IsEmpty()) {
        // A view zoomed in already, or a narrow screen, would otherwise cut off what the zoom is there to show.
        constexpr float Room = 1.08f;
        const Vec2 center = CenteredPosition(size);
        const Vec2 reach = glm::max(glm::abs(keepWhole.Min - center), glm::abs(keepWhole.Max - center)) * Room;
        // The view must reach the farthest edge on both axes. From size 9 a scale of a third gives
        // 3, but an edge 4 units above the centre needs 4 * 1.08 = 4.32, so that is used.
        size = std::max({size, reach.y, reach.x / Aspect()});
    }
    const Vec2 center = CenteredPosition(size);
    // Lets the centring end before the zoom: with 2 s of zoom and 0.28 s of moving the pace is
    // about 7.1, so the view is centred at 14% of the progress. At the end the centre is set
    // outright, so a longer move time still arrives.
    const float movePace = std::max<float>(zoomDuration, Least) / std::max<float>(moveDuration, Least);
    const auto poseAt = [&](float progress) {
        const float moved = progress < 1 ? EaseUtility::Evaluate(progress * movePace, EaseType::EaseOutCubic) : 1;
        return Pose{Lerp(from.Position, center, moved),
                    Lerp(from.OrthoSize, size, EaseUtility::Evaluate(progress, EaseType::EaseOutQuad))};
    };
    co_await PlayEffectAsync(zoomDuration, poseAt, token);
}

}  // namespace qm
