#pragma once

#include "core/Enum.h"
#include "engine/canvas/layout/GridLayout.h"

namespace qm {

QM_ENUM(ColumnSource, ChildCount, AvailableWidth);

/// A grid with as many columns as it has children, or as fit its width, up to a maximum.
class MaxColumnGridLayoutGroup final : public GridLayout {
public:
    ColumnSource Source() const { return _columnSource; }
    void SetSource(ColumnSource source);
    int MaxColumns() const { return _maxColumns; }
    void SetMaxColumns(int maxColumns);

private:
    void Bind(Fields& fields) override;
    int ColumnsFor(float width, int itemCount) const override;

    ColumnSource _columnSource = ColumnSource::ChildCount;
    int _maxColumns = 4;
};

}  // namespace qm
