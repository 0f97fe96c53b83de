#pragma once

#include <functional>

namespace qm {

class SceneObject;

/// Turns the frame's touches and wheel into calls of the pointer handlers, once a frame.
class PointerDispatch {
public:
    /// Asked once of each finger as it comes down on a canvas, with the object that it lands on: refused, the whole
    /// gesture reaches nothing, whatever the finger does later. Unset, every press goes on.
    using PressGate = std::function<bool(const SceneObject& hit)>;
    static void SetPressGate(PressGate gate);
    /// The gate's answer for a press on that object, for what hears fingers by itself outside a canvas (a collider
    /// that is a button), which asks it once as a finger comes down on it.
    static bool TakesPressOn(const SceneObject& hit);
};

}  // namespace qm
