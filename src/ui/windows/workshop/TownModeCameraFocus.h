#pragma once

#include <string_view>

#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/town/TownTilePlacementSaveRecord.h"

namespace qm {

/// How the town modes that work on one selected object move the camera: they remember how far out the player was when
/// the mode opened, frame the selection close and outline it, and go back out when the selection ends.
class TownModeCameraFocus {
public:
    static constexpr float SelectionViewportY = 0.45f;
    static constexpr float SelectionOrthoSize = 8;

    /// Remembers the zoom, and lets the player pan while the camera holds a selection.
    void Enter();
    /// Back out, and the camera as it was before the mode.
    void Leave();
    /// Outlines the placement and frames its object.
    void Focus(const TownTilePlacementSaveRecord* placement, std::string_view instanceId) const;
    /// Lets go of the selection and zooms back to the remembered size.
    void ZoomOut() const;

    float EnterOrthoSize() const { return _enterOrthoSize; }

private:
    float _enterOrthoSize = 0;
};

}  // namespace qm
