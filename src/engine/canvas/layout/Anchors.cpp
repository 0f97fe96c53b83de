/*
 * Reads anchors, insets and points of a rectangle from text. The number of words chooses the form:
 * four give each side separately, while fewer are read as a point or a pair. Named points are
 * tried before numbers.
 */
#include "engine/canvas/layout/Anchors.h"

#include <utility>

#include "core/Error.h"
#include "core/text/Strings.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

constexpr std::pair<std::string_view, Vec2> NamedPoints[] = {
    {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
    {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
    {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}},
};

bool HasFourWords(std::string_view text) {
    return Split(text, ' ', {.SkipEmpty = true}).size() == 4;
}

}  // namespace

Vec2 ParseRectPoint(std::string_view text) {
    for (const auto& [name, point] : NamedPoints) {
        if (EqualsIgnoreCase(name, text)) return point;
    }
    // Text without a digit can only be a mistaken name, so the error lists the forms that are
    // accepted.
    if (text.find_first_of("0123456789") == text.npos) {
        throw FormatError("expected center, top, bottom, left, right, a corner such as top-left, or two numbers");
    }
    Vec2 point;
    ParseField(text, point);
    return point;
}

void ParseField(std::string_view text, Anchors& anchors) {
    if (text == "stretch") {
        anchors = {{0, 0}, {1, 1}};
    } else if (HasFourWords(text)) {
        Rect corners;
        ParseField(text, corners);
        anchors = {corners.Min, corners.Max};
    } else {
        // Both corners coincide, so "top" gives (0.5, 1) twice.
        anchors.Min = anchors.Max = ParseRectPoint(text);
    }
}

void ParseField(std::string_view text, Insets& insets) {
    if (HasFourWords(text)) {
        Vec4 sides;
        ParseField(text, sides);
        insets = {sides[0], sides[1], sides[2], sides[3]};
    } else {
        Vec2 pair;
        ParseField(text, pair);
        // A pair serves opposite sides: "10 20" puts 10 at left and right, 20 at top and bottom.
        insets = {pair.x, pair.y, pair.x, pair.y};
    }
}

}  // namespace qm
