#pragma once

#include <optional>
#include <vector>

#include "core/Enum.h"
#include "engine/canvas/UIComponent.h"
#include "engine/render/draw/Drawable.h"

namespace qm {

/// `Overlay` is drawn over every camera, and its world space is the screen's pixels. `Camera` covers one camera's view
/// and sorts with what that camera sees. `World` is an object in the world like any other.
QM_ENUM(CanvasMode, Overlay, Camera, World);

/// Draws the graphics beneath it in hierarchy order and lets pointers hit them. One inside another takes the outermost
/// one's mode, and may have a place of its own in the painting order. Disabled, it hides everything beneath it.
class Canvas final : public UIComponent, public Drawable {
public:
    /// A screen canvas is at least this large in its own units, and grows along the side that has room to spare.
    static constexpr Vec2 ReferenceSize{1080, 1920};

    /// The enabled canvases, in the order in which they were enabled.
    static const std::vector<Canvas*>& All();
    /// Fits the screen canvases to the screen and rebuilds the layouts that have changed.
    static void ForceUpdate();

    /// The nearest canvas above its object, or null.
    Canvas* ParentCanvas() const;
    const Canvas& RootCanvas() const;
    CanvasMode Mode() const { return RootCanvas()._mode; }
    void SetMode(CanvasMode mode) { _mode = mode; }
    /// The camera that it is seen and touched through: none for an overlay, and by default the main one.
    Handle<Camera> EventCamera() const;
    void SetEventCamera(Handle<Camera> camera) { _camera = std::move(camera); }
    /// Screen pixels for each canvas unit; 1 in the world.
    float ScaleFactor() const;
    Vec2 ScreenToWorld(Vec2 point) const;
    Vec2 WorldToScreen(Vec2 point) const;

    /// Whether it has its own place in the painting order, which also frees it of the masks above it.
    bool OverridesSorting() const { return _overridesSorting; }
    void SetOverrideSorting(bool overrides) { _overridesSorting = overrides; }
    bool SortsItself() const { return _overridesSorting || !ParentCanvas(); }
    /// Those that hold for its graphics, which may be an outer canvas's.
    int SortingOrder() const { return SortsItself() ? _order : ParentCanvas()->SortingOrder(); }
    void SetSortingOrder(int order) { _order = order; }
    qm::SortingLayer SortingLayer() const;
    void SetSortingLayer(qm::SortingLayer layer) { _layer = layer; }

    /// Off, nothing beneath it hears of pointers, though it still keeps them from what is behind.
    bool AcceptsInput() const { return _acceptsInput; }
    void SetAcceptsInput(bool accepts) { _acceptsInput = accepts; }

    bool IsSeenBy(const Camera* camera) const override;
    SortKey Sorting() const override;
    void Draw(DrawList& list) override;

private:
    void Bind(Fields& fields) override;
    void OnParentChanged() override;
    void OnEnable() override;
    void OnDisable() override;

    void FitToScreen();

    CanvasMode _mode = CanvasMode::Overlay;
    Handle<Camera> _camera;
    bool _overridesSorting = false;
    int _order = 0;
    std::optional<qm::SortingLayer> _layer;
    bool _acceptsInput = true;
    bool _isFitted = false;
};

}  // namespace qm
