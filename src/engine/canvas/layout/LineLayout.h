#pragma once

#include <vector>

#include "engine/canvas/layout/LayoutGroup.h"

namespace qm {

/// Children one after another. A child keeps a size that it was given and otherwise takes its content's, giving way
/// when room is short. Those that fill or grow share what is left of the line.
class LineLayout : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);

    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;
    void Arrange() override;

protected:
    LineLayout(int axis, Vec2 alignment) : LayoutGroup(alignment), _axis(axis) {}

    void Bind(Fields& fields) override;

private:
    struct Slot {
        UIRect* Item;
        Vec2 Size{0};
    };
    using Slots = std::vector<Slot>;

    /// Each child at the width that it would like.
    Slots MeasureWidths() const;
    /// Each child at the width that it gets out of `width`, and at the height that it would then like.
    Slots MeasureHeights(float width) const;
    /// Fits the slots' lengths along an axis into a rectangle of that length.
    void Fit(Slots& slots, int axis, float length) const;
    void ShareLine(Slots& slots, float room) const;
    float Gaps(const Slots& slots) const;
    float Extent(const Slots& slots, int axis) const;

    int _axis;
    float _spacing = 0;
};

/// From left to right, centred unless aligned otherwise.
class Row final : public LineLayout {
public:
    Row() : LineLayout(AxisX, {0.5f, 0.5f}) {}
};

/// From the top downwards.
class Column final : public LineLayout {
public:
    Column() : LineLayout(AxisY, {0.5f, 1}) {}
};

}  // namespace qm
