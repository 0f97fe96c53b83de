#pragma once

#include "core/Math.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class Camera;
class TileObjectBehaviorController;

/// How windows and town systems move the camera. A `viewportY` of 0.5 centres the focus; less shows it higher up.
class ITownCamera {
public:
    virtual Handle<Camera> TargetCamera() const = 0;
    virtual bool IsFocusing() const = 0;
    virtual float CurrentOrthoSize() const = 0;
    virtual void SetOrthoSize(float orthoSize, bool immediate) = 0;
    /// Whether a drag may break the focus.
    virtual void SetPanAllowedWhileFocusing(bool isAllowed) = 0;
    /// Lets the view go lower, for modes whose panel covers the bottom of the screen.
    virtual void SetExtraBottomPanEnabled(bool isEnabled) = 0;
    virtual void FocusOff() = 0;
    /// Lets the focus go once what it follows has come to rest, so that a cat that walks on is not left at the edge
    /// of the view; at once where it follows nothing that moves. A drag of the player's lets go of it sooner.
    virtual void FocusOffOnceSettled() = 0;
    virtual void FocusOnKeepingViewportY(ObjectRef target) = 0;
    virtual void FocusOn(ObjectRef target, float viewportY) = 0;
    /// With no time given, the focus stays.
    virtual void FocusOnWorldPositionForSeconds(Vec2 worldPosition, Seconds hold, float viewportY) = 0;
    virtual void FocusOnTileObject(const Handle<TileObjectBehaviorController>& tileObject, float viewportY) = 0;
    virtual void SetExternalInputLocked(bool isLocked) = 0;
    virtual void SetOrthoSizeToMinimum(bool immediate) = 0;
    /// The widest view of the town's heart.
    virtual void ResetViewToWorldOrigin(bool immediate) = 0;
    /// Ends, without an error, when the camera is there, the time is up or the token is cancelled.
    virtual Task<> FrameWorldAreaAsync(Vec2 center, Vec2 worldSize, float paddingMultiplier, Seconds timeout,
                                       CancellationToken token = {}) = 0;

protected:
    ~ITownCamera() = default;
};

}  // namespace qm
