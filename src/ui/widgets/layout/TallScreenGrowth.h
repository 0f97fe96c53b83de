#pragma once

#include "engine/canvas/UIComponent.h"

namespace qm {

/// Lengthens the body of a dialog, a rectangle of fixed height, by the height that a screen taller than 9:16 has over
/// it, so that a list shows more rows there while what stands above and below it keeps its place. On a 9:16 screen, or
/// a wider one, it keeps the height that its template gave it.
class TallScreenGrowth final : public UIComponent {
private:
    void OnLoaded() override;
    void OnEnable() override { Update(); }
    void Update() override;

    float _baseHeight = 0;
    float _grownBy = 0;
};

}  // namespace qm
