/*
 * Places children in equal cells, row by row downwards, and reports the room they need. Measuring
 * and arranging share `ColumnsFor` and `BlockSize`, so both agree on the rows for a given width.
 * Setters invalidate the layout only when a value really changes.
 */
#include "engine/canvas/layout/GridLayout.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(GridLayout);

void GridLayout::SetCellSize(Vec2 size) {
    if (std::exchange(_cellSize, size) != size) Rect().InvalidateLayout();
}

void GridLayout::SetSpacing(Vec2 spacing) {
    if (std::exchange(_spacing, spacing) != spacing) Rect().InvalidateLayout();
}

void GridLayout::SetColumns(int columns) {
    if (std::exchange(_columns, columns) != columns) Rect().InvalidateLayout();
}

float GridLayout::PreferredWidth() const {
    const int count = ItemCount();
    // Without a fixed column count, endless width puts all the items in one row.
    return BlockSize(ColumnsFor(Infinity, count), count).x + Padding().Total().x;
}

float GridLayout::PreferredHeight(float width) const {
    const int count = ItemCount();
    return BlockSize(ColumnsFor(width, count), count).y + Padding().Total().y;
}

void GridLayout::Arrange() {
    const std::vector<UIRect*> items = Items();
    const int count = static_cast<int>(items.size());
    const int columns = ColumnsFor(Rect().Width(), count);
    const qm::Rect block = Aligned(BlockSize(columns, count));
    const Vec2 firstCell(block.Min.x, block.Max.y - _cellSize.y);

    for (int index = 0; index < count; ++index) {
        const int row = index / columns;
        // Seven items in 3 columns leave 2 empty cells in the last row, which shifts by half of
        // that, one step. For earlier rows the difference is not positive and becomes 0.
        const int emptyCells = _centersLastRow ? std::max((row + 1) * columns - count, 0) : 0;
        const Vec2 steps = Vec2(index % columns, -row) + Vec2(emptyCells, 0) * 0.5f;
        items[index]->LayOut(qm::Rect::FromSize(firstCell + steps * (_cellSize + _spacing), _cellSize));
    }
}

void GridLayout::Bind(Fields& fields) {
    LayoutGroup::Bind(fields);
    fields.Value("cell", _cellSize);
    fields.Value("spacing", _spacing);
    fields.Value("columns", _columns);
    fields.Value("centerLastRow", _centersLastRow);
}

int GridLayout::ColumnsFor(float width, int itemCount) const {
    if (_columns > 0) return _columns;
    const int fitting = ColumnsThatFit(width);
    // An unbounded fit becomes the item count. The minimum of 1 protects the divisions by columns,
    // even in an empty grid.
    return std::max(fitting == std::numeric_limits<int>::max() ? itemCount : fitting, 1);
}

int GridLayout::ColumnsThatFit(float width) const {
    const float step = _cellSize.x + _spacing.x;
    // The last cell needs no spacing after it, so one is added to the width: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small extra keeps a rounding error from losing a
    // column.
    return FloorToInt(step > 0 ? (_spacing.x + width - Padding().Total().x + 0.001f) / step : Infinity);
}

Vec2 GridLayout::BlockSize(int columns, int itemCount) const {
    const Vec2 cells(columns, (itemCount + columns - 1) / columns);
    // Drops the spacing after the last cell; with no rows that would be negative, hence the floor
    // of 0.
    return glm::max(cells * (_cellSize + _spacing) - _spacing, 0.f);
}

}  // namespace qm
