/*
 * Arranges children in a row or a column with one set of code, where `_axis` tells which direction
 * is the line. Measuring goes width first: preferred widths are fitted to the given width, and
 * only then is each child asked for its height. `Arrange` repeats that measuring, fits the heights
 * too, and hands each child its final rectangle.
 */
#include "engine/canvas/layout/LineLayout.h"

#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Row);
QM_COMPONENT(Column);

namespace {

float GrowthOf(const UIRect& item, int axis) {
    const LayoutElement* element = item.OwnParts().Element;
    // A positive grow share takes precedence over stretching, which by itself counts as a share of
    // 1.
    if (element && element->Grow() > 0) return element->Grow();
    return item.IsStretched(axis) ? 1 : 0;
}

float Limited(const UIRect& item, int axis, float length) {
    const LayoutElement* element = item.OwnParts().Element;
    return element ? element->Limit(axis, length) : length;
}

}  // namespace

void LineLayout::SetSpacing(float spacing) {
    if (std::exchange(_spacing, spacing) != spacing) Rect().InvalidateLayout();
}

float LineLayout::PreferredWidth() const {
    // A row adds up its children's widths and the gaps, while a column takes the widest child.
    return Extent(MeasureWidths(), AxisX) + Padding().Total().x;
}

float LineLayout::PreferredHeight(float width) const {
    return Extent(MeasureHeights(width), AxisY) + Padding().Total().y;
}

void LineLayout::Arrange() {
    Slots slots = MeasureHeights(Rect().Width());
    Fit(slots, AxisY, Rect().Height());

    // The same extent is passed for both axes, but only the coordinate along the line is read from
    // the result.
    const qm::Rect line = Aligned(Vec2(Extent(slots, _axis)));
    float used = 0;
    for (const Slot& slot : slots) {
        Vec2 corner = Aligned(slot.Size).Min;
        // Y points upwards, so a column counts down from the top of its block: with the top at 300
        // and nothing used, a child 40 high has its lower corner at 260.
        corner[_axis] = _axis == AxisX ? line.Min.x + used : line.Max.y - used - slot.Size.y;
        slot.Item->LayOut(qm::Rect::FromSize(corner, slot.Size));
        used += slot.Size[_axis] + _spacing;
    }
}

void LineLayout::Bind(Fields& fields) {
    LayoutGroup::Bind(fields);
    fields.Value("spacing", _spacing);
}

LineLayout::Slots LineLayout::MeasureWidths() const {
    Slots slots;
    for (UIRect* item : Items()) slots.push_back({item, {item->PreferredWidth(), 0}});
    return slots;
}

LineLayout::Slots LineLayout::MeasureHeights(float width) const {
    Slots slots = MeasureWidths();
    Fit(slots, AxisX, width);
    // The height depends on the fitted width, as with text that wraps, so this must follow the
    // fit.
    for (Slot& slot : slots) slot.Size.y = slot.Item->PreferredHeight(slot.Size.x);
    return slots;
}

void LineLayout::Fit(Slots& slots, int axis, float length) const {
    const float room = std::max(length - Padding().Total()[axis], 0.f);
    if (axis == _axis) return ShareLine(slots, room - Gaps(slots));

    for (auto& [item, size] : slots) {
        // Across the line each child has the whole room to itself. One with a given size keeps it,
        // even when it is larger than the room.
        if (item->IsStretched(axis) || (item->FitsContent(axis) && size[axis] > room)) {
            size[axis] = Limited(*item, axis, room);
        }
    }
}

void LineLayout::ShareLine(Slots& slots, float room) const {
    float growth = 0;
    float yielding = 0;
    for (const auto& [item, size] : slots) {
        growth += GrowthOf(*item, _axis);
        // From here on `room` shrinks to what the growing children may share; their own preferred
        // lengths do not count.
        if (GrowthOf(*item, _axis) > 0) continue;
        room -= size[_axis];
        if (item->FitsContent(_axis)) yielding += size[_axis];
    }
    // A line that was sized to its content can come out short by a rounding error, which must not wrap a text.
    constexpr float Tolerance = 0.01f;
    // Only children that fit their content give way. With a room of 100 and two of them at 80 and
    // 40, the room left is -20 and the factor 1 - 20 / 120, which gives about 66.7 and 33.3. The
    // factor stops at 0 when the fixed children alone overfill the line.
    const float shrink = room < -Tolerance && yielding > 0 ? std::max(1 + room / yielding, 0.f) : 1;
    for (auto& [item, size] : slots) {
        if (const float share = GrowthOf(*item, _axis); share > 0) {
            // A room of 90 with shares 1 and 2 gives 30 and 60. Growth cannot be 0 here, since
            // this share is part of it.
            size[_axis] = Limited(*item, _axis, std::max(room, 0.f) * share / growth);
        } else if (item->FitsContent(_axis)) {
            size[_axis] = Limited(*item, _axis, size[_axis] * shrink);
        }
    }
}

float LineLayout::Gaps(const Slots& slots) const {
    // The size is unsigned, so without the check an empty line would wrap around to a huge number
    // of gaps.
    return slots.empty() ? 0 : _spacing * static_cast<float>(slots.size() - 1);
}

float LineLayout::Extent(const Slots& slots, int axis) const {
    float extent = axis == _axis ? Gaps(slots) : 0;
    for (const Slot& slot : slots)
        extent = axis == _axis ? extent + slot.Size[axis] : std::max(extent, slot.Size[axis]);
    return extent;
}

}  // namespace qm
