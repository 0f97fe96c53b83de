#pragma once

#include "core/Handle.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class Camera;
class RawImage;
class Renderer;

/// The board cat's own picture, laid over the board's frame. The cat wanders round and beyond the board, past the edge
/// of the board's view, so it is drawn apart from the board by a camera that sees only it, into a small box that
/// follows it on the screen: the board's view widened to that box, so that the cat stands over the same point of the
/// board as it would in the board's picture and shows whole wherever it stands, at the cost of its own few pixels.
class BoardCatView final : public Component {
public:
    /// `catCamera` draws the cat alone, and is this view's to switch on and off; `figure` is what it draws.
    void Show(Handle<Camera> boardCamera, Handle<Camera> catCamera, Handle<Renderer> figure);
    /// Switches its camera off and lets its texture go.
    void Hide();
    /// Where the cat shows, switched off while it does not.
    const Handle<RawImage>& View() const { return _view; }

private:
    void Bind(Fields& fields) override;
    void LateUpdate() override;
    /// After the board's camera has moved for the frame, so that the cat never trails the board.
    int ExecutionOrder() const override { return 100; }
    void OnDisable() override { Hide(); }

    /// The screen's pixels of the box round the figure, or an empty box where none of it is on the screen.
    Rect FigureBox(const Rect& board, const Rect& world) const;
    /// Lays the view over that box of the screen.
    void PlaceView(const Rect& box);

    /// Where the board's camera shows its picture.
    Handle<RawImage> _boardView;
    Handle<RawImage> _view;
    Handle<Camera> _boardCamera;
    Handle<Camera> _catCamera;
    Handle<Renderer> _figure;
    Rect _placed{};
};

}  // namespace qm
