/*
 * Holds what a rectangle asks of its parent's layout, and invalidates the rectangle's place only
 * when a setter really changes a value.
 */
#include "engine/canvas/layout/LayoutElement.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(LayoutElement, "floating", "grow", "minSize", "maxSize");

bool LayoutElement::Floats(const UIRect& rect) {
    const LayoutElement* element = rect.OwnParts().Element;
    return element && element->_floats;
}

void LayoutElement::SetFloating(bool floats) {
    if (_floats == floats) return;
    // The parent hears of it only while this is one of the children that it arranges.
    Rect().InvalidatePlace();
    // Either way the flag flips, the parent arranges this child on just one side of the
    // assignment, so the call is made on both.
    _floats = floats;
    Rect().InvalidatePlace();
}

void LayoutElement::SetGrow(float share) {
    if (std::exchange(_grow, share) != share) Rect().InvalidatePlace();
}

void LayoutElement::SetMinSize(Vec2 size) {
    if (std::exchange(_minSize, size) != size) Rect().InvalidatePlace();
}

void LayoutElement::SetMaxSize(Vec2 size) {
    if (std::exchange(_maxSize, size) != size) Rect().InvalidatePlace();
}

float LayoutElement::Limit(int axis, float length) const {
    // With a minimum of 50 and a maximum of 0, a length of 30 becomes 50 and one of 400 stays 400.
    return Clamp(length, _minSize[axis], _maxSize[axis] > 0 ? _maxSize[axis] : Infinity);
}

void LayoutElement::Bind(Fields& fields) {
    fields.Value("floating", _floats);
    fields.Value("grow", _grow);
    fields.Value("minSize", _minSize);
    fields.Value("maxSize", _maxSize);
}

}  // namespace qm
