#include "ui/windows/puzzle/BoardCatView.h"

#include <utility>

#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "ui/windows/puzzle/CameraView.h"

namespace qm {

QM_COMPONENT(BoardCatView);

void BoardCatView::Bind(Fields& fields) {
    fields.Required("_boardView", _boardView);
    fields.Required("_view", _view);
}

void BoardCatView::Show(Handle<Camera> boardCamera, Handle<Camera> catCamera) {
    if (_catCamera != catCamera) Hide();
    _boardCamera = std::move(boardCamera);
    _catCamera = std::move(catCamera);
}

void BoardCatView::Hide() {
    if (const auto camera = std::exchange(_catCamera, nullptr)) {
        // With no texture it would draw over the whole screen.
        camera->SetEnabled(false);
        camera->SetTargetTexture(nullptr);
    }
    _boardCamera = nullptr;
    if (_view) {
        _view->SetTexture(nullptr);
        _view->SetEnabled(false);
    }
}

void BoardCatView::LateUpdate() {
    const bool isBoardShown = _boardCamera && _boardCamera->IsEnabled() && _boardView->IsEnabled() &&
                              _boardView->Texture() && !_boardView->Rect().LocalRect().IsEmpty();
    if (!_catCamera) return;
    _view->SetEnabled(isBoardShown);
    _catCamera->SetEnabled(isBoardShown);
    if (!isBoardShown) return;

    CameraView::Connect(*_catCamera, *_view);
    // The world that this rectangle would show if the board's picture went on past its own edges.
    const Rect board = _boardView->Rect().ScreenBounds();
    const Rect own = _view->Rect().ScreenBounds();
    const Rect world = _boardCamera->WorldRect();
    const Vec2 perPixel = world.Size() / board.Size();
    const Vec2 centre = world.Min + (own.Center() - board.Min) * perPixel;
    _catCamera->Object().SetPosition(Vec3(centre, _boardCamera->Object().Position().z));
    _catCamera->SetOrthographicSize(own.Size().y * perPixel.y / 2);
}

}  // namespace qm
