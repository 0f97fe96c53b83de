/*
 * Finds the placed piece nearest the middle of the screen among those the caller's test accepts,
 * and turns an arrow towards it. The search projects each footprint's centre through the town
 * camera and keeps the offset and the verdict of IsInOpenView. PointTheWay reads just that result,
 * so the arrow is as fresh as the last search.
 */
#include "ui/windows/townmodes/NearestActionablePiece.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/render/view/Camera.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SceneServices.h"
#include "town/camera/ITownCamera.h"
#include "town/placement/ITownPlacement.h"

namespace qm {

// On a screen of 1000 by 2000 the open view runs from 80 to 920 in width and from 440 to 1560 in
// height, edges included.
bool IsInOpenView(Vec2 screenPoint, Vec2 screenSize) {
    // The header takes about a fifth of the height, the toolbar and the side buttons a little more below.
    return screenPoint.x >= screenSize.x * 0.08f && screenPoint.x <= screenSize.x * 0.92f &&
           screenPoint.y >= screenSize.y * 0.22f && screenPoint.y <= screenSize.y * 0.78f;
}

void PointTheWay(const Handle<SceneObject>& arrow, const std::optional<ActionablePiece>& piece) {
    if (!arrow) return;
    const bool showsTheWay = piece && !piece->IsInView;
    arrow->SetActive(showsTheWay);
    // An offset of (5, 0) gives 0 degrees, (0, 5) gives 90 and (-5, 0) gives 180.
    if (showsTheWay) arrow->SetLocalRotation(glm::degrees(std::atan2(piece->ScreenOffset.y, piece->ScreenOffset.x)));
}

std::optional<ActionablePiece> FindNearestActionablePiece(
    const std::function<bool(const TownTilePlacementSaveRecord&)>& canAct) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = SceneServices::TryGet<ITownPlacement>();
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const Handle<Camera> view = camera ? camera->TargetCamera() : nullptr;
    if (!save || !placement || !view) return std::nullopt;
    const Vec2 screen(Screen::Size());
    std::optional<ActionablePiece> nearest;
    float nearestDistance = 0;
    for (const auto& record : save->PlacedTiles()) {
        // The result names its piece by id, so a record without one could not be chosen later.
        if (record->InstanceId.empty() || !canAct(*record)) continue;
        const auto center = placement->TryGetFootprintCenterWorld(record->TileObjectId, record->IsFlipped,
                                                                  {record->CellX, record->CellY, 0});
        if (!center) continue;
        const Vec2 point = view->WorldToScreenPoint(Vec2(*center));
        const Vec2 offset = point - screen * 0.5f;
        // The squared distance orders the pieces as the true one would, without a root.
        const float distance = glm::dot(offset, offset);
        // On a tie the earlier record stays.
        if (nearest && distance >= nearestDistance) continue;
        nearest = ActionablePiece{record->InstanceId, offset, IsInOpenView(point, screen)};
        nearestDistance = distance;
    }
    return nearest;
}

}  // namespace qm
