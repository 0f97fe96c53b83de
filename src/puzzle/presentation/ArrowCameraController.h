#pragma once

#include <functional>
#include <optional>

#include "core/Event.h"
#include "core/Motion.h"
#include "engine/tasks/Routine.h"
#include "puzzle/core/arrows/EaseUtility.h"

namespace qm {

class Camera;
class GridArrowBoard;

/// Frames the board, follows the player's pans and pinches within soft limits, and plays short camera moves. An ortho
/// size is half the height of the view. Time is unscaled.
class ArrowCameraController final : public Component {
public:
    Event<> OnBoardFitted;

    Handle<Camera> TargetCamera() const { return _targetCamera; }
    void FitBoard(bool playZoomInEffect);
    /// After the board or the shape of the view has changed.
    void RefreshForBoardChange(bool fitBoard);
    /// Frames the board anew as it was first framed, for the view's shape now: a board too fine to touch shows whole
    /// and settles closer, and the look at the whole board plays from its start if it was asked for; or with
    /// `isSettled` the board shows at once as it settles, with no look. A focus returns to that size.
    void RefitBoard(bool isSettled);
    void SyncTargetsFromCurrentCamera();
    /// After its picture was given a new place on the screen, shown from `from` to `to` (screen rectangles): what was
    /// under each point of the screen stays there at the same scale, and the view only shows more or less round it. It
    /// rests where that puts it, even off its limits, until the player pans or zooms or the camera is moved elsewhere
    /// (a nudge comes back) or fitted.
    void KeepPlaceOnScreen(Rect from, Rect to);

    // The player's hand.

    void HandlePanDelta(Vec2 worldDelta);
    /// Positive zooms in.
    void HandlePinchZoomDelta(float pixels) { ZoomBy(pixels * _pinchZoomSpeed); }
    void HandleMouseZoomDelta(float notches) { ZoomBy(notches * _mouseZoomSpeed); }
    void SetInteracting(bool isInteracting) { _isInteracting = isInteracting; }
    bool IsInputLocked() const { return _isInputLocked; }
    void SetInputLocked(bool isLocked) { _isInputLocked = isLocked; }

    // Sizes.

    float GetMaxOrthoSize() const;
    /// What the widest view would show from here.
    Rect GetMaxZoomWorldViewRect() const;
    /// What a fit of the board shows on this shape of view once it is within the zoom limits, before any zoom-in.
    Rect GetFittedWorldViewRect() const;
    /// What the view shows once it has eased to its target; what it shows now until the board has been framed.
    Rect GetRestingWorldViewRect() const;
    void SetOrthoSize(float size, bool immediate);
    /// The board has been framed, and no move, look or settle is under way: the view shows what it eases to.
    bool HasReachedTarget() const;
    /// The size that a focus returns to.
    void SetEntryOrthoSize(float size);
    /// Where the camera eases to, once no look or move has it.
    Vec2 TargetPosition() const { return _target.Position; }
    float TargetOrthoSize() const { return _target.OrthoSize; }
    void StopZoomInEffect() { _isPlayingZoomInEffect = false; }

    // What a mode of play may change. None clears an override.

    void SetRuntimeMaxOrthoSizeOverride(std::optional<float> size);
    void SetRuntimeLimitZoomByBoundsOverride(std::optional<bool> limits) { _limitZoomOverride = limits; }
    void SetRuntimeCenterOffsetXByViewportWidth(float fraction) { _centerOffsetX = fraction; }
    void ApplyModeOverrides(float maxOrthoSize, float centerOffsetX, bool limitZoomByBounds);
    void ClearModeOverrides();
    /// From now on a fit shows this much round the board, is no closer than that size and never zooms in by itself.
    /// Fits at once.
    void SetFraming(float padding, float leastOrthoSize = 0);

    /// Pulls back to the widest view, holds it and returns; as soon as the board has been fitted.
    void PlayEntryZoomOutIntro(float pullBackSeconds, float holdSeconds, float durationSeconds);
    bool IsPlayingEntryZoomOutIntro() const { return _intro.has_value(); }
    void CancelEntryZoomOutIntro();

    // Moves. The latest has the camera, and any before it ends quietly; a cancelled token throws.

    Task<> PlayNudgeAsync(Vec2 direction, float distance, Seconds duration, CancellationToken token = {});
    Task<> PlayFocusOnWorldPositionAsync(Vec2 position, Seconds duration, CancellationToken token = {});
    Task<> PlayCenteringAsync(Seconds duration, CancellationToken token = {});
    /// Zooms to that part of the view about the board's centre, but never so close that `keepWhole` (in the world)
    /// leaves the view.
    Task<> PlayZoomToCenterAsync(float targetZoomScale, Seconds zoomDuration, Seconds moveDuration,
                                 CancellationToken token = {}, Rect keepWhole = {});
    /// Gives the camera back to the player where it stands.
    void CancelCameraEffect();

private:
    struct Pose {
        Vec2 Position{0, 0};
        float OrthoSize = 0;
    };
    /// A new place for the picture on the screen, as it moves a pose: its place by this much for each unit of its
    /// size, and its size by the other.
    struct Reframing {
        Vec2 ShiftPerSize{0, 0};
        float Growth = 1;

        Pose Apply(Pose pose) const { return {pose.Position + ShiftPerSize * pose.OrthoSize, pose.OrthoSize * Growth}; }
        /// This one after `earlier`.
        Reframing After(const Reframing& earlier) const {
            return {earlier.ShiftPerSize + ShiftPerSize * earlier.Growth, earlier.Growth * Growth};
        }
    };
    struct Intro {
        float PullBack, Hold, Return;
        float FromSize = 0, PeakSize = 0, Elapsed = 0;

        Intro Restarted() const { return {PullBack, Hold, Return}; }
    };

    void Bind(Fields& fields) override;
    void OnEnable() override { SyncTargetsFromCurrentCamera(); }
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override { CancelCameraEffect(); }

    Routine FitBoardWhenReady();
    float Aspect() const;
    float FitOrthoSize() const;
    Pose CurrentPose() const;
    void ShowPose(Pose pose);
    Vec2 CenteredPosition(float orthoSize) const;
    void ZoomBy(float amount);
    void ClampTargets();
    Vec2 ClampPosition(Vec2 position, float orthoSize) const;
    void SmoothZoom();
    void TryBeginPendingEntryZoomOutIntro();
    void UpdateEntryZoomOutIntro();
    /// Whether it ran to its end. `poseAt` is given the progress, from 0 to 1.
    Task<bool> PlayEffectAsync(Seconds duration, std::function<Pose(float)> poseAt, CancellationToken token);
    Task<bool> LerpPoseAsync(Pose to, Seconds duration, CancellationToken token);

    Handle<Camera> _targetCamera;
    Handle<GridArrowBoard> _board;
    bool _fitBoardOnStart = true;
    float _fitPadding = 1;
    float _fitOrthoSizeOffset = -0.5f;
    bool _centerOnBoard = true;
    int _maxFramesToWait = 10;
    bool _playZoomInEffectOnInitialFit = true;
    float _zoomInEffectTriggerOrthoSize = 8;
    float _zoomInEffectTargetOrthoSize = 8;
    float _zoomInEffectSmoothTime = 0.4f;
    float _zoomInEffectCompleteTolerance = 0.02f;
    bool _enablePan = true;
    float _panSpeed = 1;
    float _positionSmoothTime = 0.12f;
    bool _enableZoom = true;
    float _mouseZoomSpeed = 1;
    float _pinchZoomSpeed = 0.008f;
    float _zoomSmoothTime = 0.12f;
    float _interactingZoomSmoothTime = 0.01f;
    float _minOrthoSize = 2;
    float _maxOrthoSize = 10;
    bool _limitZoomByBounds = true;
    /// How far inside the board's edges the view must stay; negative lets it look past them.
    Vec2 _boundsPadding{0.5f, 0.5f};
    SoftBounds _softBounds{.MaxDistance = 2, .DragDamping = 0.4f, .ReturnTime = 0.2f};

    Pose _target;
    Vec2 _positionVelocity{0, 0};
    Vec2 _softBoundsVelocity{0, 0};
    float _zoomVelocity = 0;
    std::optional<float> _maxOrthoSizeOverride;
    std::optional<bool> _limitZoomOverride;
    float _centerOffsetX = 0;
    float _leastFitOrthoSize = 0;
    std::optional<float> _entryOrthoSize;
    std::optional<Intro> _pendingIntro;
    std::optional<Intro> _intro;
    bool _hasFittedBoard = false;
    /// Kept where its picture was, past the limits that would centre it.
    bool _isHeldInPlace = false;
    bool _isInteracting = false;
    bool _isPlayingZoomInEffect = false;
    bool _isEffectActive = false;
    bool _isInputLocked = false;
    /// At the size it eases to, with nothing moving it: told once each time, for the debug log.
    bool _isSettled = false;
    int _effectVersion = 0;
    /// The new places given to the picture since the move under way began, which its poses are shown through.
    Reframing _effectReframing;
};

}  // namespace qm
