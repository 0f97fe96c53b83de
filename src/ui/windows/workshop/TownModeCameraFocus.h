#pragma once

#include <string_view>

#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/town/TownTilePlacementSaveRecord.h"

namespace qm {

class ITownCamera;

/// How the town modes that work on one selected object move the camera: they remember how far out the player was when
/// the mode opened, frame the selection close and outline it, and go back out when the selection ends.
class TownModeCameraFocus {
public:
    static constexpr float SelectionViewportY = 0.45f;
    static constexpr float SelectionOrthoSize = 8;

    /// Where the modes differ: the management mode zooms back out as it closes and moves only to an object it can
    /// see, while the paint mode leaves the camera where the player painted and falls back to the placement's cell.
    struct Options {
        bool RestoreZoomOnLeave = true;
        bool FocusCellWithoutObject = false;
    };

    TownModeCameraFocus() = default;
    explicit TownModeCameraFocus(Options options) : _options(options) {}

    /// Remembers the zoom, and lets the player pan while the camera holds a selection.
    void Enter();
    /// Lets go of the selection, back out to the entry zoom when the mode asks for it, and no more panning.
    void Leave();
    /// Outlines the placement and frames its object.
    void Focus(const TownTilePlacementSaveRecord* placement, std::string_view instanceId) const;
    /// Lets go of the selection and zooms back to the remembered size.
    void ZoomOut() const;

private:
    void Release(bool restoreZoom) const;
    static bool FocusSceneObject(ITownCamera& camera, std::string_view instanceId);

    Options _options;
    float _enterOrthoSize = 0;
};

}  // namespace qm
