#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "town/input/TownInputHandlers.h"
#include "town/input/TownInteractionModeController.h"

namespace qm {

class Camera;
class TownPointerInputSystem;
class TownTilemapSystem;

/// Decides what a press, a drag and a release mean in the current mode, and offers them to the handlers on its object.
/// A cat is picked up by holding it still for a moment; a quick swipe over it pans the camera instead.
class TownPointerInputRouter final : public Component {
public:
    /// Looks for the handlers again, after one was added.
    void RefreshBindings();
    void SetExternalInputLocked(bool isLocked) { _isExternalInputLocked = isLocked; }
    /// `Edit` while the edit handler says so, whatever the mode controller holds.
    TownInteractionMode ResolveMode() const;

private:
    enum class CatGrip { None, Candidate, Dragging };
    struct Press {
        int PointerId;
        Vec2 StartScreenPosition;
        double Time;
        bool IsTapCandidate = true;
    };

    void Bind(Fields& fields) override;
    void OnEnable() override { RefreshBindings(); }
    void OnDisable() override;
    void Update() override;

    void HandlePointerDown(Vec2 screenPosition, int pointerId);
    void HandlePointerMove(Vec2 screenPosition, int pointerId);
    void HandlePointerUp(Vec2 screenPosition, int pointerId);
    void RouteTap(Vec2 screenPosition);
    void RouteNormalTap(Vec3 world, Vec3Int cell);
    void TryPickUpCat();
    void ApplyEdgePan(Vec2 screenPosition) const;
    void ReleaseCat();
    void ResetTapTracking();

    bool IsTracked(int pointerId) const { return _press && _press->PointerId == pointerId; }
    bool IsCameraUsable() const;
    Handle<TownCameraController> CameraController() const;
    Vec3 ScreenToWorld(Vec2 screenPosition) const;
    Vec3Int ScreenToCell(Vec2 screenPosition) const;
    Vec3Int WorldToCell(Vec3 worldPosition) const;

    Handle<TownPointerInputSystem> _pointerInputSystem;
    Handle<TownInteractionModeController> _modeController;
    Handle<ITownEditInput> _editInputHandler;
    Handle<ITownCatInput> _catInputHandler;
    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<Camera> _targetCamera;

    float _tapMoveThreshold = 8;
    float _catDragHoldThresholdSeconds = 0.1f;
    float _edgePanMarginPixelsHorizontal = 120;
    float _edgePanMarginPixelsVertical = 120;
    float _edgePanFullSpeedMarginPixelsVertical = 300;
    float _edgePanMaxSpeed = 8;

    bool _isExternalInputLocked = false;
    std::optional<Press> _press;
    CatGrip _catGrip = CatGrip::None;
};

}  // namespace qm
