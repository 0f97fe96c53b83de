#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/Motion.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/scene/Component.h"
#include "town/camera/ITownCamera.h"

namespace qm {

class TownTilemapSystem;
struct Touch;

/// Pans, zooms and aims the camera of its object. Everything sets a target, which the camera eases into in unscaled
/// time; the town's ground limits it elastically.
class TownCameraController final : public Component, public ITownCamera {
public:
    static constexpr float FirstLaunchTutorialOrthoSize = 3;
    static constexpr float FirstLaunchTutorialFocusViewportY = 0.5f;

    Handle<Camera> TargetCamera() const override { return _targetCamera; }

    // Size.
    float CurrentOrthoSize() const override;
    /// Grows with the town.
    float GetMaxOrthoSize() const;
    void SetOrthoSize(float orthoSize, bool immediate) override;
    void SetOrthoSizeToMinimum(bool immediate) override { SetOrthoSize(_minOrthoSize, immediate); }

    // Focus.
    bool IsFocusing() const override { return _focusTarget || _staticFocusWorldPosition; }
    Handle<SceneObject> FocusTarget() const { return _focusTarget; }
    /// What it followed last, still or gone: where a view that followed something came to rest.
    Handle<SceneObject> LastFocusTarget() const { return _lastFocusTarget; }
    void FocusOn(ObjectRef target, float viewportY) override;
    void FocusOffOnceSettled() override;
    /// Whether the focus waits for what it follows to come to rest before it lets go.
    bool IsReleasingOnceSettled() const { return _settlingRelease.has_value(); }
    void FocusOnKeepingViewportY(ObjectRef target) override { FocusOn(target, _focusViewportY); }
    /// The town's limits then do not apply until the player pans.
    void FocusOnWorldPosition(Vec2 worldPosition, float viewportY);
    void FocusOnWorldPositionForSeconds(Vec2 worldPosition, Seconds hold, float viewportY) override;
    void FocusOnTileObject(const Handle<TileObjectBehaviorController>& tileObject, float viewportY) override;
    void FocusOff() override;
    void SetFocusViewportY(float viewportY) { _focusViewportY = viewportY; }
    void FocusOffAndSetViewportY(float viewportY);
    /// Puts a followed object aside, as while the player carries it.
    void SuspendFocusFollow();
    void ResumeFocusFollow();
    void ClearSuspendedFocus() { _suspendedFocus.reset(); }

    // Framing.
    void FrameWorldAreaOnce(Vec2 center, Vec2 worldSize, bool immediate, float paddingMultiplier);
    Task<> FrameWorldAreaAsync(Vec2 center, Vec2 worldSize, float paddingMultiplier, Seconds timeout,
                               CancellationToken token = {}) override;
    /// As framing, but it would rather zoom in than leave the area off centre.
    void CenterOnWorldArea(Vec2 center, Vec2 worldSize, bool immediate, float paddingMultiplier);
    void ResetViewToWorldOrigin(bool immediate) override;
    void ApplyExternalPan(Vec2 worldDelta);

    // The player's hands.
    bool IsInteracting() const { return _press || _lastPinchDistance; }
    /// Whether the view has come to where it was going.
    bool HasReachedTarget() const;
    /// Whether the player's own pan or zoom has moved the view since the game last placed it.
    bool IsViewOfPlayersMaking() const { return _isViewOfPlayersMaking; }
    bool IsCameraInputLocked() const;
    void SetExternalInputLocked(bool isLocked) override;
    /// Zooming stays.
    void SetPanInputLocked(bool isLocked);
    void SetPanAllowedWhileFocusing(bool isAllowed) override { _isPanAllowedWhileFocusing = isAllowed; }
    void SetExtraBottomPanEnabled(bool isEnabled) override { _isExtraBottomPanEnabled = isEnabled; }

private:
    struct PanPress {
        /// Where it began, until it has passed the threshold; from then on, where it last was.
        Vec2 ScreenPosition;
        bool HasPassedThreshold = false;
    };
    struct SuspendedFocus {
        Handle<SceneObject> Target;
        float ViewportY;
    };

    // TownCameraController.cpp
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    /// What follows things on the screen sees this frame's view.
    int ExecutionOrder() const override { return -10; }
    Rect PaddedBounds() const;
    /// What the view must stay within.
    Rect PanArea() const;
    Vec2 ClampPosition(Vec2 position) const;
    void ClampTargetPosition();
    float ClampSize(float orthoSize) const;
    float SizeForArea(Vec2 worldSize, float paddingMultiplier) const;
    void BeginFraming(Vec2 center, float orthoSize);
    void JumpToTarget();

    // TownCameraController.Focus.cpp
    void UpdateFocus();
    void UpdateSettlingRelease();
    void ApplyFocusPosition();
    void UpdateFirstLaunchTutorialLock();

    // TownCameraController.Input.cpp
    void ReadZoomInput();
    void ReadPanInput();
    void ContinuePress(Vec2 screenPosition);
    /// Asks of every finger's press, as it comes down, what becomes of it.
    void JudgePresses();
    /// Whether the finger moves the camera nothing: its press had another verdict, or it is on the screen's buttons.
    bool ShouldIgnorePointer(const Touch& touch, PressVerdict needed);
    bool HasTwoUsableTouches();
    void EndGestures();

    Handle<Camera> _targetCamera;
    Handle<TownTilemapSystem> _tilemapSystem;
    Vec2 _viewOrigin{0};

    bool _enablePan = true;
    bool _panWithTwoFingers = false;
    float _panSpeed = 1;
    float _dragThreshold = 8;
    float _positionSmoothTime = 0.12f;
    bool _ignoreWhenPointerOverUi = true;

    bool _enableZoom = true;
    float _mouseZoomSpeed = 1;
    float _pinchZoomSpeed = 0.008f;
    float _zoomSmoothTime = 0.12f;
    float _interactingZoomSmoothTime = 0.01f;
    float _minOrthoSize = 3;
    float _maxOrthoSize = 12;
    bool _limitZoomByBounds = true;

    /// Negative, it shows that much of the country round the town.
    Vec2 _boundsPadding{0.5f};
    float _rightBoundsInset = 0;
    float _topBoundsInset = 0;
    float _extraBottomPanRange = 3;
    SoftBounds _softBounds{.MaxDistance = 2, .DragDamping = 0.4f, .ReturnTime = 0.2f};

    Vec2 _targetPosition{0};
    Vec2 _positionVelocity{0};
    Vec2 _softBoundsVelocity{0};
    float _targetOrthoSize = 0;
    float _zoomVelocity = 0;

    std::optional<PanPress> _press;
    std::optional<float> _lastPinchDistance;
    std::vector<UIHit> _uiHits;
    /// What became of the press of each finger down, judged as it came down. A pan needs a first finger that was
    /// taken, and a pinch that and a second finger beside it: a finger refused, or down before the camera looked,
    /// moves nothing however it goes on.
    std::map<int, PressVerdict> _pressVerdicts;

    Handle<SceneObject> _focusTarget;
    Handle<SceneObject> _lastFocusTarget;
    std::optional<Vec2> _staticFocusWorldPosition;
    float _focusViewportY = 0;
    std::optional<SuspendedFocus> _suspendedFocus;
    std::optional<double> _autoFocusReleaseTime;
    struct SettlingRelease {
        Vec2 LastSeen;
        double StillSince;
        double Deadline;
    };
    std::optional<SettlingRelease> _settlingRelease;
    Handle<SceneObject> _firstLaunchTutorialFocusTarget;

    bool _isViewOfPlayersMaking = false;
    bool _isPanAllowedWhileFocusing = false;
    bool _isBoundsIgnoredUntilUserInput = false;
    bool _isExtraBottomPanEnabled = false;
    bool _isExternalInputLocked = false;
    bool _isPanInputForceLocked = false;
    bool _isFirstLaunchTutorialInputLocked = false;
};

}  // namespace qm
