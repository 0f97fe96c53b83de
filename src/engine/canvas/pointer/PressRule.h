#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Enum.h"
#include "core/Math.h"
#include "core/ScopeGuard.h"

namespace qm {

class SceneObject;
struct Touch;

/// What becomes of a press, decided once, the first time any entrance asks, and kept for that press at every entrance.
/// `Early` is a press on a world view that has stood less than `StandSeconds`, and is no echo: the view, whose own rule
/// chooses at the lift (the board), asks `TakesAtLift`; any other entrance takes it as refused.
QM_ENUM(PressVerdict, Taken, Refused, Early, SecondFinger);

/// Judges each press at the moment its finger came down, against what the screen showed under it at that moment.
///
/// - A press reaches only what had stood under it for `StandSeconds` by its moment: a control, row or cell of a window,
///   or a world view as a whole (the town, a level's board). What was not yet drawn there, or stood less, takes nothing
///   from it, however late a frame reads it. A thing stands from the first frame that draws it: shown, uncovered by a
///   card that went, switched on, or told of as renewed (laid out anew, or doing something other than it did).
/// - A run is the player's presses, each within `RunGapSeconds` of the last, on the place its first press landed on or
///   on what has since come in that place. What came there while the run went on takes none of the run's presses until
///   the finger has paused `RunGapSeconds` after it came, or until `AimSeconds` after it came. A press elsewhere begins
///   a run of its own.
/// - From the moment of a press that asks for a window until that window is pushed or refused, bounded at `AimSeconds`
///   from that moment, no press is taken.
/// - A second finger down beside the first reaches no control; what pinches may use it.
///
/// The windows, lists, the board and the town tell it of their changes; the controls ask it how to look.
class PressRule {
public:
    static constexpr double StandSeconds = 0.25;
    static constexpr double RunGapSeconds = 0.5;
    static constexpr double AimSeconds = 1.5;

    /// The press's verdict: judged as the first entrance asks, and the same answer for every later ask.
    static PressVerdict Judge(const Touch& press);
    static bool Takes(const Touch& press) { return Judge(press) == PressVerdict::Taken; }
    /// For a view whose own rule chooses at the lift: a press that was `Early` as it came down, asked again as it
    /// lifts, is taken if the view has stood `StandSeconds` by then. Any other press keeps its verdict.
    static bool TakesAtLift(const Touch& release);

    /// For what takes a press that lands on nothing, as a show that any tap skips while its screen stands aside:
    /// whether the press would have been taken on that object, as a world view of its own.
    static bool TakesOn(const Touch& press, const SceneObject& place);

    /// Whether the player's finger, coming down now at that point, would be taken: for a player that waits.
    static bool WouldTakeAt(Vec2 screenPoint);
    /// Why it would not, for messages; empty where it would.
    static std::string WhyRefusedAt(Vec2 screenPoint);
    /// Whether a control is ready: a press now on it would be taken. A control draws its not-ready look while not.
    static bool IsReady(const SceneObject& control);

    /// It stands anew from the first frame that draws it: a window shown or uncovered, a list laid out anew, a control
    /// that now does something other than it did. What the player's own finger moved or changed is not renewed.
    static void Renew(const SceneObject& object);
    /// When the first frame that drew it as it is now was presented, on the unscaled clock: the latest that it or an
    /// ancestor came, by being switched on or renewed. Infinite until that frame has been presented.
    static double StandSince(const SceneObject& object);

    /// What a press off every canvas lands on: the object whose standing the world view under it has (the town's or
    /// the board's window), or none where no world view takes a press now.
    using WorldView = std::function<SceneObject*()>;
    static void SetWorldView(WorldView view);

    /// From `askedAt`, the moment of the press that asks for a window, until the guard ends, and no longer than
    /// `AimSeconds` from that moment, no press is taken.
    static ScopeGuard Asking(double askedAt);

    /// Forgets every press and standing, as when the game restarts.
    static void Reset();
};

}  // namespace qm
