/*
 * Fits screen canvases to the screen or to a camera's view, and paints their graphics through the
 * shared walk. Enabling a canvas puts it in a process-wide list; the layout pass fits each listed
 * canvas first and rebuilds layouts after, since a fit changes the size that the layouts beneath
 * start from. Mode, camera and sorting are looked up through the parent canvases on each call, so
 * they follow a change of parent at once.
 */
#include "engine/canvas/Canvas.h"

#include "engine/Engine.h"
#include "engine/canvas/CanvasWalk.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(Canvas);
QM_FRAME_SYSTEM(Layout, Canvas::ForceUpdate);

namespace {

ProcessState<std::vector<Canvas*>> enabledCanvases;

Vec2 PixelSizeOf(const Handle<Camera>& camera) {
    // At least one pixel a side, so that a window of no size cannot make the scale factor zero, by
    // which the fit divides.
    return glm::max(Vec2(camera ? camera->PixelSize() : Screen::Size()), 1.f);
}

}  // namespace

const std::vector<Canvas*>& Canvas::All() {
    return *enabledCanvases;
}

void Canvas::ForceUpdate() {
    for (Canvas* canvas : All()) canvas->FitToScreen();
    UIRect::RebuildAllLayouts();
}

Canvas* Canvas::ParentCanvas() const {
    const UIRect* parent = Rect().ParentRect();
    return parent ? parent->OwningCanvas().Get() : nullptr;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* parent = ParentCanvas();
    return parent ? parent->RootCanvas() : *this;
}

Handle<Camera> Canvas::EventCamera() const {
    const Canvas& root = RootCanvas();
    if (root._mode == CanvasMode::Overlay) return nullptr;
    // The outermost canvas's camera wins; a nested canvas's own counts only when the root has
    // none.
    return root._camera ? root._camera : _camera ? _camera : Camera::Main();
}

float Canvas::ScaleFactor() const {
    if (Mode() == CanvasMode::World) return 1;
    const Vec2 factors = PixelSizeOf(EventCamera()) / ReferenceSize;
    // The smaller factor lets the whole reference size fit: 1080 x 2400 pixels give 1 and 1.25, so
    // the factor is 1 and the canvas becomes 1080 x 2400 units.
    return std::min(factors.x, factors.y);
}

Vec2 Canvas::ScreenToWorld(Vec2 point) const {
    const Handle<Camera> camera = EventCamera();
    return camera ? camera->ScreenToWorldPoint(point) : point;
}

Vec2 Canvas::WorldToScreen(Vec2 point) const {
    const Handle<Camera> camera = EventCamera();
    return camera ? camera->WorldToScreenPoint(point) : point;
}

SortingLayer Canvas::SortingLayer() const {
    if (_layer && SortsItself()) return *_layer;
    const Canvas* parent = ParentCanvas();
    return parent ? parent->SortingLayer() : SortingLayer::UI;
}

bool Canvas::IsSeenBy(const Camera* camera) const {
    if (!SortsItself()) return false;
    if (Mode() == CanvasMode::World) return camera && camera->Sees(Object().Layer());
    // An overlay has no event camera, so it matches only a null `camera`.
    return camera == EventCamera().Get();
}

SortKey Canvas::Sorting() const {
    return {SortingLayer(), _order, Object().Position().z};
}

void Canvas::Draw(DrawList& list) {
    WalkCanvas(
        *this,
        [&list](Graphic& graphic, const CanvasState& state) {
            const Color tint = graphic.Color() * state.Tint;
            if (tint.A <= 0) return;
            list.SetClip(state.Clip);
            graphic.Draw({list, graphic.Object().WorldMatrix(), tint, state.Grayscale, state.RoundedMask});
        },
        CanvasWalkLooks::Work);
    // The last graphic's clip would otherwise cut whatever is added to the list next.
    list.SetClip(std::nullopt);
}

void Canvas::Bind(Fields& fields) {
    fields.Value("mode", _mode);
    fields.Optional("camera", _camera);
    fields.Value("overrideSorting", _overridesSorting);
    fields.Value("order", _order, [this](std::string_view text) {
        // Reading an order also turns overriding on, as a nested canvas would otherwise use its
        // parent's order.
        _overridesSorting = true;
        ParseField(text, _order);
        return _order;
    });
    fields.Value("sortingLayer", _layer);
    fields.Value("acceptsInput", _acceptsInput);
}

void Canvas::OnParentChanged() {
    // Only a canvas that was once fitted has a screen scale to undo. The flag is cleared so that
    // later moves between parents keep the rect as it then is.
    if (!_isFitted || !ParentCanvas()) return;
    _isFitted = false;
    Object().SetLocalScale(1);
    Rect().Stretch();
}

void Canvas::OnEnable() {
    enabledCanvases->push_back(this);
    SetListed(true);
    FitToScreen();
}

void Canvas::OnDisable() {
    std::erase(*enabledCanvases, this);
    SetListed(false);
}

void Canvas::FitToScreen() {
    if (_mode == CanvasMode::World || ParentCanvas()) return;
    _isFitted = true;
    const Handle<Camera> camera = EventCamera();
    const Vec2 pixels = PixelSizeOf(camera);
    const qm::Rect view = camera ? camera->WorldRect() : qm::Rect{{0, 0}, pixels};
    const Vec2 size = pixels / ScaleFactor();
    Rect().SetSize(size);
    // On an overlay of 540 x 960 pixels the factor is 0.5 and the size 1080 x 1920, so the scale
    // is 960 / 1920 = 0.5.
    Object().SetLocalScale(view.Height() / size.y);
    Object().SetPosition(view.Min + view.Size() * Rect().Pivot());
}

}  // namespace qm
