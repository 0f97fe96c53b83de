/*
 * Implements the town camera interface with calls that do nothing, so that code which frames
 * things can run without a camera or any waiting.
 */
#pragma once

#include "core/Handle.h"
#include "core/async/Task.h"
#include "town/camera/ITownCamera.h"

namespace qm {

/// A town camera that goes nowhere: each framing ends at once. A test overrides what it wants to hear of.
class StillTownCamera : public Tracked, public ITownCamera {
public:
    Handle<Camera> TargetCamera() const override { return nullptr; }
    bool IsFocusing() const override { return false; }
    // Stays 5 whatever size is set, as the setters keep nothing.
    float CurrentOrthoSize() const override { return 5; }
    void SetOrthoSize(float, bool) override {}
    void SetPanAllowedWhileFocusing(bool) override {}
    void SetExtraBottomPanEnabled(bool) override {}
    void FocusOff() override {}
    // Goes through the virtual FocusOff, so a test that overrides that one hears of both.
    void FocusOffOnceSettled() override { FocusOff(); }
    void FocusOnKeepingViewportY(ObjectRef) override {}
    void FocusOn(ObjectRef, float) override {}
    void FocusOnWorldPositionForSeconds(Vec2, Seconds, float) override {}
    void FocusOnTileObject(const Handle<TileObjectBehaviorController>&, float) override {}
    void SetExternalInputLocked(bool) override {}
    void SetOrthoSizeToMinimum(bool) override {}
    void ResetViewToWorldOrigin(bool) override {}
    Task<> FrameWorldAreaAsync(Vec2, Vec2, float, Seconds, CancellationToken) override {
        const TaskSource<void> done;
        // The result is set before the task is handed out, so it is already done.
        done.SetResult();
        return done.GetTask();
    }
};

}  // namespace qm
