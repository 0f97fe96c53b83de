// Fingers and the keyboard. A PLACE is "X Y", in pixels from the bottom left, or an object's NAME or PARENT/NAME.

#include <fmt/format.h>

#include "core/json/Json.h"
#include "core/text/Parse.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "drive/commands/GameCloud.h"
#include "engine/input/Input.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"

namespace qm {
namespace {

// How long each pinch lasts, and a drag whose script names no time of its own.
constexpr float GestureSeconds = 0.3f;

/// Whether the place at `index` is "X Y" rather than a name.
bool IsPoint(const Arguments& arguments, size_t index) {
    // Only the first word is tried, so an object whose name reads as a number has to be given as
    // PARENT/NAME.
    return ParseFloat(arguments.Text(index)).has_value();
}

/// Reads the place at `index` and moves `index` past it.
Vec2 ReadPlace(Driver& driver, const Arguments& arguments, size_t& index) {
    // A name takes one argument and is waited for; a point takes two and is returned as written.
    // In `drag 10 20 Bin`, the first call moves `index` from 0 to 2 and the second from 2 to 3.
    if (!IsPoint(arguments, index)) return Gestures::AwaitPointOn(driver, arguments.Text(index++));
    index += 2;
    return {arguments.Number(index - 2), arguments.Number(index - 1)};
}

// For an optional number at the end of a command: the fallback stands in only where the argument
// is absent.
float NumberOr(const Arguments& arguments, size_t index, float fallback) {
    return index < arguments.Count() ? arguments.Number(index) : fallback;
}

void Tap(Driver& driver, const Arguments& arguments) {
    // After the place is read, `next` is where the seconds would stand: 1 after a name, 2 after a
    // point. `tap 100 200 0.5` thus holds for half a second, and `tap Play` for 0.
    size_t next = 0;
    const bool isPoint = IsPoint(arguments, 0);
    const Vec2 point = ReadPlace(driver, arguments, next);
    // A name was awaited as it was read; a point is checked as it is, at the moment of the tap.
    if (isPoint) Gestures::ExpectInputAt(driver, point);
    Gestures::Tap(driver, point, NumberOr(arguments, next, 0));
}
QM_COMMAND("tap",
           "NAME|X Y [SECONDS held]: fails if the object is hidden or covered, or its window takes no input (as one "
           "under the top, or closing); y counts from the bottom",
           Tap);

// Unlike `Tap`, this neither waits for a named object nor checks that the place takes input, so a
// script can press what is covered or closing.
void Poke(Driver& driver, const Arguments& arguments) {
    const bool isPoint = IsPoint(arguments, 0);
    const auto point = isPoint ? std::optional(Vec2(arguments.Number(0), arguments.Number(1)))
                               : Gestures::WhereDrawn(arguments.Text(0));
    // A name that is nowhere drawn gives no point to press, and fails at once.
    if (!point) throw ScriptError(fmt::format("'{}' is not drawn", arguments.Text(0)));
    Gestures::TapNow(driver, *point, NumberOr(arguments, isPoint ? 2 : 1, 0));
}
QM_COMMAND("poke",
           "NAME|X Y [SECONDS held]: tap there at once, whether or not it takes the finger: for a NAME, the middle of "
           "where it is drawn",
           Poke);

void Drag(Driver& driver, const Arguments& arguments) {
    size_t next = 0;
    const Vec2 from = ReadPlace(driver, arguments, next);
    // After "by", the second place is an offset from the first. `drag Cat by 50 0` starts at the
    // cat and ends 50 pixels to its right; the word itself is stepped over, which leaves `next` at
    // 4 for the seconds.
    const bool isRelative = arguments.Text(next) == "by";
    next += isRelative;
    const Vec2 to = ReadPlace(driver, arguments, next) + (isRelative ? from : Vec2(0));
    Gestures::Drag(driver, from, to, NumberOr(arguments, next, GestureSeconds));
}
QM_COMMAND("drag", "NAME|X Y  NAME|X Y|by DX DY  [SECONDS]", Drag);

void Pinch(Driver& driver, const Arguments& arguments) {
    // The two distances come first, so a place can begin only at argument 2. Without one, the
    // fingers close or part about the middle of the screen.
    size_t next = 2;
    const Vec2 center = arguments.Count() > next ? ReadPlace(driver, arguments, next) : Vec2(Screen::Size()) / 2.f;
    Gestures::Pinch(driver, center, arguments.Number(0), arguments.Number(1), GestureSeconds);
}
QM_COMMAND("pinch", "FROM TO [NAME|X Y]: the distance between two fingers; a growing one zooms in", Pinch);

void Type(Driver& driver, const Arguments& arguments) {
    // Checked before anything is fed, so that text without a field to go to fails here rather than
    // at a later condition.
    if (!Input::TypingArea()) throw ScriptError("no text field has the keyboard; tap one first");
    InputFeed::Type(ResolvePlayerUids(arguments.Rest()));
    driver.Tick();
}
QM_COMMAND("type", "TEXT: into the field that was tapped; @bob stands for bob's uid", Type);

void Erase(Driver& driver, const Arguments& arguments) {
    // The caret goes to the end first, so that each backspace takes the last character wherever
    // the caret stood. `erase 3` turns "Mittens" into "Mitt"; a count of zero or less erases
    // nothing.
    InputFeed::Edit({TextEdit::Action::End});
    for (int left = arguments.Integer(0); left > 0; --left) InputFeed::Edit({TextEdit::Action::Backspace});
    driver.Tick();
}
QM_COMMAND("erase", "COUNT: characters from the end of the field that was tapped", Erase);

void Back(Driver& driver, const Arguments&) {
    Gestures::Back(driver);
}
QM_COMMAND("back", "press the device's back button", Back);

void DumpButtons(Driver&, const Arguments&) {
    Json buttons = Json::Array();
    // A target may be listed with `interactable` false. The points are rounded to whole pixels,
    // and can be given to `tap` as X and Y.
    for (const auto& [object, point, isInteractable] : Gestures::TapTargets()) {
        buttons.Add(Json::Object({{"name", object->Name()},
                                  {"path", object->Path()},
                                  {"x", RoundHalfAway(point.x)},
                                  {"y", RoundHalfAway(point.y)},
                                  {"interactable", isInteractable}}));
    }
    Script::Print(buttons);
}
QM_COMMAND("dump buttons", "print those that a finger can reach", DumpButtons);

Finding IsTappable(Driver&, const Arguments& arguments) {
    // Only whether there is a point counts here; where it lies is dropped.
    return Gestures::PointOn(arguments.Text(0)).has_value();
}
QM_CONDITION("tappable", "NAME or PARENT/NAME: a finger can reach it, in a window that takes input", IsTappable);

}  // namespace
}  // namespace qm
