#include "ui/widgets/layout/TallScreenGrowth.h"

#include <algorithm>
#include <utility>

#include "engine/canvas/Canvas.h"

namespace qm {

QM_COMPONENT(TallScreenGrowth);

namespace {

/// The height that its screen canvas has beyond the reference's; 0 off screen and under a world canvas.
float ExtraHeight(const UIRect& rect) {
    const Handle<Canvas> canvas = rect.OwningCanvas();
    if (!canvas || canvas->Mode() == CanvasMode::World) return 0;
    return std::max(canvas->RootCanvas().Rect().Height() - Canvas::ReferenceSize.y, 0.f);
}

}  // namespace

void TallScreenGrowth::OnLoaded() {
    UIComponent::OnLoaded();
    // Before any layout, this is the height that the template asked for.
    _baseHeight = Rect().SizeDelta().y;
}

void TallScreenGrowth::Update() {
    // Checked each frame, since the window may be resized while the dialog is open.
    const float extra = ExtraHeight(Rect());
    if (std::exchange(_grownBy, extra) != extra) Rect().SetHeight(_baseHeight + extra);
}

}  // namespace qm
