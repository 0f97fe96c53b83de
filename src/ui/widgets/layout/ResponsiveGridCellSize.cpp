/*
 * Works out a cell size from the space available and hands it to the grid. A portrait or square
 * screen divides this object's width among the columns, a landscape one divides the viewport's
 * height among the rows, and the aspect ratio gives the other side. This happens on enabling and
 * whenever this object's size changes.
 */
#include "ui/widgets/layout/ResponsiveGridCellSize.h"

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(ResponsiveGridCellSize);

void ResponsiveGridCellSize::Bind(Fields& fields) {
    fields.Required("_grid", _grid);
    fields.Value("_columnCount", _columnCount);
    fields.Value("_rowCount", _rowCount);
    fields.Value("_aspectRatio", _aspectRatio);
    fields.Optional("_viewportRect", _viewportRect);
}

void ResponsiveGridCellSize::OnEnable() {
    Canvas::ForceUpdate();
    UpdateCellSize();
}

void ResponsiveGridCellSize::Update() {
    if (glm::distance(Rect().Size(), _lastRectSize) > 1e-5f) UpdateCellSize();
}

void ResponsiveGridCellSize::UpdateCellSize() {
    // Stored before the early return, so that an attempt that sets nothing is not repeated, nor
    // its warning logged, on every frame.
    _lastRectSize = Rect().Size();
    if (!_grid || _aspectRatio <= 0) return;

    if (Screen::Width() <= Screen::Height()) {
        const float width = CellLength(AxisX, Rect().Width(), _columnCount);
        if (width > 0) _grid->SetCellSize({width, width / _aspectRatio});
    } else if (_viewportRect) {
        const float height = CellLength(AxisY, _viewportRect->Height(), _rowCount);
        if (height > 0) _grid->SetCellSize({height * _aspectRatio, height});
    } else {
        Log::Warning("[ResponsiveGridCellSize] Landscape 모드에서 Viewport Rect가 지정되지 않았습니다.");
    }
}

float ResponsiveGridCellSize::CellLength(int axis, float span, int count) const {
    const auto cells = static_cast<float>(std::max(count, 1));
    // There is one gap fewer than there are cells: a span of 430 with padding 20, spacing 10 and 4
    // cells gives (430 - 20 - 30) / 4 = 95.
    return (span - _grid->Padding().Total()[axis] - _grid->Spacing()[axis] * (cells - 1)) / cells;
}

}  // namespace qm
