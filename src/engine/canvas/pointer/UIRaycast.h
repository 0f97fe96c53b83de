#pragma once

#include <optional>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class SceneObject;

/// A graphic under a point of the screen.
struct UIHit {
    Handle<SceneObject> Object;
    /// False beneath a canvas whose input is switched off.
    bool AcceptsInput = true;
};

/// Finds the raycast targets of every canvas at a point in screen pixels.
class UIRaycast {
public:
    /// Replaces the contents of `hits`; the topmost comes first.
    static void All(Vec2 screenPoint, std::vector<UIHit>& hits);
    static std::optional<UIHit> Topmost(Vec2 screenPoint);
    static bool IsOverUI(Vec2 screenPoint) { return Topmost(screenPoint).has_value(); }
};

}  // namespace qm
