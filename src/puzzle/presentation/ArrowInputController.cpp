/*
 * Sorts touches and the mouse wheel into gestures for the board and acts on the arrow a tap lands
 * on. Touches come in through Update in direct mode or through ProcessRenderTextureInput with a
 * game view, and both lead to ProcessPointer. A press sets the one gesture state, moves may change
 * it, and a lift or a cancel ends it through EndGesture, which also tells the camera and the drag
 * handler. Presses are mapped through the camera view noted at the start of a frame, so
 * NoteShownView has to run before the camera moves.
 */
#include "puzzle/presentation/ArrowInputController.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/play/ArrowScene.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowPathPreview.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"

namespace qm {
namespace {

// With no window manager, or with nothing on its stack, nothing blocks; the play window itself
// does not count as blocking either.
bool IsBlockingWindowOnTop() {
    if (!UIManager::HasInstance()) return false;
    const std::string top = UIManager::Instance()->GetTopWindowId();
    return !top.empty() && top != WindowIds::PlayArrowCore;
}

/// What an arrow is doing, in the debug log's words.
std::string_view Describe(const ArrowCore& arrow) {
    // Tested before the state, so an arrow still drawing in is reported as that whatever state it
    // holds.
    if (arrow.IsPlayingSpawnReveal()) return "drawing in";
    switch (arrow.State()) {
        case ArrowState::Idle: return "resting";
        // One on its way out blocks nothing from its launch; one that will collide blocks on the way.
        case ArrowState::Moving: return arrow.IsObstacle() ? "moving to a collision" : "leaving";
        case ArrowState::Rewinding: return "rewinding";
        case ArrowState::StoppedInPath: return "stopped";
    }
    return "";
}

}  // namespace

QM_COMPONENT(ArrowInputController);

void ArrowInputController::Bind(Fields& fields) {
    fields.Required("_targetCamera", _targetCamera);
    fields.Required("_board", _board);
    fields.Optional("_pathPreview", _pathPreview);
}

void ArrowInputController::SetRenderTextureInput(Handle<RawImage> gameView,
                                                 Handle<ArrowCameraController> cameraController, float dragThreshold,
                                                 float mouseZoomSpeed) {
    // Has to come before the new view and camera controller are stored: a gesture still open is
    // then ended on the old controller, and its last point is mapped through the old view.
    ClearPointerState();
    _gameView = std::move(gameView);
    _cameraController = std::move(cameraController);
    // Kept at one pixel or more. The drag test uses >=, so a threshold of 0 would turn a move of
    // no distance into a drag.
    _dragThreshold = std::max(dragThreshold, 1.f);
    _mouseZoomSpeed = mouseZoomSpeed;
}

void ArrowInputController::ClearRenderTextureInput() {
    // Without a game view the class is back in direct mode, with the direct threshold and the
    // default wheel speed.
    SetRenderTextureInput(nullptr, nullptr, DirectDragThreshold);
    _boardCatView = nullptr;
}

void ArrowInputController::SetInputEnabled(bool enabled) {
    _isInputEnabled = enabled;
    if (!enabled) ClearPointerState();
}

void ArrowInputController::ClearPointerState() {
    // Reset before EndGesture, which tells the camera that it is still being handled for as long
    // as a pinch distance is kept.
    _lastPinchDistance.reset();
    EndGesture();
}

bool ArrowInputController::IsAllPathPreviewEnabled() const {
    return _pathPreview && _pathPreview->IsShowingAll();
}

void ArrowInputController::SetAllPathPreviewEnabled(bool enabled) {
    if (!_pathPreview) return;
    // Ends a hold's own preview first. Left active, its later cancel would hide the lines of all
    // arrows when the finger lifts.
    CancelHold();
    enabled ? _pathPreview->ShowAll() : _pathPreview->Hide();
}

// Between the screen and the board.

Vec2 ArrowInputController::ScreenToArrowWorld(Vec2 screenPoint) const {
    return ScreenToArrowWorld(screenPoint, _targetCamera->WorldRect());
}

// Takes the point as a fraction of the shown picture and applies that to the world rectangle. A
// local point halfway across the picture gives 0.5, which in a view from x = -4 that is 8 wide is
// x = 0. The fraction is not clamped, so points past the picture go on in the same scale, as
// presses on the cat over the frame need.
Vec2 ArrowInputController::ScreenToArrowWorld(Vec2 screenPoint, const Rect& view) const {
    Vec2 viewport = screenPoint / Vec2(_targetCamera->PixelSize());
    if (_gameView) {
        const UIRect& shown = _gameView->Rect();
        // An empty rectangle would mean a division by zero.
        if (shown.LocalRect().IsEmpty()) return Vec2(0);
        viewport = (shown.ScreenToLocal(screenPoint) - shown.LocalRect().Min) / shown.LocalRect().Size();
    }
    return view.Min + viewport * view.Size();
}

void ArrowInputController::NoteShownView() {
    // The first call in a frame wins, so the several entry points may all call this; a later call
    // would record a camera that may have moved since.
    if (!_targetCamera || _shownViews[1].Frame == Time::FrameCount()) return;
    // As a frame begins the camera stands where the last one drew it, a picture on the screen since that one ended.
    _shownViews = {_shownViews[1], {Time::FrameCount(), Time::UnscaledNow(), _targetCamera->WorldRect()}};
}

Vec2 ArrowInputController::ScreenToArrowWorldAt(Vec2 screenPoint, double moment) const {
    // A finger that came down before this frame began was aimed at the frame before's picture, which a slow frame
    // left on the screen for long while the camera moved on, as it does in the look at the whole board.
    const auto& [before, current] = _shownViews;
    // The earlier view counts only if it is from the very frame before. With frame 100 noted, then
    // frame 101 at 20.00 s, a press at 19.95 s is mapped through frame 100's view and one at 20.00
    // s through the camera as it stands.
    const bool sawFrameBefore =
        current.Frame == Time::FrameCount() && before.Frame == current.Frame - 1 && moment < current.ShownAt;
    return sawFrameBefore ? ScreenToArrowWorld(screenPoint, before.World) : ScreenToArrowWorld(screenPoint);
}

Vec2 ArrowInputController::ArrowWorldToScreen(Vec2 worldPoint) const {
    if (!_gameView) return _targetCamera->WorldToScreenPoint(worldPoint);
    const UIRect& view = _gameView->Rect();
    return view.LocalToScreen(view.LocalRect().Min +
                              _targetCamera->WorldToViewportPoint(worldPoint) * view.LocalRect().Size());
}

bool ArrowInputController::IsInsideGameView(Vec2 screenPoint) const {
    if (_gameView) return _gameView->Rect().ContainsScreenPoint(screenPoint);
    return Rect{Vec2(0), Screen::Size()}.Contains(screenPoint);
}

// The raycast comes last, after the cheaper tests. A hit on nothing leaves the press to the cat;
// otherwise the thing hit must belong to the game view's own window and have no selectable control
// on it or above it in the hierarchy.
bool ArrowInputController::IsOverBoardCatView(Vec2 screenPoint) const {
    if (!_gameView || !_boardCatView || !_boardCatView->IsEnabled() || IsInsideGameView(screenPoint) ||
        !_boardCatView->Rect().ContainsScreenPoint(screenPoint))
        return false;
    const auto hit = UIRaycast::Topmost(screenPoint);
    if (!hit || !hit->Object) return true;
    const auto screen = _gameView->Object().GetComponentInParent<UIWindow>();
    return screen && hit->Object->IsWithin(screen->Object()) && !hit->Object->GetComponentInParent<Selectable>();
}

// Gestures.

void ArrowInputController::Update() {
    // Noted in either mode, so the frame before is on record when a press comes.
    NoteShownView();
    if (_useDirectInput && !_gameView && Input::TouchCount() > 0) ProcessPointer(Input::Touches()[0]);
}

void ArrowInputController::ProcessRenderTextureInput() {
    NoteShownView();
    if (!_gameView) return;
    if (!_isInputEnabled) return RefuseRenderTextureInput();
    if (_cameraController) ProcessZoom();
    // Exactly one finger makes a gesture. A second one ends it without a tap, and the finger left
    // after a pinch does nothing until it is pressed anew.
    if (Input::TouchCount() == 1) {
        ProcessPointer(Input::Touches()[0]);
    } else if (_gesture != Gesture::None) {
        EndGesture();
    }
}

void ArrowInputController::RefuseRenderTextureInput() {
    NoteShownView();
    // A card that came over the board took the finger that was on it: lifted once the card has gone, it is no tap.
    if (_gesture != Gesture::None || _lastPinchDistance) ClearPointerState();
}

void ArrowInputController::ProcessZoom() {
    const std::span<const Touch> touches = Input::Touches();
    if (touches.size() >= 2 && (IsInsideGameView(touches[0].Position) || IsInsideGameView(touches[1].Position))) {
        const float distance = glm::distance(touches[0].Position, touches[1].Position);
        // The first frame of a pinch only stores its distance and announces it; later frames zoom
        // by the change, so 200 and then 230 pixels gives +30.
        if (const auto previous = std::exchange(_lastPinchDistance, distance))
            return _cameraController->HandlePinchZoomDelta(distance - *previous);
        SetInteracting(true);
        return NotifyPinchZoomDetectedIfCameraUnlocked();
    }
    // Runs once, in the first frame after the pinch has ended.
    if (std::exchange(_lastPinchDistance, std::nullopt)) SetInteracting(false);
    if (std::abs(Input::Wheel()) > 0.001f && IsInsideGameView(Input::PointerPosition())) {
        _cameraController->HandleMouseZoomDelta(Input::Wheel() * _mouseZoomSpeed);
        NotifyPinchZoomDetectedIfCameraUnlocked();
    }
}

// Relies on the camera controller being set, which is checked before ProcessZoom is called.
void ArrowInputController::NotifyPinchZoomDetectedIfCameraUnlocked() {
    if (!_cameraController->IsInputLocked()) OnPinchZoomDetected.Raise();
}

void ArrowInputController::SetInteracting(bool isInteracting) {
    if (_cameraController) _cameraController->SetInteracting(isInteracting);
}

void ArrowInputController::ProcessPointer(const Touch& touch) {
    if (touch.Phase == TouchPhase::Began) {
        // Judged at the moment the finger came down, however late the frame that reads it; one on a board that has
        // only just come is judged again at its lift, where the arrow is chosen.
        const PressVerdict verdict = PressRule::Judge(touch);
        const bool mayTake = verdict == PressVerdict::Taken || verdict == PressVerdict::Early;
        const bool isOnBoard = IsInsideGameView(touch.Position) || IsOverBoardCatView(touch.Position);
        // Refused presses are reported only for the board, and not while a window covers it.
        if (isOnBoard && !mayTake) {
            if (!IsBlockingWindowOnTop()) OnRefusedPress.Raise();
            return EndGesture();
        }
        return HandlePointerDown(touch.Position, touch.PressedAt);
    }
    // Skips the rest of a touch whose press was not accepted.
    if (_gesture == Gesture::None) return;
    if (touch.Phase == TouchPhase::Ended) return HandlePointerUp(touch);
    if (touch.Phase == TouchPhase::Canceled) return EndGesture();
    if (touch.Phase == TouchPhase::Moved) HandlePointerMove(touch.Position);
    // Comes after the move, so a finger that has just passed the drag threshold has lost its hold
    // target and cannot open a preview in the same frame.
    UpdateHoldTimer();
}

void ArrowInputController::HandlePointerDown(Vec2 screenPoint, double pressedAt) {
    // Closes a gesture whose end was never seen, so its drag handler still gets its end call.
    EndGesture();
    if (IsOverBoardCatView(screenPoint) && !IsBlockingWindowOnTop())
        return HandlePointerDownOverFrame(screenPoint, pressedAt);
    if (_gameView && (!IsInsideGameView(screenPoint) || IsBlockingWindowOnTop())) {
        if (IsInsideGameView(screenPoint))
            Log::Debug("[ArrowInputController] Press at {:.0f} under a window", screenPoint);
        return;
    }
    _pointerDownScreenPosition = _lastScreenPosition = screenPoint;
    SetInteracting(true);
    // A mark is no button, but the board goes on beneath it: a drag from there still moves the board.
    if (const auto mark = MarkOverBoardAt(screenPoint)) {
        _gesture = Gesture::OnMark;
        return Log::Debug("[ArrowInputController] Press at {:.0f} on {}, over the board: it reaches no arrow",
                          screenPoint, mark->Name());
    }
    const Vec2 world = ScreenToArrowWorldAt(screenPoint, pressedAt);
    if (const Vec2 now = ScreenToArrowWorld(screenPoint); world != now)
        Log::Debug(
            "[ArrowInputController] Press at {:.0f} came down {:.3f} s before its frame, as the frame before showed "
            "the board: at {:.2f} on it, where the camera now shows {:.2f}",
            screenPoint, Time::UnscaledNow() - pressedAt, world, now);
    // The interceptor is asked before any arrow is looked up, so a claimed press sets no hold
    // target.
    _gesture = PointerDownInterceptor && PointerDownInterceptor(world) ? Gesture::Intercepted : Gesture::Pressed;
    if (_gesture == Gesture::Intercepted)
        return Log::Debug("[ArrowInputController] Press at {:.0f} taken by the board cat", screenPoint);
    if (const auto game = ArrowScene::Find().GameController; game && game->DrawingInCount() > 0)
        Log::Debug("[ArrowInputController] Press at {:.0f} while {} arrows are still drawing in", screenPoint,
                   game->DrawingInCount());
    // With all paths shown there is nothing for a hold to add; a tap in the game view then finds
    // its arrow at the lift.
    if (IsAllPathPreviewEnabled()) return;
    // The hold target is also the arrow that a tap launches, so it is chosen here even for a short
    // press.
    if (const auto arrow = FindArrowAt(world); arrow && arrow->CanProcessClickInput()) {
        _holdTarget = arrow;
        _holdStartTime = Time::UnscaledNow();
    }
}

void ArrowInputController::HandlePointerDownOverFrame(Vec2 screenPoint, double pressedAt) {
    // The board's picture ends at the frame, but the cat is drawn on over it: only the cat hears a press there.
    if (!PointerDownInterceptor || !PointerDownInterceptor(ScreenToArrowWorldAt(screenPoint, pressedAt))) return;
    _pointerDownScreenPosition = _lastScreenPosition = screenPoint;
    SetInteracting(true);
    _gesture = Gesture::Intercepted;
    Log::Debug("[ArrowInputController] Press at {:.0f} taken by the board cat, over the frame", screenPoint);
}

Handle<SceneObject> ArrowInputController::MarkOverBoardAt(Vec2 screenPoint) const {
    if (!_gameView) return nullptr;
    const auto hit = UIRaycast::Topmost(screenPoint);
    // Nothing hit, or a hit inside the game view, means that the board itself is on top.
    if (!hit || !hit->Object || hit->Object->IsWithin(_gameView->Object())) return nullptr;
    const auto screen = _gameView->Object().GetComponentInParent<UIWindow>();
    return screen && hit->Object->IsWithin(screen->Object()) ? hit->Object : nullptr;
}

void ArrowInputController::HandlePointerMove(Vec2 screenPoint) {
    // Stored for every gesture. The move that turns a press into a pan is not applied itself, so
    // the board starts from there and does not jump by the threshold.
    const Vec2 previous = std::exchange(_lastScreenPosition, screenPoint);
    if (_gesture == Gesture::Intercepted && DragUpdateHandler) {
        DragUpdateHandler(ScreenToArrowWorld(screenPoint));
    } else if (_gesture == Gesture::Panning && _cameraController) {
        _cameraController->HandlePanDelta(ScreenToArrowWorld(screenPoint) - ScreenToArrowWorld(previous));
    } else if ((_gesture == Gesture::Pressed || _gesture == Gesture::OnMark) &&
               glm::distance(screenPoint, _pointerDownScreenPosition) >= _dragThreshold) {
        // Sliding off a previewed arrow means "not this one", and must not move the board.
        _gesture = _isHoldPreviewActive ? Gesture::Spent : Gesture::Panning;
        CancelHold();
    }
}

void ArrowInputController::HandlePointerUp(const Touch& release) {
    const Vec2 screenPoint = release.Position;
    const bool isTap = _gesture == Gesture::Pressed;
    // Copied because EndGesture clears the target; the last position is set before that call so
    // that the drag handler is given the lift point.
    const Handle<ArrowCore> held = _holdTarget;
    _lastScreenPosition = screenPoint;
    const Gesture gesture = _gesture;
    EndGesture();
    if (gesture == Gesture::Panning || gesture == Gesture::Spent)
        Log::Debug("[ArrowInputController] Press from {:.0f} to {:.0f} was a drag", _pointerDownScreenPosition,
                   screenPoint);
    // A hold that showed its preview and did not slide off is still Pressed, so lifting it
    // launches the arrow.
    if (!isTap || !IsInsideGameView(screenPoint)) return;
    if (!PressRule::TakesAtLift(release)) {
        OnRefusedPress.Raise();
        return Log::Debug("[ArrowInputController] Tap at {:.0f} lifted before the board had stood", screenPoint);
    }

    const Vec2 world = ScreenToArrowWorld(screenPoint);
    const bool isIntercepted = WorldPositionInterceptor && WorldPositionInterceptor(world);
    // Raised even when the interceptor takes the tap, but not in direct mode.
    if (_gameView) OnTapDetected.Raise(screenPoint);
    if (isIntercepted) return;
    // The arrow under the press is preferred to whatever lies under the lift, as the finger may
    // have slid a little below the threshold.
    if (held) return TryLaunchArrow(held);
    if (!_gameView) return;
    // Chosen anew where the finger lifts: an arrow drawn in since the press, seen whole now, takes the tap.
    const Handle<ArrowCore> picked = FindArrowAt(world);
    if (!picked) return Log::Debug("[ArrowInputController] Tap at {:.0f} found no arrow", screenPoint);
    TryLaunchArrow(picked);
}

void ArrowInputController::EndGesture() {
    CancelHold();
    // If a second finger has just begun a pinch, the camera stays in its handled state though the
    // one-finger gesture is over.
    SetInteracting(_lastPinchDistance.has_value());
    // The state is cleared before the handler runs, so a handler that ends the gesture again is
    // not called twice. Cancelled drags come through here too.
    if (std::exchange(_gesture, Gesture::None) == Gesture::Intercepted && DragEndHandler && _targetCamera)
        DragEndHandler(ScreenToArrowWorld(_lastScreenPosition));
}

void ArrowInputController::UpdateHoldTimer() {
    // Opens the preview once per hold, on the unscaled clock: a hold begun at 12.00 s shows
    // nothing at 12.25 and its path at 12.35.
    if (!_holdTarget || _isHoldPreviewActive || Time::UnscaledNow() - _holdStartTime < HoldThreshold) return;
    _isHoldPreviewActive = true;
    if (_pathPreview) _pathPreview->Show(_holdTarget);
}

void ArrowInputController::CancelHold() {
    // Hides only what the hold itself opened.
    if (std::exchange(_isHoldPreviewActive, false) && _pathPreview) _pathPreview->Hide();
    _holdTarget = nullptr;
}

// Arrows.

Handle<ArrowCore> ArrowInputController::FindBestArrowForClick(Vec2 worldPoint) const {
    std::vector<Handle<ArrowCore>> candidates;
    for (const auto& collider : Physics::OverlapPoint(worldPoint, _board->Tuning().ClickLayerMask())) {
        const auto arrow = collider->Object().GetComponentInParent<ArrowCore>();
        if (arrow && arrow->CanProcessClickInput()) candidates.push_back(arrow);
    }
    if (candidates.empty()) return nullptr;
    // The id breaks ties, so arrows at equal distance do not depend on the order that physics
    // returns them in.
    std::ranges::sort(candidates, {}, [worldPoint](const Handle<ArrowCore>& arrow) {
        return std::pair(arrow->GetClosestVertexDistanceSqr(worldPoint), arrow->ArrowId());
    });
    // Searches in order of distance. If arrow 7 at 0.04 is blocked and arrow 3 at 0.09 would
    // escape, 3 is taken; if neither would, 7 is. An arrow with a custom travel path never counts
    // as free, but may still win as the nearest.
    const auto free = std::ranges::find_if(
        candidates, [](const auto& arrow) { return !arrow->HasCustomTravelPath() && arrow->WouldEscape(); });
    return free == candidates.end() ? candidates.front() : *free;
}

Handle<ArrowCore> ArrowInputController::FindArrowAt(Vec2 worldPoint) const {
    if (const auto best = FindBestArrowForClick(worldPoint)) return best;
    // A finger that misses every arrow may still be on a dot; the arrow whose body covers the
    // dot's position is then meant. It is not asked whether it takes clicks, so callers that care
    // must ask.
    const auto dots = Physics::OverlapPoint(worldPoint, _board->Tuning().PointLayerMask());
    if (dots.empty()) return nullptr;
    const auto bodies = Physics::OverlapPoint(dots.front()->Object().Position(), _board->Tuning().ArrowLayerMask());
    return bodies.empty() ? nullptr : bodies.front()->Object().GetComponentInParent<ArrowCore>();
}

void ArrowInputController::HandleWorldPositionInput(Vec2 worldPoint) {
    // Goes straight to the launch, past the press rule and the interceptors.
    if (const auto arrow = FindArrowAt(worldPoint)) TryLaunchArrow(arrow);
}

void ArrowInputController::TryLaunchArrow(const Handle<ArrowCore>& arrow) {
    // Raised before the null check, so listeners have to expect an empty handle.
    OnArrowInteractionDetected.Raise(arrow);
    if (!arrow) return;
    const bool isStopped = arrow->State() == ArrowState::StoppedInPath;
    if (arrow->IsTouchSelectSfxEnabled && (isStopped || arrow->State() == ArrowState::Idle)) PlayArrowHitSfx();
    arrow->PlayClickPunch();
    // Logged before the arrow acts, while its state and path are still those of the tap. The level
    // is tested first to spare the path calculation.
    if (Log::Filter() <= LogLevel::Debug) LogTap(*arrow);
    isStopped ? arrow->TryReturn() : arrow->TryLaunch();
}

void ArrowInputController::LogTap(const ArrowCore& arrow) const {
    const Vec2 screen = _lastScreenPosition;
    if (arrow.State() != ArrowState::Idle)
        return Log::Debug("[ArrowInputController] Tap at {:.0f} on arrow {}, {}", screen, arrow.ArrowId(),
                          arrow.State());
    if (!arrow.CanProcessClickInput())
        return Log::Debug("[ArrowInputController] Tap at {:.0f} on arrow {}, which takes no tap", screen,
                          arrow.ArrowId());
    // The arrow is idle here, so this is the path that its launch would meet.
    const PathResult ahead = arrow.CalculatePath();
    if (!ahead.IsCollision)
        return Log::Debug("[ArrowInputController] Tap at {:.0f} launches arrow {}", screen, arrow.ArrowId());
    const Handle<ArrowCore>& blocker = ahead.CollidedArrow;
    if (!blocker)
        return Log::Debug("[ArrowInputController] Tap at {:.0f} launches arrow {}, blocked by -1", screen,
                          arrow.ArrowId());
    const bool isUnderCat = StandsOnArrow && StandsOnArrow(*blocker);
    Log::Debug("[ArrowInputController] Tap at {:.0f} launches arrow {}, blocked by {} ({}{})", screen, arrow.ArrowId(),
               blocker->ArrowId(), Describe(*blocker), isUnderCat ? ", the board cat stands on it" : "");
}

}  // namespace qm
