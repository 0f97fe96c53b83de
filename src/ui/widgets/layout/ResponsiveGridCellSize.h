#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

class GridLayout;

/// Sizes the cells of the grid on its object so that a set number of them fills its width; or, on a landscape screen,
/// the viewport's height.
class ResponsiveGridCellSize final : public UIComponent {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Update() override;

    void UpdateCellSize();
    /// The length of one of `count` cells in a span; 0 or less when there is no room.
    float CellLength(int axis, float span, int count) const;

    Handle<GridLayout> _grid;
    int _columnCount = 4;
    int _rowCount = 3;
    /// A cell's width over its height.
    float _aspectRatio = 0.8363636f;
    Handle<UIRect> _viewportRect;
    Vec2 _lastRectSize{0};
};

}  // namespace qm
