#pragma once

#include <vector>

#include "engine/canvas/UIComponent.h"
#include "engine/canvas/layout/ILayoutContent.h"

namespace qm {

/// Places and sizes the active children of its object, and tells how much room they need together.
class LayoutGroup : public UIComponent, public ILayoutContent {
public:
    const Insets& Padding() const { return _padding; }
    void SetPadding(const Insets& padding);
    /// Where the children gather when there is room to spare, in fractions from the bottom left.
    Vec2 Alignment() const { return _alignment; }
    void SetAlignment(Vec2 alignment);

    /// Lays out each of `Items()`.
    virtual void Arrange() = 0;

protected:
    explicit LayoutGroup(Vec2 alignment) : _alignment(alignment) {}

    void Bind(Fields& fields) override;
    void OnEnable() override { Rect().InvalidateLayout(); }
    void OnDisable() override { Rect().InvalidateLayout(); }

    /// The children that are switched on, have a rectangle and do not float.
    std::vector<UIRect*> Items() const;
    /// Where a block of that size goes inside the padding.
    qm::Rect Aligned(Vec2 blockSize) const;

private:
    Insets _padding;
    Vec2 _alignment;
};

}  // namespace qm
