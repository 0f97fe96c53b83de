// Whether anything written over the town shows through the buttons, counters and hints of the screen over it.

#include <fmt/format.h>

#include "drive/Gestures.h"
#include "drive/Script.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/WorldLabel.h"
#include "town/bubbles/UnlockRegionBubble.h"
#include "town/bubbles/WorldBubble.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"

namespace qm {
namespace {

/// Above this a bubble reads as lying on top of a button.
constexpr float ReadableAlpha = 0.5f;
/// Above this a word can be made out: a name, signpost or price cut in part by a button or the screen's edge is
/// misread.
constexpr float VisibleAlpha = 0.01f;
/// The gap that the game keeps between the town's words and the buttons, as a share of the screen's width.
constexpr float LabelClearanceOfWidth = 0.02f;

struct Writing {
    std::string Text;
    Rect Screen;
    float Alpha;
    /// A name, a signpost or a price, rather than the words or the picture of a bubble.
    bool IsLabel = true;
    bool IsBubblePicture = false;
};

Rect Ordered(Vec2 a, Vec2 b) {
    return {glm::min(a, b), glm::max(a, b)};
}

std::vector<Writing> TownWriting() {
    std::vector<Writing> found;
    for (const auto& sign : Scenes::FindComponents<WorldLabel>()) {
        const Handle<Camera> camera = Camera::Main();
        if (!camera || sign->Text().empty()) continue;
        const Rect bounds = sign->Bounds();
        found.push_back({sign->Text(),
                         Ordered(camera->WorldToScreenPoint(bounds.Min), camera->WorldToScreenPoint(bounds.Max)),
                         sign->Color().A});
    }
    const auto worldUi = Scenes::FindComponent<TownWorldUiSystem>();
    const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
    if (!root) return found;
    const auto seen = [](const Component& piece, float alpha) {
        for (const auto& group : piece.Object().GetComponentsInParent<CanvasGroup>()) alpha *= group->Alpha();
        return alpha;
    };
    for (const auto& label : root->GetComponentsInChildren<Label>()) {
        if (label->Text().empty()) continue;
        const Rect words = label->Block().DrawnBounds();
        found.push_back({label->Text(),
                         Ordered(label->Rect().LocalToScreen(words.Min), label->Rect().LocalToScreen(words.Max)),
                         seen(*label, label->Alpha()), !label->Object().GetComponentInParent<WorldBubbleBase>()});
    }
    // A bubble is written over the town as a whole: its picture counts, not only its words.
    for (const auto& bubble : root->GetComponentsInChildren<WorldBubbleBase>()) {
        for (const auto& image : bubble->Object().GetComponentsInChildren<Image>()) {
            if (!image->Sprite() || image->Alpha() <= 0) continue;
            // A guiding arrow that hangs over the bubble is not the bubble.
            if (image->Object().GetComponentInParent<TutorialArrowIndicator>(Inactive::Include)) continue;
            found.push_back({"the picture of " + bubble->Object().Name(), image->Rect().ScreenBounds(),
                             seen(*image, image->Alpha()), false, true});
        }
    }
    return found;
}

/// The screens shown over the town with buttons or hints of their own, the first one shown being the one judged; the
/// main screen stands under them all.
constexpr std::string_view ScreensOverTheTown[] = {"CatFocusWindow",       "PeddlerResellModeWindow", "PaintModeWindow",
                                                   "ManagementModeWindow", "TownVisitWindow",         "MainWindow"};

Finding IsTownWritingClearOfHud(Driver&, const Arguments&) {
    Handle<SceneObject> screen;
    for (const std::string_view name : ScreensOverTheTown) {
        if (const auto found = Scenes::FindObject(name); found && found->IsActive()) {
            screen = found;
            break;
        }
    }
    if (!screen) return {false, "no screen over the town is shown"};
    const auto buttons = screen->GetComponentsInChildren<Button>();
    // A mode's hints are read as its buttons are; the main screen's words all lie on its counters and buttons.
    std::vector<Handle<Label>> hints;
    if (screen->Name() != "MainWindow" && screen->Name() != "CatFocusWindow") {
        for (const auto& label : screen->GetComponentsInChildren<Label>()) {
            if (!label->Text().empty()) hints.push_back(label);
        }
    }
    for (const Writing& writing : TownWriting()) {
        if (writing.Alpha <= (writing.IsLabel ? VisibleAlpha : ReadableAlpha)) continue;
        // A name, a signpost or a price against a button reads as its caption.
        const Rect nearby =
            writing.IsLabel ? writing.Screen.Expanded(Screen::Size().x * LabelClearanceOfWidth) : writing.Screen;
        for (const auto& button : buttons) {
            if (button->Rect().ScreenBounds().Overlaps(nearby))
                return {false, fmt::format("\"{}\" shows over or against {}", writing.Text, button->Object().Name())};
        }
        for (const auto& hint : hints) {
            const Rect words = hint->Block().Bounds();
            if (Ordered(hint->Rect().LocalToScreen(words.Min), hint->Rect().LocalToScreen(words.Max))
                    .Overlaps(writing.Screen))
                return {false, fmt::format("\"{}\" shows over the hint \"{}\"", writing.Text, hint->Text())};
        }
    }
    return {true, fmt::format("nothing written over the town shows over a button or hint of {}", screen->Name())};
}
QM_CONDITION("town-writing-clear",
             "nothing written over the town shows through the buttons of the screen shown over it, nor its hints; no "
             "name, signpost or price stands against a button",
             IsTownWritingClearOfHud);

Finding IsTownWritingWhole(Driver&, const Arguments&) {
    const Rect screen{Vec2(0), Vec2(Screen::Size())};
    for (const Writing& writing : TownWriting()) {
        if (!writing.IsLabel || writing.Alpha <= VisibleAlpha || !writing.Screen.Overlaps(screen)) continue;
        if (glm::any(glm::lessThan(writing.Screen.Min, screen.Min)) ||
            glm::any(glm::greaterThan(writing.Screen.Max, screen.Max)))
            return {false, fmt::format("\"{}\" at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) is cut by the screen's edge",
                                       writing.Text, writing.Screen.Min.x, writing.Screen.Min.y, writing.Screen.Max.x,
                                       writing.Screen.Max.y)};
    }
    // One moved in from the edge still names what it stands for: its words lie over the point that it was put at.
    for (const auto& piece : Scenes::FindComponents<FadesUnderHud>()) {
        if (!piece->IsWriting()) continue;
        const Rect words = piece->ScreenBounds();
        const Vec2 anchor = piece->ScreenAnchor();
        if (words.Width() <= 0 || !words.Overlaps(screen) || words.Contains(anchor)) continue;
        return {false, fmt::format("the words at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) have left the point ({:.0f}, "
                                   "{:.0f}) that they name",
                                   words.Min.x, words.Min.y, words.Max.x, words.Max.y, anchor.x, anchor.y)};
    }
    return {true, "no name, signpost or price over the town is cut by the screen's edge"};
}
QM_CONDITION(
    "town-writing-whole",
    "no name, signpost or price over the town is cut by the screen's edge, and each that moved in from it still "
    "lies over what it names",
    IsTownWritingWhole);

Finding IsTownWritingClearOfBubbles(Driver&, const Arguments&) {
    const std::vector<Writing> writing = TownWriting();
    for (const Writing& label : writing) {
        if (!label.IsLabel || label.Alpha <= ReadableAlpha) continue;
        for (const Writing& bubble : writing) {
            if (bubble.IsBubblePicture && bubble.Alpha > ReadableAlpha && bubble.Screen.Overlaps(label.Screen))
                return {false, fmt::format("\"{}\" shows under {}", label.Text, bubble.Text)};
        }
    }
    return {true, "no name, signpost or price over the town shows under a bubble"};
}
QM_CONDITION("town-writing-clear-of-bubbles", "no name, signpost or price over the town shows under a bubble unfaded",
             IsTownWritingClearOfBubbles);

/// Whether the bubble of the region on offer is whole, clear of the main screen's buttons and in a finger's reach; or,
/// where `mayBeAway`, out of view.
Finding JudgeRegionBubble(bool mayBeAway) {
    const auto main = Scenes::FindObject("MainWindow");
    if (!main || !main->IsActive()) return {false, "the main screen is not shown"};
    const auto bubble = Scenes::FindComponent<UnlockRegionBubble>();
    const auto body = bubble ? bubble->Object().Find("Button") : nullptr;
    const auto rect = body ? body->GetComponent<UIRect>() : nullptr;
    if (!rect) return {false, "no region's bubble is shown"};
    const Rect box = rect->ScreenBounds();
    const std::string where = fmt::format("{} at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", bubble->Object().Name(),
                                          box.Min.x, box.Min.y, box.Max.x, box.Max.y);
    if (mayBeAway && !box.Overlaps({Vec2(0), Vec2(Screen::Size())})) return {true, where + " is out of view"};
    if (glm::any(glm::lessThan(box.Min, Vec2(0))) || glm::any(glm::greaterThan(box.Max, Vec2(Screen::Size()))))
        return {false, where + " is cut by the screen's edge"};
    for (const auto& button : main->GetComponentsInChildren<Button>()) {
        if (button->Rect().ScreenBounds().Overlaps(box))
            return {false, fmt::format("{} lies under {}", where, button->Object().Name())};
    }
    // Nor under anything else that the screen draws over the town, as the cat that the next level offers.
    const Rect screen{Vec2(0), Vec2(Screen::Size())};
    for (const auto& graphic : main->GetComponentsInChildren<Graphic>()) {
        const Rect drawn = graphic->Rect().ScreenBounds();
        if (graphic->Alpha() <= ReadableAlpha ||
            (drawn.Width() >= screen.Width() && drawn.Height() >= screen.Height()) || !drawn.Overlaps(box))
            continue;
        return {false, fmt::format("{} lies under {}", where, graphic->Object().Path())};
    }
    if (!Gestures::PointOn(*body)) return {false, where + " cannot be tapped"};
    return {true, where + " is whole, clear of the buttons and can be tapped"};
}
QM_CONDITION("region-bubble-clear",
             "the bubble of the region on offer is whole on the screen, clear of the main screen's buttons and can be "
             "tapped",
             [](Driver&, const Arguments&) { return JudgeRegionBubble(false); });
QM_CONDITION("region-bubble-clear-or-away",
             "the bubble of the region on offer is whole on the screen, clear of the main screen's buttons and can be "
             "tapped, or out of view",
             [](Driver&, const Arguments&) { return JudgeRegionBubble(true); });

/// Whether no two of the town's bubbles in view lie over each other, and each stands near where its owner put it.
Finding AreTownBubblesApart(Driver&, const Arguments&) {
    const auto worldUi = Scenes::FindComponent<TownWorldUiSystem>();
    const auto root = worldUi ? worldUi->WorldSpawnRoot() : nullptr;
    const Handle<Camera> camera = worldUi ? worldUi->WorldCamera() : nullptr;
    if (!root || !camera) return {false, "no town is shown"};
    struct Shown {
        std::string Name;
        Rect Box;
    };
    std::vector<Shown> shown;
    const Rect screen{Vec2(0), Vec2(Screen::Size())};
    for (const auto& bubble : root->GetComponentsInChildren<WorldBubbleBase>()) {
        const auto fades = bubble->Object().GetComponent<FadesUnderHud>();
        const Rect box = fades ? fades->ScreenBounds() : Rect{};
        if (box.IsEmpty() || !box.Overlaps(screen)) continue;
        const float moved = glm::distance(camera->WorldToScreenPoint(Vec2(bubble->Object().Position())),
                                          camera->WorldToScreenPoint(Vec2(bubble->Anchor())));
        // Its larger side and a quarter: as far as a bubble may move aside and still be read as its owner's.
        if (moved > 1.25f * std::max(box.Width(), box.Height()) + 1)
            return {false, fmt::format("{} stands {:.0f} px from its place", bubble->Object().Name(), moved)};
        for (const Shown& other : shown) {
            if (other.Box.Overlaps(box))
                return {false,
                        fmt::format("{} at ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) lies over {}", bubble->Object().Name(),
                                    box.Min.x, box.Min.y, box.Max.x, box.Max.y, other.Name)};
        }
        shown.push_back({bubble->Object().Name(), box});
    }
    return {true, fmt::format("the {} bubbles in view lie apart, each near its place", shown.size())};
}
QM_CONDITION("town-bubbles-apart",
             "no two of the town's bubbles in view lie over each other, and each stands near where its owner put it",
             AreTownBubblesApart);

}  // namespace
}  // namespace qm
