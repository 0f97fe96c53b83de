/*
 * Finds the rectangle on the component's own object, or adds one, and keeps its handle so that
 * later calls to `Rect` skip the search.
 */
#include "engine/canvas/UIComponent.h"

#include "engine/canvas/Image.h"

namespace qm {

void UIComponent::EnsureHitArea() const {
    const auto& graphics = Rect().OwnParts().Graphics;
    if (graphics.empty()) Object().AddComponent<Image>()->SetColor(Colors::Clear);
}

UIRect& UIComponent::FindRect() const {
    _rect = UIRect::Of(Object());
    if (!_rect) {
        _rect = Object().AddComponent<UIRect>();
        const UIRect::Parts& parts = _rect->OwnParts();
        if (parts.Contents.empty() && parts.Graphics.empty() && !parts.Element) _rect->SetAnchors({0, 0}, {1, 1});
    }
    return *_rect;
}

}  // namespace qm
