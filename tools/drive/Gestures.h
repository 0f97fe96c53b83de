#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"
#include "drive/Driver.h"

namespace qm {

class SceneObject;

/// What a player's fingers do, through the game's real input. Points are screen pixels from the bottom left.
namespace Gestures {

/// As a player does, waits until the press rule would take a press there, but no longer than anything stands new or a
/// window asked for is on its way; a place that takes no press at all is pressed all the same.
void AwaitTakenAt(Driver& driver, Vec2 point);
/// These wait so first.
void Tap(Driver& driver, Vec2 point, Seconds hold = 0);
/// With no wait, for a finger in a hurry.
void TapNow(Driver& driver, Vec2 point, Seconds hold = 0);
/// The same at a point aimed at anew once the wait is over, for what moves meanwhile (a cat, the town's camera).
void Tap(Driver& driver, const std::function<Vec2()>& aim, Seconds hold = 0);
void Drag(Driver& driver, Vec2 from, Vec2 to, Seconds duration);
/// Two fingers side by side, whose distance goes from one span to the other.
void Pinch(Driver& driver, Vec2 center, float fromSpan, float toSpan, Seconds duration);
void Back(Driver& driver);

/// A point at which a finger reaches the object; none when it is hidden or covered.
std::optional<Vec2> PointOn(const SceneObject& object);
/// The same for the first object of that name, or path of names, that can be reached.
std::optional<Vec2> PointOn(std::string_view name);
/// Gives a transition a moment to end; throws when the object still cannot be reached.
Vec2 AwaitPointOn(Driver& driver, std::string_view name);
/// Waits, as `AwaitPointOn` does, while a hold would turn a press at the point away; then throws when the topmost
/// object of a canvas at the point belongs to a window that is not shown or takes no input now: one under the top, or
/// closing. A point with no such object, over the board or the town, passes.
void ExpectInputAt(Driver& driver, Vec2 point);
/// The middle of where the first such object on a canvas is drawn, whatever lies over it or takes the finger there.
std::optional<Vec2> WhereDrawn(std::string_view name);

struct TapTarget {
    Handle<SceneObject> Object;
    Vec2 Point;
    bool IsInteractable;
};

/// Everything that takes clicks and that a finger can reach now.
std::vector<TapTarget> TapTargets();

/// Logs, at debug level, an input that a random player chose: its number in the run, the gesture and, for a point,
/// the topmost object there, so that a failing seed can be read back from the log.
void LogChoice(std::string_view gesture, std::optional<Vec2> point = std::nullopt);

}  // namespace Gestures
}  // namespace qm
