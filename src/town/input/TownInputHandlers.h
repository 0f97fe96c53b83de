#pragma once

#include "core/Handle.h"
#include "core/Math.h"

// Those to whom the pointer router hands the player's gestures. Each `Try...` tells whether it took the gesture.
namespace qm {

class TownCameraController;

/// Edit mode's side: a component beside the router.
class ITownEditInput {
public:
    virtual bool IsEditMode() const = 0;
    virtual bool IsEditDragActive() const = 0;
    /// The cell is the one under the world point, which a drag needs as well: a piece is carried from where in its
    /// cell the finger holds it.
    virtual void HandleEditModePointerDown(Vec2 screenPosition, int pointerId, Vec3Int cell, Vec3 worldPosition) = 0;
    /// These two come in every mode.
    virtual void HandlePointerMove(Vec2 screenPosition, int pointerId, Vec3Int cell, Vec3 worldPosition) = 0;
    virtual void HandlePointerUp(Vec2 screenPosition, int pointerId) = 0;
    /// Each frame of a drag, since the camera may move under a finger that does not.
    virtual void RefreshDragPreviewToCell(Vec3Int cell, Vec3 worldPosition) = 0;
    virtual bool TryHandleNonEditTap(Vec3Int cell) = 0;

protected:
    ~ITownEditInput() = default;
};

/// The cats' and the objects' side: a component beside the router.
class ITownCatInput {
public:
    /// Whether there is a cat that holding on would pick up.
    virtual bool TryBeginCatPointerDown(Vec3 worldPosition) = 0;
    virtual void BeginCatDrag(Vec3 worldPosition, Handle<TownCameraController> camera) = 0;
    virtual bool IsCatDragActive() const = 0;
    virtual void UpdateCatDrag(Vec3 worldPosition) = 0;
    virtual void EndCatDrag(Vec3 worldPosition, Vec3Int dropCell) = 0;
    virtual void ResetCatDragTracking() = 0;

    virtual bool TryHandleManagementModeTap(Vec3Int cell, Vec3 worldPosition) = 0;
    virtual bool TryHandleResellModeTap(Vec3Int cell, Vec3 worldPosition) = 0;
    virtual bool TryHandlePaintModeTap(Vec3Int cell, Vec3 worldPosition) = 0;

    virtual bool TryHandleCatTap(Vec3 worldPosition, Handle<TownCameraController> camera) = 0;
    virtual bool TryHandleTileObjectTap(Vec3Int cell) = 0;
    virtual bool TryHandleCommandTap(Vec3 worldPosition, Vec3Int cell) = 0;
    virtual bool TryClearFocus(Handle<TownCameraController> camera) = 0;

protected:
    ~ITownCatInput() = default;
};

/// Found through `SceneServices`.
class IFeedHarvestTarget {
public:
    virtual bool TryHarvestAt(Vec3 worldPosition) = 0;

protected:
    ~IFeedHarvestTarget() = default;
};

}  // namespace qm
