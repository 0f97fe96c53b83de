#pragma once

#include "core/Event.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm {

/// The town's layout editor, as windows see it. Found through `SceneServices`.
class ITownEditMode {
public:
    /// Only in the player's own town, with the main window or the edit window on top.
    virtual void EnterEditMode() = 0;
    /// A move that has not been confirmed is taken back.
    virtual void ExitEditMode() = 0;
    /// Puts a bought object on a free spot, uses up its pending reward and selects it. Without room nothing changes.
    virtual bool TryAutoPlaceAndSelectFromPending(int tileObjectId) = 0;

    /// The layer whose objects can be selected.
    virtual TileObjectLayer ActiveEditLayer() const = 0;
    /// Refused during a drag, and while the selection does not fit.
    virtual bool TrySetActiveEditLayer(TileObjectLayer layer) = 0;

    virtual Event<int>& OnSelectedTileObjectChanged() = 0;
    /// 0 for none, and for a group.
    virtual int SelectedTileObjectId() const = 0;
    /// False while a bought object or a theme is being placed.
    virtual bool IsMultiSelectAvailable() const = 0;
    virtual Event<bool>& OnMultiSelectAvailabilityChanged() = 0;

protected:
    ~ITownEditMode() = default;
};

/// Lets the player install a theme that waits among the pending rewards. Found through `SceneServices`.
class ITownPackagePlacement {
public:
    /// With `isEditModeOpenedForPackage`, installing it also closes edit mode and its window.
    virtual bool TryBeginPackagePlacement(int themeIndex, bool isEditModeOpenedForPackage) = 0;

protected:
    ~ITownPackagePlacement() = default;
};

}  // namespace qm
