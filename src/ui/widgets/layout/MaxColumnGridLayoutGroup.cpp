/*
 * Tells the grid how many columns to use, and invalidates the layout only when a setting really
 * changes.
 */
#include "ui/widgets/layout/MaxColumnGridLayoutGroup.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(MaxColumnGridLayoutGroup);

void MaxColumnGridLayoutGroup::SetSource(ColumnSource source) {
    if (std::exchange(_columnSource, source) != source) Rect().InvalidateLayout();
}

void MaxColumnGridLayoutGroup::SetMaxColumns(int maxColumns) {
    maxColumns = std::max(maxColumns, 1);
    if (std::exchange(_maxColumns, maxColumns) != maxColumns) Rect().InvalidateLayout();
}

void MaxColumnGridLayoutGroup::Bind(Fields& fields) {
    GridLayout::Bind(fields);
    fields.Value("_columnSource", _columnSource);
    fields.Value("_maxColumns", _maxColumns);
}

int MaxColumnGridLayoutGroup::ColumnsFor(float width, int itemCount) const {
    const int wanted = _columnSource == ColumnSource::ChildCount ? itemCount : ColumnsThatFit(width);
    // Loaded values bypass the setter, so the maximum is held to at least 1 here too. With a
    // maximum of 4, 3 wanted columns stay 3, 9 become 4 and 0 becomes 1.
    return Clamp(wanted, 1, std::max(_maxColumns, 1));
}

}  // namespace qm
