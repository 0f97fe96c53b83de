// Fingers on the town's grid. A CELL is "X Y", "on ID" for the origin of the newest object of that kind, or "on NAME"
// for the cell under the first scene object of that name.

#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/format.h>

#include "core/json/Json.h"
#include "data/savedata/PlayerSaveData.h"
#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/canvas/Graphic.h"
#include "engine/input/Input.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "town/camera/TownCameraController.h"
#include "town/edit/TownEditSystem.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownCat.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/visuals/TownObjectVisualSystem.h"
#include "town/worldui/HudCover.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/peddler/PeddlerResellModeWindow.h"
#include "ui/windows/peddler/PeddlerResellPriceLabel.h"

namespace qm {
namespace {

// The number of frames that a slide is spread over. Both slides feed one position per frame, so
// the game sees a drag in even steps and not a jump: a slide of 120 pixels advances 10 in each
// frame.
constexpr int SlideFrames = 12;

template <class System>
System& Town() {
    // The lookup is made afresh at each call and a missing system ends in a ScriptError, so
    // callers use the reference without a null check.
    const auto system = Scenes::FindComponent<System>();
    if (!system) throw ScriptError("the town is not loaded");
    return *system;
}

// Either form of a cell takes up exactly the first two arguments, so a command's further ones
// start at index 2, as the width of 'look-at' does. Nothing is remembered between calls: reading
// the same arguments again follows an object that has moved since.
Vec3Int ReadCell(const Arguments& arguments) {
    if (arguments.Text(0) != "on") return {arguments.Integer(0), arguments.Integer(1), 0};
    // Digits alone mean an ID, anything else a name: "on 12" looks among the placed records, "on
    // Well2" among the scene's objects. An object whose name is all digits can't be reached by
    // name.
    if (const std::string& name = arguments.Text(1); !std::ranges::all_of(name, ::isdigit)) {
        const auto object = Scenes::FindObject(name);
        if (!object) throw ScriptError("there is no such object");
        return Town<TownTilemapSystem>().WorldToCell(Vec2(object->Position()));
    }
    // Newest means last in the saved list, hence the search from the back: with the same ID at
    // positions 2 and 5, the one at 5 is taken. This holds as long as new placements are added at
    // the end.
    const auto& records = CurrentSave().PlacedTiles();
    const auto newest = std::ranges::find(records.rbegin(), records.rend(), arguments.Integer(1),
                                          &TownTilePlacementSaveRecord::TileObjectId);
    if (newest == records.rend()) throw ScriptError("the town has no such object");
    return {(*newest)->CellX, (*newest)->CellY, 0};
}

// Goes through the town's own camera as it stands at this moment. The result is out of date once
// the camera moves, so callers that let frames pass work it out again.
Vec2 ToScreen(Vec3 world) {
    return Town<TownCameraController>().TargetCamera()->WorldToScreenPoint(world);
}

Vec2 ScreenPointOf(const Arguments& arguments) {
    return ToScreen(Town<TownTilemapSystem>().GetCellCenterWorld(ReadCell(arguments)));
}

void LookAt(Driver& driver, const Arguments& arguments) {
    const Vec3 center = Town<TownTilemapSystem>().GetCellCenterWorld(ReadCell(arguments));
    // The one number serves for both width and height of the framed area: 8 asks for 8 by 8 around
    // the cell's center.
    Town<TownCameraController>().FrameWorldAreaOnce(center, Vec2(arguments.Number(2)), true, 1);
    // One frame runs here, so that the next command doesn't read the camera before the game has
    // had a turn.
    driver.Tick();
}
QM_COMMAND("look-at", "X Y|on ID|on NAME  WIDTH: put the town's camera over that cell, showing so many cells across",
           LookAt);

Finding IsCellInMiddleOfView(Driver&, const Arguments& arguments) {
    const Vec2 seen = ScreenPointOf(arguments), screen = Screen::Size();
    // The middle half is taken on each axis, so it is a quarter of the screen's area: on a screen
    // of 1000 by 2000, x must lie between 250 and 750 and y between 500 and 1500.
    Finding finding(Rect{screen * 0.25f, screen * 0.75f}.Contains(seen));
    finding.Seen = fmt::format("at ({:.0f}, {:.0f}) of the screen", seen.x, seen.y);
    return finding;
}
QM_CONDITION("seen", "X Y|on ID|on NAME: that cell of the town lies in the middle half of the view",
             IsCellInMiddleOfView);

// The one note shared by 'note-town-camera' and 'town-camera-unmoved'. It is empty until the first
// note, and each later note replaces it.
std::optional<Vec3>& NotedTownCamera() {
    static std::optional<Vec3> noted;
    return noted;
}

void NoteTownCamera(Driver& driver, const Arguments&) {
    // A frame runs before the reading, so the position noted is the one the camera has after that
    // frame.
    driver.Tick();
    const Vec3 camera = Town<TownCameraController>().TargetCamera()->Object().Position();
    NotedTownCamera() = camera;
    Json noted = Json::Object({{"town camera", fmt::format("({:.2f}, {:.2f})", camera.x, camera.y)}});
    // The finger is only printed, to help in reading a script's output; the later comparison uses
    // the camera alone.
    if (!Input::Touches().empty()) {
        const Vec2 finger = Input::Touches().front().Position;
        noted.Set("finger", fmt::format("({:.0f}, {:.0f})", finger.x, finger.y));
    }
    Script::Print(noted);
}
QM_COMMAND("note-town-camera", ": remember where the town's camera stands, for 'town-camera-unmoved'", NoteTownCamera);

Finding IsTownCameraUnmoved(Driver&, const Arguments& arguments) {
    // Without a note there is nothing to compare with, so this is an error in the script and not a
    // condition that fails to hold.
    if (!NotedTownCamera()) throw ScriptError("no 'note-town-camera' came before");
    const float tolerance = arguments.Count() > 0 ? arguments.Number(0) : 0.01f;
    const Vec3 now = Town<TownCameraController>().TargetCamera()->Object().Position();
    const Vec3 noted = *NotedTownCamera();
    // Only x and y count, as a straight distance in world units: a camera that went 0.03 across
    // and 0.04 up has moved 0.05, too far for the default of 0.01 but within a tolerance of 0.1.
    return {glm::distance(Vec2(now), Vec2(noted)) <= tolerance,
            fmt::format("the camera stands at ({:.2f}, {:.2f}), noted at ({:.2f}, {:.2f})", now.x, now.y, noted.x,
                        noted.y)};
}
QM_CONDITION("town-camera-unmoved",
             "[UNITS]: the town's camera stands where 'note-town-camera' saw it, to within a hundredth or so many",
             IsTownCameraUnmoved);

void TapCell(Driver& driver, const Arguments& arguments) {
    // Tap gets a function and not a point, so that it can ask again where the cell lies if the
    // camera moves meanwhile. The function refers to this command's arguments, so it must not be
    // kept after the command ends.
    Gestures::Tap(driver, [&] { return ScreenPointOf(arguments); });
}
QM_COMMAND("tap-cell",
           "X Y|on ID|on NAME: a cell of the town, that of its newest such object, or that under the object so named",
           TapCell);

// Where a player aims at a piece: the middle of what it draws, which for a tall one lies above its footprint.
void TapPicture(Driver& driver, const Arguments& arguments) {
    // The controller is looked up by its origin, which is what "on ID" yields.
    const Vec3Int origin = ReadCell(arguments);
    const auto object = Town<TownRuntimeSet>().TryGetTileObjectControllerByOrigin(origin);
    if (!object) throw ScriptError("that object is not in the scene");
    // Starts out empty and not as a zero rectangle, which would pull the union towards the world's
    // origin and hide the case of a piece that draws nothing.
    std::optional<Rect> picture;
    for (const auto& renderer : object->Object().GetComponentsInChildren<Renderer>()) {
        // Parts that are switched off are left out, so they don't shift the middle. Parts spanning
        // (0, 0) to (2, 1) and (0, 1) to (2, 5) join into (0, 0) to (2, 5), and the tap goes to
        // (1, 2.5).
        if (renderer->IsActiveAndEnabled()) picture = picture ? picture->Union(renderer->Bounds()) : renderer->Bounds();
    }
    if (!picture) throw ScriptError("that object draws nothing");
    // The bounds were measured once, in the world; only their place on the screen is worked out
    // anew. The tap thus follows a moving camera, but not a piece that moves.
    Gestures::Tap(driver, [&] { return ToScreen(Vec3(picture->Center(), 0)); });
}
QM_COMMAND("tap-picture", "on ID: the middle of what the newest such object draws", TapPicture);

// The brush or hammer that the dye works or the workshop shows over a piece it can act on.
void TapBadge(Driver& driver, const Arguments& arguments) {
    // Only the object layer is asked, so a piece on another layer counts as wearing no badge even
    // if it stands on the same cell.
    const auto badge = Town<TownObjectVisualSystem>().BadgeBoundsOf({TileObjectLayer::Object, ReadCell(arguments)});
    if (!badge) throw ScriptError("that object wears no badge");
    Gestures::Tap(driver, [&] { return ToScreen(Vec3(badge->Center(), 0)); });
}
QM_COMMAND("tap-badge", "on ID: the middle of the badge over the newest such object, in the dye works or workshop",
           TapBadge);

void FingerDown(Driver& driver, const Arguments& arguments) {
    // The wait may let frames pass, so the point is worked out again for the press instead of
    // being reused.
    Gestures::AwaitTakenAt(driver, ScreenPointOf(arguments));
    InputFeed::Press(ScreenPointOf(arguments));
    // No release follows: the touch stays down across commands, and 'finger to' and 'finger slide'
    // depend on it until 'finger up'.
    driver.Tick();
}
QM_COMMAND("finger down", "X Y|on ID: on a cell of the town, and keep it there", FingerDown);

void FingerTo(Driver& driver, const Arguments& arguments) {
    if (Input::Touches().empty()) throw ScriptError("no finger is down");
    // Read once, before the loop, because each move changes the touch. Mixing from the current
    // position instead would make the steps uneven.
    const Vec2 from = Input::Touches().front().Position;
    for (int frame = 1; frame <= SlideFrames; ++frame) {
        // The target is worked out again in each frame, so the finger still ends on the cell if
        // the drag scrolls the town. At frame 12 the share is exactly 1. The cast matters: 3 / 12
        // in whole numbers would be 0, not 0.25.
        InputFeed::Move(glm::mix(from, ScreenPointOf(arguments), static_cast<float>(frame) / SlideFrames));
        driver.Tick();
    }
}
QM_COMMAND("finger to", "X Y|on ID: slide it to another cell", FingerTo);

void FingerSlide(Driver& driver, const Arguments& arguments) {
    if (Input::Touches().empty()) throw ScriptError("no finger is down");
    const Vec2 from = Input::Touches().front().Position;
    // A fixed point in pixels, unlike the cell of 'finger to': it stays put on the screen even if
    // the town scrolls beneath the finger.
    const Vec2 to(arguments.Number(0), arguments.Number(1));
    for (int frame = 1; frame <= SlideFrames; ++frame) {
        InputFeed::Move(glm::mix(from, to, static_cast<float>(frame) / SlideFrames));
        driver.Tick();
    }
}
QM_COMMAND("finger slide", "X Y: slide it to that point of the screen, in pixels; y counts from the bottom",
           FingerSlide);

void FingerUp(Driver& driver, const Arguments&) {
    InputFeed::Release();
    // The game gets a frame with the finger lifted before the next command can press again.
    driver.Tick();
}
QM_COMMAND("finger up", "lift it", FingerUp);

void Install(Driver& driver, const Arguments& arguments) {
    TownEditSystem& editor = Town<TownEditSystem>();
    // Choice gives the word's position in the list, so "object" is 0 and "theme" is 1.
    const bool isTheme = arguments.Choice(0, {"object", "theme"}) == 1;
    const int index = arguments.Integer(1);
    // The same index goes to a different call for each kind. Either may refuse, and that stops the
    // script here instead of letting later steps run on a piece that was never handed over.
    if (!(isTheme ? editor.TryBeginPackagePlacement(index, true) : editor.TryAutoPlaceAndSelectFromPending(index))) {
        throw ScriptError("edit mode refused it");
    }
    driver.Tick();
}
QM_COMMAND("install", "object|theme INDEX: hand a pending reward to the open edit mode, as the shop does", Install);

Finding IsPlaced(Driver&, const Arguments& arguments) {
    const Vec3Int origin(arguments.Integer(1), arguments.Integer(2), 0);
    // Leaving the word out asks for an unflipped piece, not for either: "7 3 4" doesn't hold for a
    // flipped object 7 at 3 4, while "7 3 4 flipped" does.
    const bool isFlipped = arguments.Count() > 3 && arguments.Choice(3, {"flipped"}) == 0;
    Finding finding(false);
    for (const PlacedTileInfo& info : Town<TownPlacementSystem>().GetPlacedTileInfos()) {
        if (info.TileObjectId != arguments.Integer(0)) continue;
        // The loop goes on after a match, so that what was seen lists each piece of that ID. It
        // stays empty if there is none.
        finding.Holds |= info.Origin == origin && info.IsFlipped == isFlipped;
        finding.Seen += fmt::format("{} {}{}; ", info.Origin.x, info.Origin.y, info.IsFlipped ? " flipped" : "");
    }
    return finding;
}
QM_CONDITION("placed", "ID X Y [flipped]: such an object has its origin on that cell", IsPlaced);

/// Whether the newest piece of that kind is drawn whole on the screen, clear of the title, the bar, the buttons and the
/// hints of the screen over the town, as it stands now.
Finding IsPieceClearOfPanels(Driver&, const Arguments& arguments) {
    // The ID is put into the "on ID" form so that ReadCell picks the newest one. An ID that the
    // town lacks therefore throws, while the later gaps only make the condition fail.
    const Vec3Int origin = ReadCell(Arguments({"on", arguments.Text(0)}));
    const auto info = Town<TownPlacementSystem>().TryGetPlacedTileInfo(origin);
    if (!info) return {false, "nothing stands on its cell"};
    const auto picture = Town<TownObjectVisualSystem>().PictureBoundsOf({info->Layer, info->Origin});
    if (!picture) return {false, "it draws nothing"};
    // The two corners are put in order after projection, so that Min stays below Max on both axes
    // whichever way the projection turns them.
    const Vec2 a = ToScreen(Vec3(picture->Min, 0)), b = ToScreen(Vec3(picture->Max, 0));
    const Rect seen{glm::min(a, b), glm::max(a, b)};
    // Half a pixel of slack on each side absorbs rounding: an edge at -0.3 still counts as whole,
    // one at -0.7 as cut.
    const Rect screen = Rect{Vec2(0), Vec2(Screen::Size())}.Expanded(0.5f);
    const bool isWhole =
        glm::all(glm::greaterThanEqual(seen.Min, screen.Min)) && glm::all(glm::lessThanEqual(seen.Max, screen.Max));
    Finding finding(isWhole && !HudCover::Overlaps(seen));
    // Both causes are reported independently, so a piece that is cut and covered names the two.
    finding.Seen = fmt::format("drawn from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}){}{}", seen.Min.x, seen.Min.y,
                               seen.Max.x, seen.Max.y, isWhole ? "" : ", cut by the screen's edge",
                               HudCover::Overlaps(seen) ? ", under the screen's panels" : "");
    return finding;
}
QM_CONDITION("piece-clear",
             "ID: the newest object of that kind is drawn whole on the screen, clear of the title, bar, buttons and "
             "hints of the screen over the town",
             IsPieceClearOfPanels);

// The resale mode's prices, each clear of the others and of every piece that it prices, so that none hides one.
Finding ArePriceLabelsClear(Driver&, const Arguments&) {
    std::vector<PeddlerResellModeWindow::PriceLabelCandidate> priced;
    // The window's own chooser fills the list, so the pieces judged here are picked by the same
    // rule as the window's.
    PeddlerResellModeWindow::ChoosePriceLabelCandidates(
        CurrentSave().PlacedTiles(), TileObjectLayer::Object, Town<TownPlacementSystem>(),
        Town<TownCameraController>().TargetCamera().Get(), Vec2(Screen::Size()), priced);
    std::vector<std::pair<std::string, Rect>> pieces;
    for (const auto& candidate : priced) {
        const auto object = Town<TownRuntimeSet>().TryGetTileObjectControllerByOrigin(candidate.Origin);
        // A piece without a controller or a picture can't be hidden by a price, so it is skipped
        // and doesn't fail the check.
        if (!object) continue;
        std::optional<Rect> picture;
        for (const auto& renderer : object->Object().GetComponentsInChildren<Renderer>()) {
            if (renderer->IsActiveAndEnabled())
                picture = picture ? picture->Union(renderer->Bounds()) : renderer->Bounds();
        }
        if (!picture) continue;
        const Vec2 a = ToScreen(Vec3(picture->Min, 0)), b = ToScreen(Vec3(picture->Max, 0));
        pieces.emplace_back(candidate.InstanceId, Rect{glm::min(a, b), glm::max(a, b)});
    }
    // Where the arrows are drawn at this moment, wherever they are in their bob.
    std::vector<Rect> arrows;
    for (const auto& arrow : Scenes::FindComponents<TutorialArrowIndicator>()) {
        if (!arrow->IsShown() || !arrow->IsActiveAndEnabled()) continue;
        for (const auto& graphic : arrow->Object().GetComponentsInChildren<Graphic>()) {
            if (graphic->IsActiveAndEnabled() && graphic->Alpha() > 0) arrows.push_back(graphic->Rect().ScreenBounds());
        }
    }
    std::vector<Rect> labels;
    int readable = 0;
    for (const auto& label : Scenes::FindComponents<PeddlerResellPriceLabel>()) {
        if (!label->Object().IsActive()) continue;
        const Rect box = label->ScreenBounds();
        // A label partly on the screen is still judged; one wholly outside it is ignored.
        if (box.IsEmpty() || !box.Overlaps({Vec2(0), Vec2(Screen::Size())})) continue;
        // Each label is held against those accepted before it, so each pair is compared once: the
        // third against the first and second.
        for (const Rect& other : labels) {
            if (other.Overlaps(box))
                return {false, fmt::format("two prices lie over each other at ({:.0f}, {:.0f})", box.Center().x,
                                           box.Center().y)};
        }
        for (const auto& [piece, picture] : pieces) {
            if (picture.Overlaps(box))
                return {false, fmt::format("the price at ({:.0f}, {:.0f}) lies over {}", box.Center().x, box.Center().y,
                                           piece)};
        }
        for (const Rect& arrow : arrows) {
            if (arrow.Overlaps(box))
                return {false, fmt::format("the lesson's arrow lies over the price at ({:.0f}, {:.0f})", box.Center().x,
                                           box.Center().y)};
        }
        labels.push_back(box);
        // A price under the panels is no failure in itself. With five labels of which four are
        // covered, the condition still holds; it fails only when none is left readable.
        if (!HudCover::Overlaps(box)) ++readable;
    }
    // Without this, a screen with no prices would pass, as there would be nothing to overlap.
    if (labels.empty()) return {false, "no price shows"};
    if (readable == 0) return {false, "every price fades under the screen's buttons"};
    return {true, fmt::format("{} prices, each clear of the others and of the pieces", labels.size())};
}
QM_CONDITION("price-labels-clear",
             "the resale mode's prices lie over neither each other, nor any piece it prices, nor the lesson's arrow",
             ArePriceLabelsClear);

Finding IsTakenByCat(Driver&, const Arguments& arguments) {
    const auto& records = CurrentSave().PlacedTiles();
    const auto newest = std::ranges::find(records.rbegin(), records.rend(), arguments.Integer(0),
                                          &TownTilePlacementSaveRecord::TileObjectId);
    // Unlike ReadCell, a missing object makes the condition fail here and doesn't throw.
    if (newest == records.rend()) return {false, "the town has no such object"};
    const TownRuntimeSet& town = Town<TownRuntimeSet>();
    const auto object = town.TryGetTileObjectControllerByOrigin({(*newest)->CellX, (*newest)->CellY, 0});
    if (!object) return {false, "the object is not in the town"};
    for (const auto& cat : town.ActiveCats()) {
        // A cat's target is compared by id, which doesn't tell a cat on its way from one already
        // seated. Empty entries among the active cats are passed over.
        if (cat && cat->CurrentTarget().TargetId == object->TargetId())
            return {true, fmt::format("{} goes to it or sits on it", cat->Object().Name())};
    }
    return {false, "no cat goes to it or sits on it"};
}
QM_CONDITION("taken", "ID: a cat goes to the newest object of that kind, or sits on it", IsTakenByCat);

}  // namespace
}  // namespace qm
