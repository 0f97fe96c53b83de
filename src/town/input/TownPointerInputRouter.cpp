/*
 * Turns the pointer system's down, move and up events into taps, cat drags and edit gestures. A
 * press outside edit mode is kept in `_press`, and `_catGrip` tells how far it has come towards
 * carrying a cat: `Update` lifts a candidate once it was held long enough, while a move past the
 * threshold ends both the tap and the candidacy. Edit presses go straight to the edit handler and
 * leave `_press` empty. The release drops the cat or routes a tap by mode, then clears both
 * fields.
 */
#include "town/input/TownPointerInputRouter.h"

#include <utility>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/camera/TownCameraController.h"
#include "town/input/TownPointerInputSystem.h"
#include "town/land/TownTilemapSystem.h"

namespace qm {
namespace {

/// From -1 at the low edge of the screen to 1 at the high one, and 0 between the margins.
float EdgePanFactor(float position, float size, float margin, float fullSpeedMargin) {
    // The full-speed margin is clamped to the margin itself. With margin 120 and full speed at 0
    // the ramp is 120, so a pointer 30 px from the low edge gives -(120 - 30) / 120 = -0.75. With
    // full speed at 300 the clamp leaves no ramp, and the whole margin pans at full strength.
    if (margin <= 0) return 0;
    const float ramp = margin - Clamp(fullSpeedMargin, 0, margin);
    const auto intensity = [&](float edgeDistance) { return ramp > 0 ? Clamp01((margin - edgeDistance) / ramp) : 1; };
    if (position < margin) return -intensity(position);
    return size - position < margin ? intensity(size - position) : 0;
}

}  // namespace

QM_COMPONENT(TownPointerInputRouter);

void TownPointerInputRouter::Bind(Fields& fields) {
    fields.Required("_pointerInputSystem", _pointerInputSystem);
    fields.Required("_modeController", _modeController);
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Required("_targetCamera", _targetCamera);
    fields.Value("_tapMoveThreshold", _tapMoveThreshold);
    fields.Value("_catDragHoldThresholdSeconds", _catDragHoldThresholdSeconds);
    fields.Value("_edgePanMarginPixelsHorizontal", _edgePanMarginPixelsHorizontal);
    fields.Value("_edgePanMarginPixelsVertical", _edgePanMarginPixelsVertical);
    fields.Value("_edgePanFullSpeedMarginPixelsVertical", _edgePanFullSpeedMarginPixelsVertical);
    fields.Value("_edgePanMaxSpeed", _edgePanMaxSpeed);
}

void TownPointerInputRouter::RefreshBindings() {
    // A handler already found is kept; only an empty handle is looked up again.
    if (!_editInputHandler) _editInputHandler = GetComponent<ITownEditInput>();
    if (!_catInputHandler) _catInputHandler = GetComponent<ITownCatInput>();
    // A change of mode in mid-press forgets the press, so a tap begun in one mode is not routed in
    // another.
    _modeController->OnModeChanged.Subscribe(this, &TownPointerInputRouter::ResetTapTracking);
    _pointerInputSystem->OnPointerDown.Subscribe(this, &TownPointerInputRouter::HandlePointerDown);
    _pointerInputSystem->OnPointerMove.Subscribe(this, &TownPointerInputRouter::HandlePointerMove);
    _pointerInputSystem->OnPointerUp.Subscribe(this, &TownPointerInputRouter::HandlePointerUp);
}

void TownPointerInputRouter::OnDisable() {
    ResetTapTracking();
    _modeController->OnModeChanged.Unsubscribe(this);
    _pointerInputSystem->OnPointerDown.Unsubscribe(this);
    _pointerInputSystem->OnPointerMove.Unsubscribe(this);
    _pointerInputSystem->OnPointerUp.Unsubscribe(this);
}

TownInteractionMode TownPointerInputRouter::ResolveMode() const {
    const bool isEditing = _editInputHandler && _editInputHandler->IsEditMode();
    return isEditing ? TownInteractionMode::Edit : _modeController->CurrentMode();
}

void TownPointerInputRouter::HandlePointerDown(Vec2 screenPosition, int pointerId) {
    // Whatever the last gesture left behind goes first, even if this press is then refused.
    ResetTapTracking();
    if (IsTownBlockedByCorePlay() || _isExternalInputLocked || !IsCameraUsable()) return;
    if (UIRaycast::IsOverUI(screenPosition)) return;

    const TownInteractionMode mode = ResolveMode();
    if (mode == TownInteractionMode::Edit) {
        if (!_editInputHandler) return;
        const Vec3 world = ScreenToWorld(screenPosition);
        _editInputHandler->HandleEditModePointerDown(screenPosition, pointerId, WorldToCell(world), world);
        return;
    }
    _press = Press{pointerId, screenPosition, Time::UnscaledNow()};
    if (mode != TownInteractionMode::Normal || !_catInputHandler) return;
    // The cat is only a candidate here. `_press` is set above because `TryPickUpCat` measures the
    // hold from its time and position.
    if (_catInputHandler->TryBeginCatPointerDown(ScreenToWorld(screenPosition))) _catGrip = CatGrip::Candidate;
}

void TownPointerInputRouter::HandlePointerMove(Vec2 screenPosition, int pointerId) {
    if (IsTownBlockedByCorePlay()) return ResetTapTracking();
    if (_isExternalInputLocked) return;

    // Once lost, tap candidacy does not return, even if the finger comes back to where it began.
    // With a threshold of 8, a move of 6 px on both axes is about 8.5 px and already ends it.
    if (IsTracked(pointerId) && glm::distance(_press->StartScreenPosition, screenPosition) >= _tapMoveThreshold) {
        _press->IsTapCandidate = false;
        if (_catGrip == CatGrip::Candidate) {
            Log::Debug("[TownPointerInputRouter] the press moved {:.0f} px in {:.2f} s, before the cat was lifted",
                       glm::distance(_press->StartScreenPosition, screenPosition), Time::UnscaledNow() - _press->Time);
            ReleaseCat();
        }
    }
    // The checks above need no camera, so a swipe stops being a tap even while the camera is off.
    if (!IsCameraUsable()) return;
    // While the tracked finger carries a cat, its moves are kept from the edit handler.
    if (IsTracked(pointerId) && _catGrip == CatGrip::Dragging) {
        _catInputHandler->UpdateCatDrag(ScreenToWorld(screenPosition));
    } else if (_editInputHandler) {
        const Vec3 world = ScreenToWorld(screenPosition);
        _editInputHandler->HandlePointerMove(screenPosition, pointerId, WorldToCell(world), world);
    }
}

void TownPointerInputRouter::HandlePointerUp(Vec2 screenPosition, int pointerId) {
    // In a blocked town the release still reaches the edit handler, lock or not, but it neither
    // drops a cat nor counts as a tap. The reset at the end lets go of the cat.
    const bool isBlocked = IsTownBlockedByCorePlay();
    if (!isBlocked && _isExternalInputLocked) return;

    if (!isBlocked && IsTracked(pointerId) && _catGrip == CatGrip::Dragging) {
        // The drop comes before the reset below, which also calls `ResetCatDragTracking`. Without
        // a usable camera there is no drop point, and the cat handler gets only that reset.
        if (IsCameraUsable()) _catInputHandler->EndCatDrag(ScreenToWorld(screenPosition), ScreenToCell(screenPosition));
    } else {
        if (_editInputHandler) _editInputHandler->HandlePointerUp(screenPosition, pointerId);
        const bool isTap = !isBlocked && IsTracked(pointerId) && _press->IsTapCandidate;
        // The interface is tested again at the release, since a window may have come up under the
        // finger since the press.
        if (isTap && IsCameraUsable() && !UIRaycast::IsOverUI(screenPosition)) RouteTap(screenPosition);
    }
    ResetTapTracking();
}

void TownPointerInputRouter::RouteTap(Vec2 screenPosition) {
    const Vec3 world = ScreenToWorld(screenPosition);
    const Vec3Int cell = ScreenToCell(screenPosition);
    switch (ResolveMode()) {
        case TownInteractionMode::Management:
            if (_catInputHandler) _catInputHandler->TryHandleManagementModeTap(cell, world);
            break;
        case TownInteractionMode::Resell:
            if (_catInputHandler) _catInputHandler->TryHandleResellModeTap(cell, world);
            break;
        case TownInteractionMode::Paint:
            if (_catInputHandler) _catInputHandler->TryHandlePaintModeTap(cell, world);
            break;
        case TownInteractionMode::Normal:
        // `Edit` comes up here only if the edit handler entered edit mode after the press, because
        // a press made in edit mode is not tracked.
        case TownInteractionMode::Edit: RouteNormalTap(world, cell);
    }
}

void TownPointerInputRouter::RouteNormalTap(Vec3 world, Vec3Int cell) {
    // The first to take the tap ends the search: a cat comes before ripe feed, and feed before an
    // object on the cell.
    const Handle<ITownCatInput> cats = _catInputHandler;
    if (cats && cats->TryHandleCatTap(world, CameraController())) return;
    if (const auto feed = SceneServices::TryGet<IFeedHarvestTarget>(); feed && feed->TryHarvestAt(world)) return;
    if (cats && cats->TryHandleTileObjectTap(cell)) return;

    // Both hear of it, whatever the other makes of it.
    const bool isCommand = cats && cats->TryHandleCommandTap(world, cell);
    const bool isForEditor = _editInputHandler && _editInputHandler->TryHandleNonEditTap(cell);
    // The focus is cleared only by a tap that nobody took.
    if (cats && !isCommand && !isForEditor) cats->TryClearFocus(CameraController());
}

void TownPointerInputRouter::Update() {
    // Runs every frame of a drag, because an edge pan shifts the world under a resting finger. A
    // carried cat takes precedence over an edit drag.
    const bool isCarryingCat = _catGrip == CatGrip::Dragging;
    if (isCarryingCat || (_editInputHandler && _editInputHandler->IsEditDragActive())) {
        if (!IsCameraUsable()) return;
        const Vec2 pointer = Input::PointerPosition();
        // The pan is applied before the pointer is converted to world space, so that the dragged
        // piece is placed by the camera as it stands after the pan.
        ApplyEdgePan(pointer);
        if (isCarryingCat) {
            _catInputHandler->UpdateCatDrag(ScreenToWorld(pointer));
        } else {
            const Vec3 world = ScreenToWorld(pointer);
            _editInputHandler->RefreshDragPreviewToCell(WorldToCell(world), world);
        }
    } else if (_catGrip == CatGrip::Candidate) {
        TryPickUpCat();
    }
}

void TownPointerInputRouter::TryPickUpCat() {
    if (!_press || IsTownBlockedByCorePlay() || _isExternalInputLocked) return ResetTapTracking();
    // Unscaled time keeps the hold the same length when the game is slowed or paused.
    if (Time::UnscaledNow() - _press->Time < _catDragHoldThresholdSeconds || !IsCameraUsable()) return;
    // The cat is sought where the press began, not where the finger has drifted to within the
    // threshold.
    _catInputHandler->BeginCatDrag(ScreenToWorld(_press->StartScreenPosition), CameraController());
    // If the handler starts no drag, the grip stays `Candidate` and the next frame tries again.
    if (_catInputHandler->IsCatDragActive()) _catGrip = CatGrip::Dragging;
}

void TownPointerInputRouter::ApplyEdgePan(Vec2 screenPosition) const {
    const Vec2 screen = Screen::Size();
    const Vec2 factor(
        EdgePanFactor(screenPosition.x, screen.x, _edgePanMarginPixelsHorizontal, 0),
        EdgePanFactor(screenPosition.y, screen.y, _edgePanMarginPixelsVertical, _edgePanFullSpeedMarginPixelsVertical));
    // The length is compared squared, so factors shorter than 0.01 are ignored. At factor 0.75,
    // speed 8 and a frame of 1/60 s, the pan below is 0.75 * 8 / 60 = 0.1.
    if (_edgePanMaxSpeed <= 0 || SqrLength(factor) < 0.0001f) return;
    if (const auto camera = CameraController()) {
        camera->ApplyExternalPan(factor * _edgePanMaxSpeed * Time::UnscaledDelta());
    }
}

void TownPointerInputRouter::ReleaseCat() {
    // The grip is cleared before the handler is told, so a nested call finds nothing left to
    // release.
    const bool hadCat = std::exchange(_catGrip, CatGrip::None) != CatGrip::None;
    if (hadCat && _catInputHandler) _catInputHandler->ResetCatDragTracking();
}

void TownPointerInputRouter::ResetTapTracking() {
    _press.reset();
    ReleaseCat();
}

bool TownPointerInputRouter::IsCameraUsable() const {
    return _targetCamera && _targetCamera->IsActiveAndEnabled();
}

// This and `ScreenToWorld` use `_targetCamera` unchecked; callers must have passed
// `IsCameraUsable` first.
Handle<TownCameraController> TownPointerInputRouter::CameraController() const {
    return _targetCamera->GetComponent<TownCameraController>();
}

Vec3 TownPointerInputRouter::ScreenToWorld(Vec2 screenPosition) const {
    return {_targetCamera->ScreenToWorldPoint(screenPosition), 0};
}

Vec3Int TownPointerInputRouter::ScreenToCell(Vec2 screenPosition) const {
    return WorldToCell(ScreenToWorld(screenPosition));
}

Vec3Int TownPointerInputRouter::WorldToCell(Vec3 worldPosition) const {
    return _tilemapSystem->WorldToCell(worldPosition);
}

}  // namespace qm
