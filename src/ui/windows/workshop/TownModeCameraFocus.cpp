/*
 * Frames and outlines one selected town object, then undoes both when the selection ends. Enter
 * records the current zoom, Focus moves in, and ZoomOut and Leave both go through Release to move
 * back out. Services are looked up afresh on each call, and a step whose service is absent is
 * skipped. Enter has to come before Focus, or the size it records may already be the close-up one.
 */
#include "ui/windows/workshop/TownModeCameraFocus.h"

#include "data/gamedata/GameDataContainer.h"
#include "framework/core/SceneServices.h"
#include "town/camera/ITownCamera.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/ITownPlacement.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/visuals/ITownObjectVisual.h"

namespace qm {

void TownModeCameraFocus::Enter() {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (!camera) return;
    _enterOrthoSize = camera->CurrentOrthoSize();
    camera->SetPanAllowedWhileFocusing(true);
    camera->SetExtraBottomPanEnabled(true);
}

void TownModeCameraFocus::Leave() {
    // The mode's option decides here, while ZoomOut restores the zoom whatever the option says.
    Release(_options.RestoreZoomOnLeave);
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) {
        camera->SetPanAllowedWhileFocusing(false);
        camera->SetExtraBottomPanEnabled(false);
    }
}

void TownModeCameraFocus::Focus(const TownTilePlacementSaveRecord* placement, std::string_view instanceId) const {
    // A null placement or an id without a row leaves this null, which switches the outline off
    // below.
    const TileObjectData* row =
        placement ? GameDataContainer::TileObjectsByIndex().Find(placement->TileObjectId) : nullptr;
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>()) {
        if (row) {
            visual->SetSelectionHighlight(true, row->Layer, {placement->CellX, placement->CellY, 0});
        } else {
            visual->SetSelectionHighlight(false, TileObjectLayer::Object, {0, 0, 0});
        }
    }
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (!camera) return;
    if (FocusSceneObject(*camera, instanceId)) {
        camera->SetOrthoSize(SelectionOrthoSize, false);
        return;
    }
    // Without this option the camera stays where it is when no object matches, though the outline
    // has already changed.
    if (!_options.FocusCellWithoutObject) return;
    if (const auto town = SceneServices::TryGet<ITownPlacement>(); town && placement)
        camera->FocusOnWorldPositionForSeconds(Vec2(town->CellToWorld({placement->CellX, placement->CellY, 0})), 0,
                                               SelectionViewportY);
    // Applies even when no cell could be focused, so the zoom changes without a move.
    camera->SetOrthoSize(SelectionOrthoSize, false);
}

bool TownModeCameraFocus::FocusSceneObject(ITownCamera& camera, std::string_view instanceId) {
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    if (!registry) return false;
    for (const auto& tileObject : registry->GetAllTileObjects()) {
        if (!tileObject || tileObject->TileInstanceId() != instanceId) continue;
        camera.FocusOnTileObject(tileObject, SelectionViewportY);
        return true;
    }
    return false;
}

void TownModeCameraFocus::ZoomOut() const {
    Release(true);
}

void TownModeCameraFocus::Release(bool restoreZoom) const {
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) {
        camera->FocusOff();
        // Zero means no zoom has been recorded, so the current size is kept.
        if (restoreZoom && _enterOrthoSize > 0) camera->SetOrthoSize(_enterOrthoSize, false);
    }
    if (const auto visual = SceneServices::TryGet<ITownObjectVisual>())
        visual->SetSelectionHighlight(false, TileObjectLayer::Object, {0, 0, 0});
}

}  // namespace qm
