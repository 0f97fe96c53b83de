#pragma once

#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class SceneObject;

/// One finger's gesture on a canvas, from its press to its release. Positions are screen pixels.
struct PointerEvent {
    int FingerId = 0;
    Vec2 Position{};
    Vec2 PressPosition{};
    /// Since the frame before.
    Vec2 Delta{};
    /// The object of the topmost graphic under the finger now, if any.
    Handle<SceneObject> Hovered{};
    bool IsDragging = false;
    /// The touch was taken away, not lifted.
    bool IsCanceled = false;
    /// A handler may clear this. The pressed object is then released at once, and gets no click.
    bool IsEligibleForClick = true;
};

/// The mark of any component that takes pointer input. Each event goes to the enabled handlers of one object: the
/// nearest that has any, going up from the graphic that was hit.
class IPointerHandler {
protected:
    virtual ~IPointerHandler() = default;
};

class IPressHandler : public virtual IPointerHandler {
public:
    virtual void OnPointerDown(PointerEvent&) {}
    /// The press is over, wherever the finger is: lifted, cancelled, or turned into another object's drag.
    virtual void OnPointerUp(PointerEvent&) {}
    /// The finger that pressed it slid off it, or back on.
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnPointerEnter(PointerEvent&) {}
};

class IClickHandler : public virtual IPointerHandler {
public:
    /// Follows `OnPointerUp` when the finger is lifted over the object that it pressed.
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

class IDragHandler : public virtual IPointerHandler {
public:
    /// A finger came down on it or beneath it, and may go on to drag. Every handler above the hit hears this.
    virtual void OnPotentialDrag(PointerEvent&) {}
    /// By declining, it leaves the drag to a handler further up, if there is one that wants it.
    virtual bool WantsDrag(const PointerEvent&) const { return true; }
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
};

class IWheelHandler : public virtual IPointerHandler {
public:
    virtual void OnWheel(float notches) = 0;
};

}  // namespace qm
