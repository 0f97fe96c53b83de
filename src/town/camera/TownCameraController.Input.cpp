/*
 * Turns touches and the mouse wheel into changes of the camera's target size and position. Each
 * finger is judged once, when it goes down, and both readers consult that verdict, so
 * `JudgePresses` has to run before them in a frame. Zoom reads two fingers or the wheel; panning
 * reads one finger or two, by setting. `_press` and `_lastPinchDistance` carry a gesture from
 * frame to frame, and clearing them makes the next movement start afresh.
 */
#include <algorithm>

#include "engine/canvas/pointer/PressRule.h"
#include "engine/input/Input.h"
#include "engine/render/view/Camera.h"
#include "town/camera/ICameraPanPassthrough.h"
#include "town/camera/TownCameraController.h"
#include "town/input/TownPointerInputSystem.h"

namespace qm {

bool TownCameraController::IsCameraInputLocked() const {
    return _isExternalInputLocked || _isFirstLaunchTutorialInputLocked || IsTownBlockedByCorePlay();
}

void TownCameraController::SetExternalInputLocked(bool isLocked) {
    _isExternalInputLocked = isLocked;
    // A one-finger pan starts at a new touch, so a finger held through the lock does not take up
    // its drag again afterwards.
    if (isLocked) EndGestures();
}

void TownCameraController::SetPanInputLocked(bool isLocked) {
    _isPanInputForceLocked = isLocked;
    // Pinch and wheel zoom go on under this lock.
    if (isLocked) _press.reset();
}

void TownCameraController::EndGestures() {
    _press.reset();
    _lastPinchDistance.reset();
}

void TownCameraController::JudgePresses() {
    const auto touches = Input::Touches();
    // Verdicts of lifted fingers are dropped, so a later touch with the same id does not inherit
    // one.
    std::erase_if(_pressVerdicts, [&](const auto& finger) {
        return std::ranges::find(touches, finger.first, &Touch::FingerId) == touches.end();
    });
    for (const Touch& touch : touches) {
        if (touch.Phase == TouchPhase::Began) _pressVerdicts[touch.FingerId] = PressRule::Judge(touch);
    }
}

bool TownCameraController::ShouldIgnorePointer(const Touch& touch, PressVerdict needed) {
    const auto verdict = _pressVerdicts.find(touch.FingerId);
    // A finger whose start was not seen has no verdict and is ignored.
    if (verdict == _pressVerdicts.end() || verdict->second != needed) return true;
    if (!_ignoreWhenPointerOverUi) return false;
    UIRaycast::All(touch.Position, _uiHits);
    // One hit outside a pass-through object is enough to block the touch, even if others under the
    // pointer let it through.
    return std::ranges::any_of(
        _uiHits, [](const UIHit& hit) { return !hit.Object->GetComponentInParent<ICameraPanPassthrough>(); });
}

bool TownCameraController::HasTwoUsableTouches() {
    const auto touches = Input::Touches();
    return touches.size() >= 2 && !ShouldIgnorePointer(touches[0], PressVerdict::Taken) &&
           !ShouldIgnorePointer(touches[1], PressVerdict::SecondFinger);
}

void TownCameraController::ReadZoomInput() {
    const bool mayZoom = _enableZoom && !IsCameraInputLocked();
    const auto touches = Input::Touches();
    if (mayZoom && touches.size() < 2 && Input::Wheel() != 0) {
        _targetOrthoSize -= Input::Wheel() * _mouseZoomSpeed;
        _isViewOfPlayersMaking = true;
    }
    if (!mayZoom || !HasTwoUsableTouches()) {
        // Forgetting the distance keeps the next pinch from jumping by the difference to the old
        // one.
        _lastPinchDistance.reset();
        return;
    }
    const float distance = glm::distance(touches[0].Position, touches[1].Position);
    // The first frame of a pinch compares the distance with itself and changes nothing. Later, at
    // a speed of 0.01, fingers that go from 200 to 260 apart take 0.6 off the size, which zooms
    // in.
    _targetOrthoSize -= (distance - _lastPinchDistance.value_or(distance)) * _pinchZoomSpeed;
    _lastPinchDistance = distance;
    _isViewOfPlayersMaking = true;
}

void TownCameraController::ReadPanInput() {
    const auto touches = Input::Touches();
    const bool mayPan = _enablePan && !_isPanInputForceLocked && !IsCameraInputLocked();
    const auto hasOneUsableTouch = [&] {
        return touches.size() == 1 && touches[0].IsDown() && !ShouldIgnorePointer(touches[0], PressVerdict::Taken);
    };
    if (!mayPan || !(_panWithTwoFingers ? HasTwoUsableTouches() : hasOneUsableTouch())) {
        _press.reset();
        return;
    }
    const Vec2 pointer = _panWithTwoFingers ? (touches[0].Position + touches[1].Position) * 0.5f : touches[0].Position;
    // Two fingers seldom land in the same frame, so that pan starts as soon as both are usable.
    // One finger must have just gone down.
    if (_panWithTwoFingers ? !_press : touches[0].Phase == TouchPhase::Began) {
        _press = PanPress{pointer};
    } else if (_press) {
        ContinuePress(pointer);
    }
}

void TownCameraController::ContinuePress(Vec2 screenPosition) {
    // Until the threshold is passed, the press keeps its starting point, so small steps add up.
    // With a threshold of 10, a press at 100 ignores 108; at 112 it restarts there without
    // panning, and 115 then pans by 3 pixels' worth. This avoids a jump at the start.
    if (_press->HasPassedThreshold) {
        const Vec2 from = _targetCamera->ScreenToWorldPoint(_press->ScreenPosition);
        _targetPosition += (from - _targetCamera->ScreenToWorldPoint(screenPosition)) * _panSpeed;
        _isBoundsIgnoredUntilUserInput = false;
        _isViewOfPlayersMaking = true;
    } else if (glm::distance(_press->ScreenPosition, screenPosition) < _dragThreshold) {
        return;
    }
    _press = PanPress{screenPosition, true};
}

}  // namespace qm
