/*
 * Moves the town camera by easing it towards a target position and size. `Update` settles the
 * targets in a fixed order: tutorial lock, finger verdicts, zoom, focus, pan, then bounds;
 * `LateUpdate` moves the real camera towards them. Outside calls mostly change the same targets,
 * and an immediate one also sets the camera and stops its easing speed. Clamping uses the target
 * size rather than the current one, so the limits already fit the view being eased to.
 */
#include "town/camera/TownCameraController.h"

#include <algorithm>
#include <cmath>

#include "core/Motion.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/ViewFraming.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "town/land/TownTilemapSystem.h"

namespace qm {
namespace {

constexpr float FirstRegionOrthoSize = 8;
constexpr float OrthoSizePerRegion = 2;
constexpr float ArrivalTolerance = 0.05f;
using ViewFraming::Negligible;

}  // namespace

QM_COMPONENT(TownCameraController);

void TownCameraController::Bind(Fields& fields) {
    fields.Required("_targetCamera", _targetCamera);
    fields.Required("_tilemapSystem", _tilemapSystem);
    fields.Value("_viewOrigin", _viewOrigin);
    fields.Value("_enablePan", _enablePan);
    fields.Value("_panWithTwoFingers", _panWithTwoFingers);
    fields.Value("_panSpeed", _panSpeed);
    fields.Value("_dragThreshold", _dragThreshold);
    fields.Value("_positionSmoothTime", _positionSmoothTime);
    fields.Value("_ignoreWhenPointerOverUi", _ignoreWhenPointerOverUi);
    fields.Value("_enableZoom", _enableZoom);
    fields.Value("_mouseZoomSpeed", _mouseZoomSpeed);
    fields.Value("_pinchZoomSpeed", _pinchZoomSpeed);
    fields.Value("_zoomSmoothTime", _zoomSmoothTime);
    fields.Value("_interactingZoomSmoothTime", _interactingZoomSmoothTime);
    fields.Value("_minOrthoSize", _minOrthoSize);
    fields.Value("_maxOrthoSize", _maxOrthoSize);
    fields.Value("_limitZoomByBounds", _limitZoomByBounds);
    fields.Value("_boundsPadding", _boundsPadding);
    fields.Value("_rightBoundsInset", _rightBoundsInset);
    fields.Value("_topBoundsInset", _topBoundsInset);
    fields.Value("_extraBottomPanRange", _extraBottomPanRange);
    fields.Value("_useSoftBounds", _softBounds.Enabled);
    fields.Value("_softBoundsMaxDistance", _softBounds.MaxDistance);
    fields.Value("_softBoundsDragDamping", _softBounds.DragDamping);
    fields.Value("_softBoundsReturnTime", _softBounds.ReturnTime);
}

void TownCameraController::OnEnable() {
    SceneServices::Register<ITownCamera>(this);
    // Starting from where the camera stands keeps it from drifting when the component is enabled.
    // The tutorial lock below may then replace these targets.
    _targetPosition = _targetCamera->Object().Position();
    _targetOrthoSize = CurrentOrthoSize();
    UpdateFirstLaunchTutorialLock();
}

void TownCameraController::OnDisable() {
    SceneServices::Unregister<ITownCamera>(this);
}

void TownCameraController::Update() {
    if (!_targetCamera->IsActiveAndEnabled()) return;
    // Comes first because it sets a lock that the zoom and pan readers below test.
    UpdateFirstLaunchTutorialLock();
    JudgePresses();
    ReadZoomInput();
    // Clamped before the focus update, whose vertical offset depends on this size. It also pulls
    // in a size that `SetOrthoSize` left outside the limits.
    _targetOrthoSize = ClampSize(_targetOrthoSize);
    UpdateFocus();
    // A focus that is only waiting to let go gives way to the player's drag.
    if (!IsFocusing() || _isPanAllowedWhileFocusing || _settlingRelease) ReadPanInput();
    // Passing the threshold does not pan yet, so the focus goes in that frame and the drag moves
    // the view from the next one. With the focus kept, `UpdateFocus` would overwrite the panned
    // position.
    if (IsFocusing() && _press && _press->HasPassedThreshold) FocusOff();
    // A focus may look past the bounds, and so may a view that was told to ignore them until the
    // player pans.
    if (!IsFocusing() && !_isBoundsIgnoredUntilUserInput) ClampTargetPosition();
}

void TownCameraController::LateUpdate() {
    if (!_targetCamera->IsActiveAndEnabled()) return;
    // Unscaled time keeps the camera moving when game time is slowed or stopped.
    const float delta = Time::UnscaledDelta();
    _targetCamera->Object().SetPosition(
        ViewFraming::EaseCenter(*_targetCamera, _targetPosition, _positionVelocity, _positionSmoothTime, delta));
    const float zoomTime = IsInteracting() ? _interactingZoomSmoothTime : _zoomSmoothTime;
    _targetCamera->SetOrthographicSize(
        ViewFraming::EaseOrthoSize(*_targetCamera, _targetOrthoSize, _zoomVelocity, zoomTime, delta));
}

float TownCameraController::CurrentOrthoSize() const {
    return _targetCamera->OrthographicSize();
}

float TownCameraController::GetMaxOrthoSize() const {
    const PlayerSaveData* save = FindCurrentSave();
    const float regions = save ? static_cast<float>(save->Town().UnlockedRegionIndices().size()) : 0;
    // Each region after the first widens the view by 2: three regions give 8 + 2 * 2 = 12, unless
    // `_maxOrthoSize` is lower. No region, or no save, gives 8 as one region does.
    const float size = std::min(FirstRegionOrthoSize + std::max(regions - 1, 0.f) * OrthoSizePerRegion, _maxOrthoSize);
    std::optional<Vec2> half;
    // Left empty when zoom is not tied to the ground, so no ground size is passed on as a limit.
    if (_limitZoomByBounds) half = PaddedBounds().Size() * 0.5f;
    return ViewFraming::WidestOrthoSize(size, _minOrthoSize, half, _targetCamera->Aspect());
}

float TownCameraController::ClampSize(float orthoSize) const {
    return Clamp(orthoSize, _minOrthoSize, GetMaxOrthoSize());
}

void TownCameraController::SetOrthoSize(float orthoSize, bool immediate) {
    // Keeps the size above zero. The zoom limits are not applied here but in the next `Update`.
    _targetOrthoSize = std::max(orthoSize, Negligible);
    _isViewOfPlayersMaking = false;
    if (immediate) {
        _targetCamera->SetOrthographicSize(_targetOrthoSize);
        // Speed left over from an earlier zoom would carry the view past the size just set.
        _zoomVelocity = 0;
    }
    // The focus offset grows with the size, so it is worked out again.
    ApplyFocusPosition();
}

Rect TownCameraController::PaddedBounds() const {
    const Rect ground = _tilemapSystem->GroundTilemap()->Bounds();
    return {ground.Min + _boundsPadding, ground.Max - _boundsPadding};
}

Rect TownCameraController::PanArea() const {
    Rect area = PaddedBounds();
    // A negative inset counts as 0, so an inset cannot widen the area.
    area.Max -= glm::max(Vec2(_rightBoundsInset, _topBoundsInset), 0.f);
    return area;
}

Vec2 TownCameraController::ClampPosition(Vec2 position) const {
    // The size is half the view's height, and the aspect turns it into half the width. With an
    // area from -20 to 20 across, a size of 8 and an aspect of 0.5, half the width is 4 and the
    // centre may go from -16 to 16.
    const Vec2 halfView = Vec2(_targetCamera->Aspect(), 1) * _targetOrthoSize;
    const Vec2 extra(0, _isExtraBottomPanEnabled ? std::max(_extraBottomPanRange, 0.f) : 0);
    const Rect area = PanArea();
    const Vec2 center = PaddedBounds().Center();
    const Vec2 low = area.Min + halfView - extra;
    const Vec2 high = area.Max - halfView;
    for (const int axis : {0, 1}) {
        // When the view is larger than the area, the lower limit passes the upper one, and
        // clamping between them would make no sense. That axis is then held at the centre of the
        // padded bounds, with the extra bottom range still allowed below it.
        const bool hasRoom = low[axis] <= high[axis];
        position[axis] = hasRoom ? Clamp(position[axis], low[axis], high[axis])
                                 : Clamp(position[axis], center[axis] - extra[axis], center[axis]);
    }
    return position;
}

void TownCameraController::ClampTargetPosition() {
    // The soft bounds get both the wanted and the strictly clamped position, and whether the
    // player is interacting. Their speed is kept in `_softBoundsVelocity` between calls.
    _targetPosition = _softBounds.Hold(_targetPosition, ClampPosition(_targetPosition), IsInteracting(),
                                       _softBoundsVelocity, Time::UnscaledDelta());
}

void TownCameraController::ApplyExternalPan(Vec2 worldDelta) {
    // Only a drag of the player's pans so, as it goes or as it puts a piece down.
    _isViewOfPlayersMaking = true;
    _targetPosition += worldDelta;
    // Clamped at once, even where `Update` would skip it because of a focus or ignored bounds.
    ClampTargetPosition();
}

float TownCameraController::SizeForArea(Vec2 worldSize, float paddingMultiplier) const {
    // An area of 6 by 4 with a padding of 1.5 gives half extents of 4.5 by 3. The floor of 0.1
    // keeps an empty area from asking for a size of zero, and a padding below 1 counts as 1.
    const Vec2 half = glm::max(worldSize * 0.5f, 0.1f) * std::max(paddingMultiplier, 1.f);
    return ViewFraming::OrthoSizeShowing(half, _targetCamera->Aspect());
}

void TownCameraController::BeginFraming(Vec2 center, float orthoSize) {
    // A focus left on would replace the centre set below at the next update, and a running gesture
    // would go on changing it.
    FocusOff();
    EndGestures();
    _isViewOfPlayersMaking = false;
    _isBoundsIgnoredUntilUserInput = false;
    _targetOrthoSize = ClampSize(orthoSize);
    _targetPosition = center;
}

void TownCameraController::JumpToTarget() {
    // `BeginFraming` has ended any focus by now, so this call leaves `_targetPosition` as it was
    // framed.
    SetOrthoSize(_targetOrthoSize, true);
    _targetCamera->Object().SetPosition(_targetPosition);
    _positionVelocity = Vec2(0);
}

void TownCameraController::FrameWorldAreaOnce(Vec2 center, Vec2 worldSize, bool immediate, float paddingMultiplier) {
    BeginFraming(center, SizeForArea(worldSize, paddingMultiplier));
    // Has to follow `BeginFraming`, because the clamp reads the new target size.
    ClampTargetPosition();
    if (immediate) JumpToTarget();
}

void TownCameraController::CenterOnWorldArea(Vec2 center, Vec2 worldSize, bool immediate, float paddingMultiplier) {
    const Rect area = PanArea();
    // The room on each axis is the distance to the nearer edge: in an area from 0 to 40, a centre
    // at 10 has 10. The view is narrowed to fit that room instead of being shifted, so the area
    // stays in the middle. The minimum zoom size can still make it wider than the room.
    const Vec2 room = glm::min(center - area.Min, area.Max - center);
    BeginFraming(center, std::min(SizeForArea(worldSize, paddingMultiplier),
                                  ViewFraming::OrthoSizeWithin(room, _targetCamera->Aspect())));
    if (immediate) JumpToTarget();
}

void TownCameraController::ResetViewToWorldOrigin(bool immediate) {
    BeginFraming(_viewOrigin, GetMaxOrthoSize());
    if (immediate) JumpToTarget();
}

bool TownCameraController::HasReachedTarget() const {
    // A missing or inactive camera counts as arrived, so a caller does not wait out the timeout
    // for a view that cannot move.
    if (!_targetCamera || !_targetCamera->IsActiveAndEnabled()) return true;
    return glm::distance(Vec2(_targetCamera->Object().Position()), _targetPosition) <= ArrivalTolerance &&
           std::abs(CurrentOrthoSize() - _targetOrthoSize) <= ArrivalTolerance;
}

Task<> TownCameraController::FrameWorldAreaAsync(Vec2 center, Vec2 worldSize, float paddingMultiplier, Seconds timeout,
                                                 CancellationToken token) {
    FrameWorldAreaOnce(center, worldSize, false, paddingMultiplier);
    // Cancelling ends the wait, not the movement, which goes on in `LateUpdate`. The target is
    // read afresh each frame, so if another call moves it, this waits for the new place. A timeout
    // of 0 sets the target and returns without waiting.
    for (float elapsed = 0; elapsed < timeout && !token.IsCancelled() && !HasReachedTarget();) {
        co_await EndOfFrame();
        elapsed += Time::UnscaledDelta();
    }
}

}  // namespace qm
