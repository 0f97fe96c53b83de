/*
 * Turns taps on the town into a choice of placed object for the management, resell and paint
 * windows, and opens management mode from a plain tap on an upgrading object. In each mode the tap
 * is resolved to an instance id, and ReportTap hands the window's picker that id or else a tap on
 * the ground. The resolvers go from the plainest clue to the vaguest: the badge, the cell, the
 * object that a tapped cat is using, and last the pictures as drawn.
 */
#include <algorithm>
#include <functional>
#include <tuple>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/render/draw/Renderer.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/touch/ITileObjectPicker.h"
#include "town/cats/touch/TownCatInputHandler.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/visuals/ITownObjectVisual.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

using Placement = TownTilePlacementSaveRecord;

// Gives the first match in the save's order. The pointer belongs to the save, so callers read from
// it at once and do not keep it. Records without an instance id are passed over, as there would be
// nothing to select them by.
template <class Predicate>
const Placement* FindSavedPlacement(Predicate matches) {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return nullptr;
    for (const auto& record : save->PlacedTiles()) {
        if (!record->InstanceId.empty() && matches(*record)) return record.get();
    }
    return nullptr;
}

// A placement that is not in the save counts as not upgrading.
bool IsUpgradingPlacement(const std::string& tileInstanceId) {
    const Placement* saved = FindSavedPlacement([&](const Placement& it) { return it.InstanceId == tileInstanceId; });
    return saved && saved->State == TileObjectState::Upgrading;
}

bool IsRegionPresetTile(int tileObjectId) {
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    return data && data->Type == TileObjectType::RegionPreset;
}

// Takes a null handle too, so that callers can pass in a lookup that found nothing.
bool IsManagementSelectable(const Handle<TileObjectBehaviorController>& object) {
    return object && !IsRegionPresetTile(object->TileObjectId()) &&
           MoleWorkshopLogic::IsManageableTileObject(object->TileObjectId());
}

Handle<ITileObjectPicker> FindPicker(std::string_view windowId) {
    const auto window = UIManager::HasInstance() ? UIManager::Instance()->GetWindow(windowId) : nullptr;
    return window ? window->GetComponent<ITileObjectPicker>() : nullptr;
}

bool IsOnLayer(int tileObjectId, TileObjectLayer layer) {
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObjectId);
    return data && data->Layer == layer;
}

/// Where a picture comes in the painting order: a greater one is drawn over a lesser.
using PaintingDepth = std::tuple<SortingLayer, int, float>;

/// The nearest of an object's pictures that covers `world`, or none.
std::optional<PaintingDepth> DepthOfPictureAt(const TileObjectBehaviorController& object, Vec2 world) {
    std::optional<PaintingDepth> nearest;
    for (const auto& renderer : object.Object().GetComponentsInChildren<Renderer>()) {
        // The test is against the bounds, not the pixels, so an empty corner of a picture counts
        // as covered.
        if (!renderer->IsActiveAndEnabled() || !renderer->Bounds().Contains(world)) continue;
        const SortKey key = renderer->Sorting();
        // Tuples compare from left to right: the layer decides, then the order, then the depth. Z
        // is negated so that the smaller one is in front: at equal layer and order, Z 1 becomes -1
        // and beats Z 2, which becomes -2.
        const PaintingDepth depth(key.Layer, key.Order, -key.Z);
        if (!nearest || depth > *nearest) nearest = depth;
    }
    return nearest;
}

/// The piece of that layer whose badge, the mark of what a tap acts on, is drawn at the point: a tap on it is a tap
/// on the piece, though the badge stands above the piece's cells.
std::optional<std::string> FindPieceByBadgeAt(Vec3 worldPosition, TileObjectLayer layer) {
    const auto visual = SceneServices::TryGet<ITownObjectVisual>();
    const auto key = visual ? visual->FindPieceByBadgeAt(Vec2(worldPosition)) : std::nullopt;
    if (!key || key->Layer != layer) return std::nullopt;
    // Pieces of different layers can share a cell, so the record has to match in layer as well as
    // in position.
    const Placement* saved = FindSavedPlacement([&](const Placement& it) {
        return it.CellX == key->Cell.x && it.CellY == key->Cell.y && IsOnLayer(it.TileObjectId, layer);
    });
    return saved ? std::optional(saved->InstanceId) : std::nullopt;
}

void ReportTap(ITileObjectPicker& picker, const std::optional<std::string>& tileInstanceId) {
    if (tileInstanceId) {
        picker.SelectTileObject(*tileInstanceId);
    } else {
        picker.OnGroundTapped();
    }
}

}  // namespace

// For an ordinary object the answer is whatever RaiseTapped gives. For an upgrading one it is true
// at once, while the window is still opening.
bool TownCatInputHandler::TryHandleTileObjectTap(Vec3Int cell) {
    const auto object = TryResolveTappedTileObject(cell);
    if (!object) return false;
    // The workshop's window manages an upgrade, so while the workshop is closed the object is tapped as any other.
    if (!IsUpgradingPlacement(object->TileInstanceId()) || !GameLogic::MoleWorkshop().IsMoleWorkshopOpen())
        return object->RaiseTapped();
    OpenManagementModeWithSelectionAsync(object->TileInstanceId()).Forget();
    return true;
}

// The id is taken by value, because the caller does not wait and its string may be gone when this
// resumes. The picker is looked for only after the push, since it sits on the pushed window.
Task<> TownCatInputHandler::OpenManagementModeWithSelectionAsync(std::string tileInstanceId) {
    if (!UIManager::HasInstance()) co_return;
    co_await UIManager::Instance()->Push(WindowIds::ManagementMode, true, true);
    if (const auto picker = FindPicker(WindowIds::ManagementMode)) picker->SelectTileObject(tileInstanceId);
}

// The tap counts as handled even when no picker is found, and the same holds in the other two
// modes.
bool TownCatInputHandler::TryHandleManagementModeTap(Vec3Int cell, Vec3 worldPosition) {
    if (const auto picker = FindPicker(WindowIds::ManagementMode)) {
        ReportTap(*picker, TryResolveManagementTapTarget(cell, worldPosition));
    }
    return true;
}

bool TownCatInputHandler::TryHandleResellModeTap(Vec3Int cell, Vec3 worldPosition) {
    if (const auto picker = FindPicker(WindowIds::PeddlerResellMode)) {
        // The last argument keeps region presets from being chosen for resale.
        ReportTap(*picker, TryResolvePlacementTapTarget(cell, worldPosition, picker->ActiveLayer(), true));
    }
    return true;
}

bool TownCatInputHandler::TryHandlePaintModeTap(Vec3Int cell, Vec3 worldPosition) {
    if (const auto picker = FindPicker(WindowIds::PaintMode)) {
        // Unlike in the resell mode, region presets can be chosen here.
        ReportTap(*picker, TryResolvePlacementTapTarget(cell, worldPosition, picker->ActiveLayer(), false));
    }
    return true;
}

// A cat can cover the object it is using, so a tap on the cat may stand for that object. A cat
// with another kind of target gives null.
Handle<TileObjectBehaviorController> TownCatInputHandler::FindObjectUsedByCatAt(Vec3 worldPosition) const {
    const auto cat = FindCatAt(worldPosition);
    if (!cat || !cat->CurrentTarget().IsTileObject()) return nullptr;
    return _townRuntimeSet->TryGetTileObjectController(cat->CurrentTarget());
}

std::optional<std::string> TownCatInputHandler::TryResolveManagementTapTarget(Vec3Int cell, Vec3 worldPosition) const {
    if (auto badged = FindPieceByBadgeAt(worldPosition, TileObjectLayer::Object)) return badged;
    // The cell's object is tried before the cat's. One that cannot be managed is passed over and
    // does not end the search, so a cat's object can still be chosen when the cell holds a region
    // preset.
    for (const auto& object : {TryResolveTappedTileObject(cell), FindObjectUsedByCatAt(worldPosition)}) {
        if (IsManagementSelectable(object)) return object->TileInstanceId();
    }
    // As in the other modes, a piece drawn taller than its footprint is tapped on its picture too: a bench's back.
    const auto drawn = FindTileObjectDrawnAt(worldPosition, TileObjectLayer::Object, [](int tileObjectId) {
        return IsRegionPresetTile(tileObjectId) || !MoleWorkshopLogic::IsManageableTileObject(tileObjectId);
    });
    if (IsManagementSelectable(drawn)) return drawn->TileInstanceId();
    return std::nullopt;
}

std::optional<std::string> TownCatInputHandler::TryResolvePlacementTapTarget(Vec3Int cell, Vec3 worldPosition,
                                                                             TileObjectLayer layer,
                                                                             bool excludeRegionPreset) const {
    const auto isExcluded = [&](int tileObjectId) { return excludeRegionPreset && IsRegionPresetTile(tileObjectId); };
    const bool isObjectLayer = layer == TileObjectLayer::Object;
    if (auto badged = FindPieceByBadgeAt(worldPosition, layer)) return badged;

    // On the object layer the live controller is asked first. Other layers go straight to the
    // save, and when neither knows the piece the later clues are tried.
    if (const auto placed = _placementSystem->TryGetPlacedTileInfo(cell, layer);
        placed && !isExcluded(placed->TileObjectId)) {
        if (const auto object = isObjectLayer ? TryResolveTappedTileObject(cell) : nullptr)
            return object->TileInstanceId();
        // The record is matched by tile id and origin, not by the tapped cell. If tile 12 has its
        // origin at (3, 1) and is tapped at (4, 1), the record sought has TileObjectId 12, CellX 3
        // and CellY 1.
        const Placement* saved = FindSavedPlacement([&](const Placement& it) {
            return it.TileObjectId == placed->TileObjectId && it.CellX == placed->Origin.x &&
                   it.CellY == placed->Origin.y;
        });
        if (saved) return saved->InstanceId;
    }
    // This clue and the next serve the object layer alone. On another layer a cell that gave
    // nothing ends as a tap on the ground.
    const auto used = isObjectLayer ? FindObjectUsedByCatAt(worldPosition) : nullptr;
    if (used && !isExcluded(used->TileObjectId())) return used->TileInstanceId();
    // A piece drawn taller than its footprint, as a bench's back is, is tapped on its picture as often as on its cells.
    const auto drawn = isObjectLayer ? FindTileObjectDrawnAt(worldPosition, layer, isExcluded) : nullptr;
    if (drawn) return drawn->TileInstanceId();
    return std::nullopt;
}

// Goes through all live objects and keeps the one whose picture is painted foremost at the point,
// or gives null if no picture covers it.
Handle<TileObjectBehaviorController> TownCatInputHandler::FindTileObjectDrawnAt(
    Vec3 worldPosition, TileObjectLayer layer, const std::function<bool(int)>& isExcluded) const {
    Handle<TileObjectBehaviorController> front;
    std::optional<PaintingDepth> frontDepth;
    for (const auto& object : _townRuntimeSet->GetAllTileObjects()) {
        if (!object || !IsOnLayer(object->TileObjectId(), layer) || isExcluded(object->TileObjectId())) continue;
        const auto depth = DepthOfPictureAt(*object, Vec2(worldPosition));
        // Only a strictly greater depth takes over, so of two pieces at equal depth the earlier in
        // the list is kept.
        if (depth && (!frontDepth || *depth > *frontDepth)) {
            front = object;
            frontDepth = depth;
        }
    }
    return front;
}

}  // namespace qm
