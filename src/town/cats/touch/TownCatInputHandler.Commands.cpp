/*
 * Answers a tap on the town by calling nearby cats over, and seats a given cat at the feeding
 * station on request. A command tap gathers the cats in reach, offers them the object under the
 * tap one after another, and sends those that do not take it walking to the point. Both routes
 * find objects through _townRuntimeSet and build their target with TargetOf. Only the command
 * route asks IsTileObjectMountAllowed.
 */
#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/touch/TownCatInputHandler.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/care/FeedLogic.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

// While another window is on top of the main one, a tap commands no cat.
bool IsCommandTapEnabled() {
    return UIManager::IsTopWindow(WindowIds::Main);
}

// A cat that is in the middle of something has to be broken off by the forced start; any other is
// asked in the ordinary way and may refuse.
bool TrySendToObject(CatBehaviorController& cat, CatTargetHandle target) {
    const bool mustBreakOff = cat.CurrentState() == CatFsmState::Transition ||
                              cat.CurrentState() == CatFsmState::Interrupted || cat.HasPendingStateOverride() ||
                              cat.IsInteractingWithCat();
    return mustBreakOff ? cat.TryForceStartTileObjectInteraction(target) : cat.TryStartTileObjectInteraction(target);
}

}  // namespace

// The placement system knows which piece covers a cell, and the runtime set knows pieces by their
// origin. If a piece with its origin at (4, 2) also covers (5, 2), a tap there is looked up under
// (4, 2). An empty cell gives null.
Handle<TileObjectBehaviorController> TownCatInputHandler::TryResolveTappedTileObject(Vec3Int cell) const {
    const auto placed = _placementSystem->TryGetPlacedTileInfo(cell);
    return placed ? _townRuntimeSet->TryGetTileObjectControllerByOrigin(placed->Origin) : nullptr;
}

// An object without a data row, or of another type than RegionPreset, needs only its own
// permission. For a region preset the region id, the save and the unlock must all be there, and a
// missing one refuses the mount.
bool TownCatInputHandler::IsTileObjectMountAllowed(const TileObject& tileObject) {
    if (!tileObject.IsCatInteractionAllowed()) return false;
    const TileObjectData* data = GameDataContainer::TileObjectsByIndex().Find(tileObject.TileObjectId());
    if (!data || data->Type != TileObjectType::RegionPreset) return true;
    const auto region = GameDataContainer::TryGetPresetTileRegionId(tileObject.TileObjectId());
    const PlayerSaveData* save = FindCurrentSave();
    return region && save && GameLogic::RegionUnlock().IsRegionUnlocked(*save, *region);
}

// Keeps the id and changes only the type when the handle is not a tile object's.
CatTargetHandle TownCatInputHandler::TargetOf(const TileObject& tileObject) {
    const CatTargetHandle target = TownRuntimeSet::HandleOf(tileObject);
    return target.IsTileObject() ? target : CatTargetHandle{target.TargetId, CatTargetType::PurchaseTileObject};
}

bool TownCatInputHandler::TryHandleCommandTap(Vec3 worldPosition, Vec3Int cell) {
    if (GameLogic::TutorialProgress().ShouldBlockTownTapInteractions()) return true;
    if (!IsCommandTapEnabled()) return false;
    SpawnCommandClickParticle(worldPosition);

    // The first cat that will takes the object, and the others come to look.
    const auto seat = TryResolveTappedTileObject(cell);
    bool isSeatOnOffer = seat && IsTileObjectMountAllowed(*seat);
    bool hasAnyObeyed = false;
    for (const Handle<Cat>& cat : CollectNearbyCommandCats(worldPosition)) {
        // Say three cats are in reach and only the first cannot mount. It falls through to the
        // walk, the second takes the seat and closes the offer, and the third walks. A cat that
        // can do neither gets no alert and does not count as having obeyed.
        if (isSeatOnOffer && TrySendToObject(*cat, TargetOf(*seat))) {
            isSeatOnOffer = false;
        } else if (!cat->TryMoveByExternalCommand(worldPosition, _commandMoveSpeed)) {
            continue;
        }
        SpawnCommandCatAlert(cat);
        hasAnyObeyed = true;
    }
    return hasAnyObeyed;
}

std::vector<Handle<CatBehaviorController>> TownCatInputHandler::CollectNearbyCommandCats(Vec3 worldPosition) const {
    auto cats = _townRuntimeSet->GetRegisteredCats();
    // The list is a copy, so erasing from it leaves the registered cats alone. The radius is held
    // to at least 0.1, so that a setting of 0 still reaches a cat standing at the point.
    std::erase_if(cats, [&](const Handle<Cat>& cat) {
        return !cat->CanReceiveExternalCommand() ||
               glm::distance(cat->Object().Position(), worldPosition) > std::max(_commandCatSearchRadius, 0.1f);
    });
    return cats;
}

void TownCatInputHandler::SpawnCommandClickParticle(Vec3 worldPosition) const {
    const auto effect =
        _commandClickParticlePrefab ? _commandClickParticlePrefab->Instantiate(_commandEffectRoot) : nullptr;
    if (!effect) return;
    effect->SetPosition(Vec2(worldPosition));
    if (_commandClickParticleLifeTime > 0) effect->DestroyAfter(_commandClickParticleLifeTime);
}

void TownCatInputHandler::SpawnCommandCatAlert(const Handle<Cat>& cat) const {
    TownWorldUiSystem::FindOrCreateInstance()->PlayTransientWorldUi(
        _commandCatAlertPrefab, cat, cat->Object().Position(), {0, _catAlertOffsetY}, _commandCatAlertLifeTime);
}

FeedShortcutResult TownCatInputHandler::FeedCatAtStation(const std::string& catInstanceId) {
    const auto cat = _catLifecycleSystem->TryGetSpawnedCat(catInstanceId);
    if (!cat) return FeedShortcutResult::CatNotFound;
    const auto objects = _townRuntimeSet->GetAllTileObjects();
    const auto found = std::ranges::find(objects, GameConstants::FeedingStationTileObjectId,
                                         [](const auto& object) { return object->TileObjectId(); });
    if (found == objects.end()) return FeedShortcutResult::StationNotFound;
    const Handle<TileObject>& station = *found;

    // The view goes there, and is the player's again at once.
    _townCameraController->FocusOnTileObject(station, GameConstants::TileObjectFocusViewportY);
    _townCameraController->FocusOff();

    _townRuntimeSet->ForceEndInteractionsTargeting(station->TargetId());
    // Asked for before the mount starts, since it applies to the next one. Whoever was using the
    // station has been sent off by now.
    cat->RequestTeleportNextMount();
    if (!cat->TryForceStartTileObjectInteractionImmediate(TargetOf(*station))) {
        // The request would otherwise stay in force for a later mount.
        cat->GetComponent<CatInteractionController>()->CancelTeleportNextMount();
        return FeedShortcutResult::MountFailed;
    }
    const PlayerSaveData* save = FindCurrentSave();
    // The cat is mounted by now either way, and the feed only decides which result is told. A
    // missing save counts as no feed.
    const bool hasFeed = save && FeedLogic::HasAnyRegisteredFeed(save->Feed());
    return hasFeed ? FeedShortcutResult::Mounted : FeedShortcutResult::MountedWithoutFeed;
}

}  // namespace qm
