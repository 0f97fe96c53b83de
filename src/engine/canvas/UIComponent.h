#pragma once

#include "engine/canvas/UIRect.h"
#include "engine/scene/Component.h"

namespace qm {

/// A component that lives in a rectangle. An object without one gets one: sized to its content if it has any, and
/// else covering its parent. A subclass that overrides `OnLoaded` calls the base.
class UIComponent : public Component {
public:
    UIRect& Rect() const { return _rect ? *_rect : FindRect(); }

protected:
    void OnLoaded() override { Rect(); }

    /// Lets pointers find an object that shows nothing itself, by giving it a clear image.
    void EnsureHitArea() const;

private:
    UIRect& FindRect() const;

    mutable Handle<UIRect> _rect;
};

}  // namespace qm
