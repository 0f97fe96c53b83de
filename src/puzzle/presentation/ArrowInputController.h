#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/Event.h"
#include "core/Math.h"
#include "engine/scene/Component.h"

namespace qm {

class ArrowCameraController;
class ArrowCore;
class ArrowPathPreview;
class Camera;
class GridArrowBoard;
class RawImage;
struct Touch;

/// Turns fingers into play: a tap launches an arrow, a hold shows its way, a drag pans and a pinch zooms.
///
/// Normally the window shows the camera's picture in a game view and drives this once a frame. Without a window it
/// reads the screen directly, and then only taps and holds.
class ArrowInputController final : public Component {
public:
    static constexpr float HoldThreshold = 0.3f;
    static constexpr float DirectDragThreshold = 10;

    /// Gives the screen position of a tap in the game view.
    Event<Vec2> OnTapDetected;
    /// A tap is about to act on this arrow.
    Event<Handle<ArrowCore>> OnArrowInteractionDetected;
    /// A press on the board that the press rule refused, as it came down or at its lift: it reaches no arrow, but it
    /// was still a touch on the board.
    Event<> OnRefusedPress;
    Event<> OnPinchZoomDetected;

    // All four are given world points.

    /// True keeps a tap from launching anything.
    std::function<bool(Vec2)> WorldPositionInterceptor;
    /// True claims the whole gesture, which then goes to the two handlers.
    std::function<bool(Vec2)> PointerDownInterceptor;
    std::function<void(Vec2)> DragUpdateHandler;
    std::function<void(Vec2)> DragEndHandler;

    /// The board cat stands on that arrow, for the debug log.
    std::function<bool(const ArrowCore&)> StandsOnArrow;

    void SetCamera(Handle<Camera> camera) { _targetCamera = std::move(camera); }
    void SetDirectInput(bool enabled) { _useDirectInput = enabled; }
    /// `gameView` shows the whole of the camera's picture. The threshold is in screen pixels.
    void SetRenderTextureInput(Handle<RawImage> gameView, Handle<ArrowCameraController> cameraController,
                               float dragThreshold = 8, float mouseZoomSpeed = 1);
    void ClearRenderTextureInput();
    /// Where the board cat is drawn over the board's frame, past the game view: there a press that lands on its figure
    /// is the cat's, as on the board, and any other is no gesture of the board's.
    void SetBoardCatView(Handle<RawImage> view) { _boardCatView = std::move(view); }
    void ProcessRenderTextureInput();
    /// For a frame in which the board hears no finger: one that comes down now is no gesture of the board's, even if
    /// it is still down once the board hears again, and the gesture in progress ends with no tap.
    void RefuseRenderTextureInput();
    bool IsInputEnabled() const { return _isInputEnabled; }
    void SetInputEnabled(bool enabled);
    /// Forgets the gesture in progress.
    void ClearPointerState();
    void CancelHold();

    bool IsAllPathPreviewEnabled() const;
    void SetAllPathPreviewEnabled(bool enabled);

    /// Of the arrows under a finger, the nearest that is free, or else the nearest.
    Handle<ArrowCore> FindBestArrowForClick(Vec2 worldPoint) const;
    /// Does what a tap there would.
    void HandleWorldPositionInput(Vec2 worldPoint);

    Vec2 ScreenToArrowWorld(Vec2 screenPoint) const;
    Vec2 ArrowWorldToScreen(Vec2 worldPoint) const;
    /// In direct mode the game view is the screen.
    bool IsInsideGameView(Vec2 screenPoint) const;
    /// What the board's own screen lays over the board there (a cue at its edge, a mark), which catches a press.
    Handle<SceneObject> MarkOverBoardAt(Vec2 screenPoint) const;
    /// Past the game view, over the frame where the board cat may show, and under none of the screen's buttons.
    bool IsOverBoardCatView(Vec2 screenPoint) const;

private:
    /// `OnMark`: pressed on what the screen lays over the board, which may become a pan but is never a tap.
    enum class Gesture { None, Pressed, OnMark, Panning, Spent, Intercepted };

    void Bind(Fields& fields) override;
    void Update() override;

    void ProcessZoom();
    void NotifyPinchZoomDetectedIfCameraUnlocked();
    void ProcessPointer(const Touch& touch);
    /// `pressedAt` is when the finger came down, on the unscaled clock.
    void HandlePointerDown(Vec2 screenPoint, double pressedAt);
    void HandlePointerDownOverFrame(Vec2 screenPoint, double pressedAt);
    void HandlePointerMove(Vec2 screenPoint);
    void HandlePointerUp(const Touch& release);
    /// Ends the gesture without a tap.
    void EndGesture();
    void SetInteracting(bool isInteracting);
    void UpdateHoldTimer();
    Handle<ArrowCore> FindArrowAt(Vec2 worldPoint) const;
    /// Keeps, once a frame, where the camera stands as the frame begins: where the screen has shown it since.
    void NoteShownView();
    /// The board point under a screen point as the screen showed the board at that moment.
    Vec2 ScreenToArrowWorldAt(Vec2 screenPoint, double moment) const;
    /// `view` is the part of the world that the camera shows.
    Vec2 ScreenToArrowWorld(Vec2 screenPoint, const Rect& view) const;
    void TryLaunchArrow(const Handle<ArrowCore>& arrow);
    /// Says what a tap on it is about to do, for the debug log.
    void LogTap(const ArrowCore& arrow) const;

    Handle<Camera> _targetCamera;
    Handle<GridArrowBoard> _board;
    Handle<ArrowPathPreview> _pathPreview;

    Handle<RawImage> _gameView;
    Handle<RawImage> _boardCatView;
    Handle<ArrowCameraController> _cameraController;
    bool _useDirectInput = true;
    bool _isInputEnabled = true;
    float _dragThreshold = DirectDragThreshold;
    float _mouseZoomSpeed = 1;

    Gesture _gesture = Gesture::None;
    Vec2 _pointerDownScreenPosition{0, 0};
    Vec2 _lastScreenPosition{0, 0};
    /// None unless two fingers are pinching.
    std::optional<float> _lastPinchDistance;
    Handle<ArrowCore> _holdTarget;
    double _holdStartTime = 0;
    bool _isHoldPreviewActive = false;

    /// Where the camera stood in a frame that was on the screen, and from when it was shown there.
    struct ShownView {
        int64_t Frame = -1;
        double ShownAt = 0;
        Rect World{};
    };
    /// The frame before and this one, oldest first.
    std::array<ShownView, 2> _shownViews{};
};

}  // namespace qm
