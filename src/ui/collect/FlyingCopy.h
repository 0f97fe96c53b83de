#pragma once

#include <optional>

#include "core/Handle.h"
#include "core/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace qm {

class UIRect;

/// A picture on its way across a window: a copy made under a root of its own that stands centred on a point of the
/// screen, flies to another, and is destroyed with this, so that a flight cancelled halfway takes its copy along.
class FlyingCopy {
public:
    /// Takes charge of `copy`, made under `root`, and shows it. Without either there is nothing to fly.
    FlyingCopy(ObjectRef copy, Handle<UIRect> root);
    ~FlyingCopy();
    FlyingCopy(const FlyingCopy&) = delete;
    FlyingCopy& operator=(const FlyingCopy&) = delete;

    explicit operator bool() const { return _copy && _rect; }
    Handle<SceneObject> Object() const { return _copy; }
    Handle<UIRect> Rect() const { return _rect; }

    /// Centred on a point of the screen, at its own size unless one is given.
    void PlaceAt(Vec2 screenPoint, std::optional<Vec2> size = {});
    /// Off to a point of the screen in unscaled time.
    Tween MoveTo(Vec2 screenPoint, Seconds duration, Easing ease);
    /// The copy's place for a point of the screen.
    Vec2 ToAnchored(Vec2 screenPoint) const;
    /// The anchored position, inside `root`, of a centred child standing on a point of the screen.
    static Vec2 WorldToAnchored(Vec2 screenPoint, const UIRect& root);

private:
    Handle<SceneObject> _copy;
    Handle<UIRect> _root;
    Handle<UIRect> _rect;
};

}  // namespace qm
