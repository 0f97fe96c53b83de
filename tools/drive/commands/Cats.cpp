// Fingers on the town's cats. A CAT is its place among the player's cats, from 0.

#include <optional>

#include "data/savedata/PlayerSaveData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/worldui/HudCover.h"

namespace qm {
namespace {

/// Where a finger may touch a cat, from its paws: its belly first, then round it, within the reach of a touch.
constexpr Vec2 PawsToTouch[] = {{0, 0.4f}, {0, 0.75f},     {-0.3f, 0.5f}, {0.3f, 0.5f},
                                {0, 0.2f}, {-0.25f, 0.8f}, {0.25f, 0.8f}};
// How many frames pass with the finger down before 'lift-cat' returns to the script.
constexpr int FramesToLift = 12;
/// The bubbles over the town take their places once the view has stood still for a frame.
constexpr int FramesToSettle = 2;

// Turns the CAT word into the living cat: its place leads to the save record, and the record's
// instance id to the cat spawned in the town. A cat that is owned but not spawned gets an error of
// its own, so the script's author can tell the two cases apart.
CatBehaviorController& ReadCat(const Arguments& arguments) {
    const auto town = Scenes::FindComponent<CatLifecycleSystem>();
    const size_t count = FindCurrentSave() ? CurrentSave().Cats().size() : 0;
    // "newest" among no cats makes 0 - 1, and a negative number is cast; both wrap round to a huge
    // unsigned place, which the range check below refuses.
    const auto place = arguments.Text(0) == "newest" ? count - 1 : static_cast<size_t>(arguments.Integer(0));
    if (!town || place >= CurrentSave().Cats().size()) throw ScriptError("the player has no such cat");
    const auto cat = town->TryGetSpawnedCat(CurrentSave().Cats()[place]->CatInstanceId);
    if (!cat) throw ScriptError("that cat is not in the town");
    return *cat;
}

// The town has to be loaded, with its camera in it, before this is called. Commands that name a
// cat by its place have that settled by ReadCat first.
TownCameraController& View() {
    return *Scenes::FindComponent<TownCameraController>();
}

/// A point of the cat on the screen that nothing drawn over the town, as a bubble, covers.
std::optional<Vec2> UncoveredPointOn(const CatBehaviorController& cat) {
    const Camera& camera = *View().TargetCamera();
    const Rect screen{Vec2(0), Vec2(Screen::Size())};
    for (const Vec2 offset : PawsToTouch) {
        // The offset is added in the world and only then projected, so the points keep to the
        // cat's body however far the view is zoomed.
        const Vec2 point = camera.WorldToScreenPoint(Vec2(cat.Object().Position()) + offset);
        // UI hides a point just as the screen's edge does. The first offset that passes both tests
        // wins, so their order in the table is the order of preference.
        if (screen.Contains(point) && !UIRaycast::IsOverUI(point)) return point;
    }
    return std::nullopt;
}

/// Brings the cat to the middle of the screen and, once the view and what floats over the town stand still, gives a
/// point of it that a finger can reach.
Vec2 AimAt(Driver& driver, const CatBehaviorController& cat) {
    View().FrameWorldAreaOnce(cat.Object().Position(), Vec2(6), true, 1);
    // A screen point holds only while the view stands still; one taken during the move would miss
    // the cat by the time the finger comes down.
    driver.WaitFor("the town's camera", [] { return View().HasReachedTarget(); });
    driver.Tick(FramesToSettle);
    std::optional<Vec2> point;
    // The condition stores the very point it tests, so the one returned was found uncovered at the
    // end of the wait and not computed again afterwards.
    driver.WaitFor("a part of the cat that nothing covers",
                   [&] { return (point = UncoveredPointOn(cat)).has_value(); });
    return *point;
}

void TapCat(Driver& driver, const Arguments& arguments) {
    if (arguments.Count() > 1 && arguments.Text(1) == "now") {
        // Aims once and taps there, whether or not the game would take the tap.
        Gestures::TapNow(driver, AimAt(driver, ReadCat(arguments)));
    } else {
        // The aim is passed as a function, so that it can be taken anew while the tap waits; a
        // fixed point would go stale as soon as the cat walked on.
        Gestures::Tap(driver, [&] { return AimAt(driver, ReadCat(arguments)); });
    }
}
QM_COMMAND("tap-cat",
           "CAT [now]: look at that one of the player's cats, counted from 0, and tap it once a tap there would be "
           "taken, or at once",
           TapCat);

void LiftCat(Driver& driver, const Arguments& arguments) {
    Gestures::AwaitTakenAt(driver, AimAt(driver, ReadCat(arguments)));
    // Aimed a second time because the cat may have moved while the wait above lasted.
    InputFeed::Press(AimAt(driver, ReadCat(arguments)));
    // The press is left down on purpose: the script moves or lifts the finger with later commands.
    for (int frame = 0; frame < FramesToLift; ++frame) driver.Tick();
}
QM_COMMAND("lift-cat", "CAT: hold a finger on it; go on with 'finger to' and 'finger up'", LiftCat);

Finding IsCatIn(Driver&, const Arguments& arguments) {
    const CatBehaviorController& cat = ReadCat(arguments);
    // Compares the objects themselves, so a camera that follows another cat does not count.
    const bool isFollowed = View().FocusTarget().Get() == &cat.Object();
    const std::string state = EnumName(cat.CurrentState());
    // The word "followed" asks about the camera; any other word has to equal the state's name
    // exactly, and one that names no state is simply false.
    Finding finding(arguments.Text(1) == "followed" ? isFollowed : arguments.Text(1) == state);
    finding.Seen = fmt::format("{}{}", state, isFollowed ? ", followed" : "");
    return finding;
}
QM_CONDITION("cat", "CAT STATE|followed: it is in that state, as Dragging, or the camera follows it", IsCatIn);

Finding IsToyCatInMiddleOfView(Driver&, const Arguments&) {
    const auto town = Scenes::FindComponent<CatLifecycleSystem>();
    for (const auto& owned : CurrentSave().Cats()) {
        const auto cat = town ? town->TryGetSpawnedCat(owned->CatInstanceId) : nullptr;
        // The first of the player's cats found playing decides; those not in the town are passed
        // over.
        if (!cat || cat->CurrentState() != CatFsmState::CatPlayAction) continue;
        const Vec2 seen = View().TargetCamera()->WorldToScreenPoint(Vec2(cat->Object().Position()));
        const Vec2 screen = Screen::Size();
        // On a screen of 800 by 600 the middle half runs from (200, 150) to (600, 450). The cat's
        // position is what has to lie in it, not its whole figure.
        Finding finding(Rect{screen * 0.25f, screen * 0.75f}.Contains(seen));
        finding.Seen = fmt::format("{} at ({:.0f}, {:.0f}) of the screen, the view {:.1f} high", owned->CatName, seen.x,
                                   seen.y, View().CurrentOrthoSize());
        return finding;
    }
    return {false, "no cat is playing with a toy"};
}
QM_CONDITION("toy-cat-in-view", "the cat that plays with a toy stands in the middle half of the town's view",
             IsToyCatInMiddleOfView);

Finding IsTownCameraAtRest(Driver&, const Arguments&) {
    // Both halves are needed: a camera that follows a cat may have caught up with it and yet move
    // on with its next step.
    Finding finding(!View().IsFocusing() && View().HasReachedTarget());
    finding.Seen = View().IsFocusing() ? "it follows something" : "it is still on its way";
    return finding;
}
QM_CONDITION("town-camera-at-rest", "the town's camera follows nothing and has come to where it was going",
             IsTownCameraAtRest);

/// Whether the cat is drawn whole on the screen, clear of the buttons and counters of the screen over the town and of
/// the main screen's bottom bar.
Finding IsCatWholeInView(Driver&, const Arguments& arguments) {
    // The last target and not the present one, so the question can still be asked after the camera
    // has let go of the cat.
    const auto followed = View().LastFocusTarget();
    const auto followedCat = followed ? followed->GetComponent<CatBehaviorController>() : nullptr;
    if (arguments.Text(0) == "followed" && !followedCat) return {false, "the camera followed no cat"};
    // The null case of "followed" has returned above, so the dereference holds here. A place or
    // "newest" goes through ReadCat, which throws if there is no such cat.
    const CatBehaviorController& cat = arguments.Text(0) == "followed" ? *followedCat : ReadCat(arguments);
    const auto figure = cat.Object().GetComponentInChildren<SkeletonAnimation>();
    if (!figure) return {false, "the cat draws no figure"};
    const Camera& camera = *View().TargetCamera();
    const Rect bounds = figure->Bounds();
    const Vec2 a = camera.WorldToScreenPoint(bounds.Min), b = camera.WorldToScreenPoint(bounds.Max);
    // Projection may turn an axis round, so the corners are sorted again: (100, 500) and (200,
    // 300) give a rectangle from (100, 300) to (200, 500). Unsorted, the tests below would compare
    // the wrong edges.
    const Rect seen{glm::min(a, b), glm::max(a, b)};
    const std::string where = fmt::format("{} at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", cat.Object().Name(), seen.Min.x,
                                          seen.Min.y, seen.Max.x, seen.Max.y);
    const Rect screen{Vec2(0), Vec2(Screen::Size())};
    // Strict on both sides, so a figure that just touches the edge still counts as whole.
    if (glm::any(glm::lessThan(seen.Min, screen.Min)) || glm::any(glm::greaterThan(seen.Max, screen.Max)))
        return {false, where + " is cut by the screen's edge"};
    if (HudCover::Overlaps(seen)) return {false, where + " lies under the screen's buttons or counters"};
    // A bar that is missing or inactive covers nothing, and the cat passes.
    if (const auto bar = Scenes::FindObject("BottomBar"); bar && bar->IsActive()) {
        if (const auto rect = bar->GetComponent<UIRect>(); rect && rect->ScreenBounds().Overlaps(seen))
            return {false, where + " lies under the bottom bar"};
    }
    return {true, where + " is whole and clear"};
}
QM_CONDITION("cat-whole",
             "CAT|newest|followed: the cat (or the one the camera followed last) is drawn whole on the screen, clear "
             "of the buttons, counters and bar",
             IsCatWholeInView);

}  // namespace
}  // namespace qm
