/*
 * Gathers the children that a layout arranges and aligns a block inside the padding; how they are
 * arranged is left to the derived class.
 */
#include "engine/canvas/layout/LayoutGroup.h"

#include "engine/canvas/layout/LayoutElement.h"
#include "engine/scene/Fields.h"

namespace qm {

void LayoutGroup::SetPadding(const Insets& padding) {
    _padding = padding;
    Rect().InvalidateLayout();
}

void LayoutGroup::SetAlignment(Vec2 alignment) {
    _alignment = alignment;
    Rect().InvalidateLayout();
}

void LayoutGroup::Bind(Fields& fields) {
    fields.Value("padding", _padding);
    fields.Value("align", _alignment, ParseRectPoint);
}

std::vector<UIRect*> LayoutGroup::Items() const {
    std::vector<UIRect*> items;
    for (const auto& child : Object().ChildList()) {
        UIRect* rect = child->IsActiveSelf() ? UIRect::Of(*child) : nullptr;
        if (rect && !LayoutElement::Floats(*rect)) items.push_back(rect);
    }
    return items;
}

Rect LayoutGroup::Aligned(Vec2 blockSize) const {
    const qm::Rect room = _padding.Inside(Rect().LocalRect());
    // The spare room is split by the alignment: a block 40 wide in a room of 100 at 0.5 starts 30
    // from the left. A block larger than the room makes the spare negative and sticks out.
    return qm::Rect::FromSize(room.Min + (room.Size() - blockSize) * _alignment, blockSize);
}

}  // namespace qm
