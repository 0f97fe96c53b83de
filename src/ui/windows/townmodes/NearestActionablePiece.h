#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class SceneObject;
struct TownTilePlacementSaveRecord;

/// The piece that a town mode can act on nearest the middle of the view, where a view of a furnished town may show
/// none: its guide points the way there, and a tap on the guide chooses it.
struct ActionablePiece {
    std::string InstanceId;
    /// From the middle of the screen towards the piece, in pixels.
    Vec2 ScreenOffset{0};
    /// Whether it stands in the open middle of the view, clear of the mode's header and toolbar.
    bool IsInView = false;
};

std::optional<ActionablePiece> FindNearestActionablePiece(
    const std::function<bool(const TownTilePlacementSaveRecord&)>& canAct);

/// Whether a point of the screen lies in its open middle: the band that a mode's header and toolbar leave free.
bool IsInOpenView(Vec2 screenPoint, Vec2 screenSize);

/// Shows a guide's arrow, turned towards the piece, while the piece stands out of the open view; hides it otherwise.
void PointTheWay(const Handle<SceneObject>& arrow, const std::optional<ActionablePiece>& piece);

}  // namespace qm
