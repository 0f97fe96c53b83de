#include "ui/windows/puzzle/BoardCatView.h"

#include <cmath>
#include <utility>

#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/draw/Renderer.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "ui/windows/puzzle/CameraView.h"

namespace qm {
namespace {

/// Room round the figure for its outline's softened edge. It is posed and placed for the frame before the late updates,
/// so its bounds are those that it is drawn with.
constexpr float MarginPixels = 8;
/// The box grows and shrinks in steps of this many pixels, so that its texture is not made again every frame.
constexpr float BoxStep = 64;

}  // namespace

QM_COMPONENT(BoardCatView);

void BoardCatView::Bind(Fields& fields) {
    fields.Required("_boardView", _boardView);
    fields.Required("_view", _view);
}

void BoardCatView::Show(Handle<Camera> boardCamera, Handle<Camera> catCamera, Handle<Renderer> figure) {
    if (_catCamera != catCamera) Hide();
    _boardCamera = std::move(boardCamera);
    _catCamera = std::move(catCamera);
    _figure = std::move(figure);
}

void BoardCatView::Hide() {
    if (const auto camera = std::exchange(_catCamera, nullptr)) {
        // With no texture it would draw over the whole screen.
        camera->SetEnabled(false);
        camera->SetTargetTexture(nullptr);
    }
    _boardCamera = nullptr;
    _figure = nullptr;
    if (_view) {
        _view->SetTexture(nullptr);
        _view->SetEnabled(false);
    }
}

Rect BoardCatView::FigureBox(const Rect& board, const Rect& world) const {
    if (!_figure || !_figure->IsEnabled() || !_figure->Object().IsActive()) return {};
    const Rect figure = _figure->Bounds();
    if (figure.IsEmpty()) return {};
    const Vec2 pixelsPerUnit = board.Size() / world.Size();
    const auto toScreen = [&](Vec2 point) { return board.Min + (point - world.Min) * pixelsPerUnit; };
    const Rect shown = Rect{toScreen(figure.Min), toScreen(figure.Max)}.Expanded(MarginPixels);
    const Rect onScreen = shown.Intersection(_view->Rect().ParentRect()->ScreenBounds());
    if (onScreen.IsEmpty()) return {};
    // On whole pixels, so that the picture is shown a texel to a pixel.
    const Vec2 min = glm::floor(onScreen.Min);
    return Rect::FromSize(min, glm::ceil((onScreen.Max - min) / BoxStep) * BoxStep);
}

void BoardCatView::PlaceView(const Rect& box) {
    if (box == _placed) return;
    _placed = box;
    UIRect& rect = _view->Rect();
    const UIRect& parent = *rect.ParentRect();
    rect.SetAnchors(Vec2(0), Vec2(0));
    rect.SetPivot(Vec2(0));
    const Vec2 corner = parent.LocalRect().Min;
    rect.SetOffsets(parent.ScreenToLocal(box.Min) - corner, parent.ScreenToLocal(box.Max) - corner);
}

void BoardCatView::LateUpdate() {
    if (!_catCamera) return;
    const bool isBoardShown = _boardCamera && _boardCamera->IsEnabled() && _boardView->IsEnabled() &&
                              _boardView->Texture() && !_boardView->Rect().LocalRect().IsEmpty();
    const Rect board = isBoardShown ? _boardView->Rect().ScreenBounds() : Rect{};
    const Rect world = isBoardShown ? _boardCamera->WorldRect() : Rect{};
    const Rect box = isBoardShown ? FigureBox(board, world) : Rect{};
    const bool isShown = !box.IsEmpty();
    _view->SetEnabled(isShown);
    _catCamera->SetEnabled(isShown);
    if (!isShown) return;

    // The layout places the view at the box later in this frame, so the texture takes the box's size now.
    PlaceView(box);
    CameraView::Connect(*_catCamera, *_view, CameraView::TextureSizeFor(box.Size()));
    // The world that this box would show if the board's picture went on past its own edges.
    const Vec2 perPixel = world.Size() / board.Size();
    const Vec2 centre = world.Min + (box.Center() - board.Min) * perPixel;
    _catCamera->Object().SetPosition(Vec3(centre, _boardCamera->Object().Position().z));
    _catCamera->SetOrthographicSize(box.Size().y * perPixel.y / 2);
}

}  // namespace qm
