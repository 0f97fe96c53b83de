#pragma once

#include "engine/canvas/layout/LayoutGroup.h"

namespace qm {

/// Children in cells of one size, filling rows from the top left.
class GridLayout : public LayoutGroup {
public:
    GridLayout() : LayoutGroup({0.5f, 1}) {}

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size);
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing);
    /// 0 is as many as fit.
    void SetColumns(int columns);
    /// How many columns it has at its present width.
    int ColumnCount() const { return ColumnsFor(Rect().Width(), ItemCount()); }

    float PreferredWidth() const override;
    float PreferredHeight(float width) const override;
    void Arrange() override;

protected:
    void Bind(Fields& fields) override;

    /// At least 1. The width is infinite when the grid may be as wide as it likes.
    virtual int ColumnsFor(float width, int itemCount) const;
    int ColumnsThatFit(float width) const;

private:
    int ItemCount() const { return static_cast<int>(Items().size()); }
    Vec2 BlockSize(int columns, int itemCount) const;

    Vec2 _cellSize{100};
    Vec2 _spacing{0};
    int _columns = 0;
    bool _centersLastRow = false;
};

}  // namespace qm
