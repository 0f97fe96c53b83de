#pragma once

namespace qm {

class SceneObject;
struct Touch;

/// Turns the frame's touches and wheel into calls of the pointer handlers, once a frame.
class PointerDispatch {
public:
    /// Whether the press rule takes that press (`PressRule`): a press refused reaches nothing, whatever its finger does
    /// later, at every entrance. For what hears fingers by itself, off the canvases (the world, the board); a second
    /// finger beside a first that was taken is taken too, for a pinch.
    static bool TakesPress(const Touch& press);
    /// The same, for what hears fingers by itself on an object of its own (a collider that is a button).
    static bool TakesPressOn(const Touch& press, const SceneObject& hit);
    /// Whether a finger came down in this frame that the rule takes, for what any tap at all answers.
    static bool AnyPressTaken();
};

}  // namespace qm
