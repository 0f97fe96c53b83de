#pragma once

#include <functional>

namespace qm {

class SceneObject;
struct Touch;

/// Turns the frame's touches and wheel into calls of the pointer handlers, once a frame.
class PointerDispatch {
public:
    /// Asked once of each finger as it comes down, with the object of a canvas that it lands on (none for what hears
    /// fingers by itself: the world, the board), and of the wheel with no finger: refused, the whole gesture reaches
    /// nothing, whatever the finger does later. The press is judged at the moment it came down, however late the frame
    /// that reads it. Unset, every press goes on.
    using PressGate = std::function<bool(const Touch* press, const SceneObject* hit)>;
    static void SetPressGate(PressGate gate);
    /// The gate's answer for a press on that object, for what hears fingers by itself outside a canvas (a collider
    /// that is a button), which asks it once as a finger comes down on it.
    static bool TakesPressOn(const Touch& press, const SceneObject& hit);
    /// The same for a press that lands on no object of a canvas.
    static bool TakesPress(const Touch& press);
    /// Whether a finger came down in this frame that the gate lets through, for what any tap at all answers.
    static bool AnyPressTaken();
};

}  // namespace qm
