// Where things are drawn on the screen, as a player sees them.

#include <optional>
#include <string>

#include "drive/Script.h"
#include "engine/canvas/UIRect.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/text/TextBlock.h"

namespace qm {
namespace {

/// The least overlap, in pixels each way, that a player would see.
constexpr float SeenOverlap = 1;

/// What an object draws on the screen: a label its text, anything else its rectangle.
std::optional<Rect> DrawnOnScreen(const std::string& name) {
    const auto object = Scenes::FindObject(name);
    if (!object || !object->IsActive()) return std::nullopt;
    const UIRect* rect = UIRect::Of(*object);
    if (!rect) return std::nullopt;
    const auto label = object->GetComponent<Label>();
    if (!label || label->Text().empty()) return rect->ScreenBounds();
    const Rect text = label->Block().Bounds();
    const Vec2 a = rect->LocalToScreen(text.Min), b = rect->LocalToScreen(text.Max);
    return Rect{glm::min(a, b), glm::max(a, b)};
}

std::string Describe(const Rect& rect) {
    return fmt::format("({:.0f} {:.0f})-({:.0f} {:.0f})", rect.Min.x, rect.Min.y, rect.Max.x, rect.Max.y);
}

Finding AreApart(Driver&, const Arguments& arguments) {
    const auto first = DrawnOnScreen(arguments.Text(0)), second = DrawnOnScreen(arguments.Text(1));
    if (!first || !second) return {false, "one of them does not show"};
    const Vec2 overlap = glm::min(first->Max, second->Max) - glm::max(first->Min, second->Min);
    const bool isApart = overlap.x < SeenOverlap || overlap.y < SeenOverlap;
    return {isApart, fmt::format("{} is drawn at {}, {} at {}", arguments.Text(0), Describe(*first), arguments.Text(1),
                                 Describe(*second))};
}
QM_CONDITION("apart",
             "NAME NAME: both show and neither is drawn over the other: a label's text, anything else's "
             "rectangle; PARENT/NAME as well",
             AreApart);

}  // namespace
}  // namespace qm
