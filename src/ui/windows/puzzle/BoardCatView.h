#pragma once

#include "core/Handle.h"
#include "engine/scene/Component.h"

namespace qm {

class Camera;
class RawImage;

/// The board cat's own picture, laid over the board's frame. The cat wanders round and beyond the board, past the edge
/// of the board's view, so it is drawn apart from the board by a camera that sees only it: the board's view widened
/// to this rectangle, so that the cat stands over the same point of the board as it would in the board's picture and
/// shows whole wherever it stands.
class BoardCatView final : public Component {
public:
    /// `catCamera` draws the cat alone, and is this view's to switch on and off.
    void Show(Handle<Camera> boardCamera, Handle<Camera> catCamera);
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

    /// Where the board's camera shows its picture.
    Handle<RawImage> _boardView;
    Handle<RawImage> _view;
    Handle<Camera> _boardCamera;
    Handle<Camera> _catCamera;
};

}  // namespace qm
