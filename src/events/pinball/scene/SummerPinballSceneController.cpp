/*
 * Relays the board's landings and bumper touches through this component's own events, passes
 * spawn, gauge and pop requests to the board, and fits the camera to the screen. Setup has to come
 * first: it stores the viewport rectangle, fits the camera and subscribes to the board, and
 * Cleanup undoes the subscriptions. LateUpdate repeats the fit when the screen size changes.
 * Without a board, requests do nothing and queries come back empty, false or zero.
 */
#include "events/pinball/scene/SummerPinballSceneController.h"

#include <limits>

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "events/pinball/scene/SummerPinballGameBoard.h"

namespace qm {
namespace {

// The smallest positive normal float. Tests written as !(x > Tiny) turn away zero, negative values
// and NaN together, which x <= Tiny would not do for NaN.
constexpr float Tiny = std::numeric_limits<float>::min();

}  // namespace

QM_COMPONENT(SummerPinballSceneController);

void SummerPinballSceneController::Bind(Fields& fields) {
    fields.Optional("_board", _board);
    fields.Optional("_anchorCamera", _anchorCamera);
    fields.Value("_minVisibleWorldWidth", _minVisibleWorldWidth);
    fields.Value("_viewportPaddingPixels", _viewportPaddingPixels);
}

// The fit and ToScreen both take their camera from here, so screen points match the view that was
// fitted.
Handle<Camera> SummerPinballSceneController::AnchorCamera() const {
    return _anchorCamera ? _anchorCamera : Camera::Main();
}

// May be called again with another viewport: the fit is redone, but the board's events are
// subscribed to only once, so a landing is not raised twice.
void SummerPinballSceneController::Setup(Handle<UIRect> boardViewport) {
    if (!_board) {
        Log::Error("[SummerPinballSceneController] _board가 배선되지 않았다. 발사·출구 판정이 동작하지 않는다.");
        return;
    }
    _boardViewport = std::move(boardViewport);
    ApplyCameraFit();
    if (_isSubscribed) return;
    _isSubscribed = true;
    _board->OnOutletResolved.Subscribe(this,
                                       [this](int shotId, int outlet) { OnOutletResolved.Raise(shotId, outlet); });
    _board->OnBumperHit.Subscribe(this, [this](int bumper) { OnBumperHit.Raise(bumper); });
}

// Also drops everyone who listens to this component's own events, so listeners must subscribe
// again before the next Setup.
void SummerPinballSceneController::Cleanup() {
    if (_isSubscribed && _board) {
        _board->OnOutletResolved.Unsubscribe(this);
        _board->OnBumperHit.Unsubscribe(this);
    }
    _isSubscribed = false;
    OnOutletResolved.Clear();
    OnBumperHit.Clear();
}

void SummerPinballSceneController::LateUpdate() {
    if (_board && Screen::Size() != _lastFittedScreenSize) ApplyCameraFit();
}

void SummerPinballSceneController::ApplyCameraFit() {
    // Stored before the checks below, so a fit that fails logs its error once for this screen size
    // and not on every LateUpdate.
    _lastFittedScreenSize = Screen::Size();
    const Handle<Camera> camera = AnchorCamera();
    if (!camera) {
        Log::Error("[SummerPinballSceneController] 기준 카메라가 없다. 카메라 맞춤을 할 수 없다.");
        return;
    }
    if (!(_minVisibleWorldWidth > Tiny)) {
        Log::Error("[SummerPinballSceneController] _minVisibleWorldWidth가 {}다. 0보다 커야 한다.",
                   _minVisibleWorldWidth);
        return;
    }
    const float aspect = camera->Aspect();
    if (!(aspect > Tiny)) {
        Log::Error("[SummerPinballSceneController] {}의 aspect가 {}다. 카메라 맞춤을 할 수 없다.",
                   camera->Object().Name(), aspect);
        return;
    }
    const Vec2 screen(_lastFittedScreenSize);
    const auto viewport = TryGetViewportScreenRect();
    const auto bounds = _board ? _board->TryGetWorldBounds() : std::nullopt;
    if (viewport && bounds && bounds->Height() > Tiny && viewport->Height() - 2 * _viewportPaddingPixels > 1) {
        const float available = viewport->Height() - 2 * _viewportPaddingPixels;
        // The smaller scale lets both the width and the height fit. On a 1080x1920 screen with a
        // width of 10.8, the first gives 100 pixels per unit; 1200 free pixels for a board 15 high
        // give 80, so 80 wins.
        const float pixelsPerUnit = std::min(screen.x / _minVisibleWorldWidth, available / bounds->Height());
        if (!(pixelsPerUnit > Tiny)) {
            Log::Error("[SummerPinballSceneController] 계산된 px/world가 {}다. 카메라 맞춤을 건너뛴다.", pixelsPerUnit);
            return;
        }
        // The orthographic size is half the visible height in world units: 1920 * 0.5 / 80 = 12.
        camera->SetOrthographicSize(screen.y * 0.5f / pixelsPerUnit);
        Vec3 position = camera->Object().Position();
        const float viewportMiddle = viewport->Min.y + viewport->Height() * 0.5f;
        // Moves the camera the opposite way to the viewport's offset. With a viewport middle at
        // 950 and a screen middle at 960, the camera goes 10 / 80 = 0.125 units above the board's
        // centre, and the board appears 10 pixels lower.
        position.y = bounds->Center().y - (viewportMiddle - screen.y * 0.5f) / pixelsPerUnit;
        camera->Object().SetPosition(position);
        return;
    }
    // Without the window's rectangle, at least keep the board's width in view.
    const float size = _minVisibleWorldWidth / (aspect + aspect);
    // Only ever widens the view; a camera that already shows enough keeps its size. At an aspect
    // of 0.5625, a width of 10.8 needs 9.6.
    if (camera->OrthographicSize() < size) camera->SetOrthographicSize(size);
}

std::optional<Rect> SummerPinballSceneController::TryGetViewportScreenRect() const {
    if (!_boardViewport) return std::nullopt;
    if (!_boardViewport->OwningCanvas()) {
        Log::Error("[SummerPinballSceneController] 보드 뷰포트가 캔버스 하위가 아니다. 화면 영역을 구할 수 없다.");
        return std::nullopt;
    }
    const Rect rect = _boardViewport->ScreenBounds();
    // A rectangle of one pixel or less either way counts as none, and ApplyCameraFit then falls
    // back to the width alone.
    if (!(rect.Width() > 1 && rect.Height() > 1)) return std::nullopt;
    return rect;
}

std::optional<int> SummerPinballSceneController::TrySpawnBall(int shotId) {
    return _board ? _board->TrySpawnBall(shotId) : std::nullopt;
}

bool SummerPinballSceneController::CanSpawn() const {
    return _board && _board->CanSpawn();
}

void SummerPinballSceneController::SetBoardVisible(bool visible) {
    if (_board) _board->Object().SetActive(visible);
}

void SummerPinballSceneController::SetBumperGauge(int bumperIndex, int filled, int total) {
    if (_board) _board->SetBumperGauge(bumperIndex, filled, total);
}

void SummerPinballSceneController::PlayOutletLandPop(int outletIndex, float punchScale, float duration) {
    if (_board) _board->PlayOutletLandPop(outletIndex, punchScale, duration);
}

// Takes an optional so that a board lookup that found nothing passes straight through as no screen
// point.
std::optional<Vec2> SummerPinballSceneController::ToScreen(std::optional<Vec3> world) const {
    const Handle<Camera> camera = AnchorCamera();
    if (!world || !camera) return std::nullopt;
    return camera->WorldToScreenPoint(Vec2(*world));
}

std::optional<Vec2> SummerPinballSceneController::TryGetBumperScreenPosition(int bumperIndex) const {
    return _board ? ToScreen(_board->TryGetBumperWorldPosition(bumperIndex)) : std::nullopt;
}

std::optional<Vec2> SummerPinballSceneController::TryGetOutletScreenPosition(int outletIndex) const {
    return _board ? ToScreen(_board->TryGetOutletWorldPosition(outletIndex)) : std::nullopt;
}

int SummerPinballSceneController::BumperCount() const {
    return _board ? _board->BumperCount() : 0;
}

}  // namespace qm
