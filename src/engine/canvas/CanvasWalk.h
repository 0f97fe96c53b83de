#pragma once

#include <optional>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"

namespace qm {

/// What the groups, masks, controls and canvases above a graphic add up to.
struct CanvasState {
    Color Tint = Colors::White;
    float Grayscale = 0;
    /// In world space.
    std::optional<Rect> Clip;
    const Mask* RoundedMask = nullptr;
    bool BlocksRaycasts = true;
    bool AcceptsInput = true;
    /// What a plain control's look takes from the graphics that it holds, but not from its own.
    float ContentAlpha = 1;
    /// Whether the controls' looks are worked out: drawing needs them, a hit test does not, and asking each control
    /// whether it is ready costs a little.
    bool HasLooks = true;

    /// What holds at the object of a canvas that sorts itself; none when a canvas above it is disabled.
    static std::optional<CanvasState> Above(const Canvas& canvas, bool hasLooks = true);

    void Enter(const UIRect::Parts& parts);
    /// Past an object's own graphics, to what it holds.
    void EnterContent();
    /// Applies a mask, and tells whether anything can still be seen.
    bool EnterMask(const Mask& mask);
};

namespace detail {

template <class Visitor>
void WalkGraphics(const SceneObject& object, const Canvas& top, CanvasState state, Visitor& visit) {
    if (const UIRect* rect = UIRect::Of(object)) {
        const UIRect::Parts& parts = rect->OwnParts();
        const Canvas* inner = parts.Canvas == &top ? nullptr : parts.Canvas;
        if (inner && (!inner->IsEnabled() || inner->OverridesSorting())) return;

        state.Enter(parts);
        for (Graphic* graphic : parts.Graphics) {
            if (graphic->IsEnabled()) visit(*graphic, state);
        }
        state.EnterContent();
        if (parts.Mask && !state.EnterMask(*parts.Mask)) return;
    }
    for (const auto& child : object.ChildList()) {
        if (child->IsActive()) WalkGraphics(*child, top, state, visit);
    }
}

}  // namespace detail

/// Calls `visit(graphic, state)` in painting order for every graphic that a canvas sorts. Drawing and hit tests share
/// this walk, so what is touched is what is seen; only drawing asks for the controls' looks. The visitor must leave the
/// tree as it is.
enum class CanvasWalkLooks { Skip, Work };
template <class Visitor>
void WalkCanvas(const Canvas& canvas, Visitor visit, CanvasWalkLooks looks = CanvasWalkLooks::Skip) {
    if (const auto state = CanvasState::Above(canvas, looks == CanvasWalkLooks::Work)) {
        detail::WalkGraphics(canvas.Object(), canvas, *state, visit);
    }
}

}  // namespace qm
