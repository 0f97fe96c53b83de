/*
 * Keeps live cats and tile objects in two maps keyed by target id, and answers every query by
 * looking up or walking them. Enabling publishes the component under its service interfaces;
 * objects then register, and cats are resolved, reserved or sent to them through handles of id and
 * type. Two routes lead a cat to an object: `CollectCandidates` lists choices for it to weigh,
 * while the assign methods pick the nearest match and command it. Table facts about bought objects
 * are cached behind a dirty flag, which registering, unregistering and moving an object set;
 * locks, seats and distances are read afresh on each call.
 */
#include "town/registry/TownRuntimeSet.h"

#include <algorithm>
#include <utility>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/objects/TileObjectBehaviorController.h"

namespace qm {
namespace {

using TileObject = TileObjectBehaviorController;
using Group = TownRuntimeSet::TileObjectGroup;

// Left squared to spare a root, so whatever it is compared with must be squared too.
float SquaredDistance(Vec3 a, Vec3 b) {
    return glm::dot(a - b, a - b);
}

/// The first of the nearest, among those that `measure` gives a distance.
template <class T, class Measure>
Handle<T> Nearest(const std::vector<Handle<T>>& items, Measure measure, float bound = Infinity) {
    // Stays empty when nothing qualifies. The items are dereferenced unchecked, so callers pass
    // lists already filtered to live handles.
    Handle<T> nearest;
    for (const Handle<T>& item : items) {
        // The strict comparison makes the bound exclusive and lets the earlier item win a tie: for
        // 9, 4, 4 the second is chosen. An item without a distance is skipped.
        if (const std::optional<float> distance = measure(*item); distance && *distance < bound) {
            nearest = item;
            bound = *distance;
        }
    }
    return nearest;
}

template <class T>
Handle<T> Lookup(const std::map<int, Handle<T>>& byTargetId, int targetId) {
    // `find` leaves the map alone, where `operator[]` would add an empty entry for an unknown id.
    const auto found = byTargetId.find(targetId);
    return found == byTargetId.end() ? nullptr : found->second;
}

Group GroupOf(const TileObject& tileObject) {
    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObject.TileObjectId());
    if (!row) return Group::Unknown;
    // Any row that isn't nature counts as bought, so a new object type lands there by default.
    return row->Type == TileObjectType::Nature ? Group::Nature : Group::Purchase;
}

/// The region that the object comes with, if it stands where that region has it.
std::optional<int> ResolveRegionPresetRegionId(const TileObject& tileObject) {
    for (const auto& [regionId, presets] : GameDataContainer::RegionPresetTilesByRegionId()) {
        for (const RegionPresetTileData& preset : presets) {
            if (preset.TileObjectId != tileObject.TileObjectId()) continue;
            // Only the plane coordinates count. Either the preset's own cell or its preview cell
            // matches; an object moved off both belongs to no region any more, which is why a move
            // must refresh the cached sources.
            const Vec2Int cell = tileObject.OriginCell();
            if (cell == Vec2Int(preset.GridX, preset.GridY) ||
                cell == Vec2Int(preset.PreviewGridX, preset.PreviewGridY)) {
                return regionId;
            }
        }
    }
    return std::nullopt;
}

bool IsRegionPresetLocked(std::optional<int> regionId) {
    // Without a region or a current save nothing is locked.
    const PlayerSaveData* save = regionId ? FindCurrentSave() : nullptr;
    return save && !save->HasUnlockedRegion(*regionId);
}

// The test for commanded visits. It searches the presets on every call, unlike
// `CollectCandidates`, which uses the cached region.
bool IsOpenToCats(const TileObject& tileObject) {
    return tileObject.IsTargetEnabled() && tileObject.IsCatInteractionAllowed() &&
           !IsRegionPresetLocked(ResolveRegionPresetRegionId(tileObject));
}

}  // namespace

QM_COMPONENT(TownRuntimeSet);

void TownRuntimeSet::Bind(Fields& fields) {
    fields.Value("_autonomousTargetSearchRadius", _autonomousTargetSearchRadius);
}

void TownRuntimeSet::OnEnable() {
    SceneServices::Register<ITownSuspend>(&_suspendController);
    SceneServices::Register<ICatRegistry>(this);
    SceneServices::Register<ITileObjectRegistry>(this);
    SceneServices::Register<ICatTargetResolver>(this);
    SceneServices::Register<ICatCommandDispatcher>(this);
}

void TownRuntimeSet::OnDisable() {
    // Comes first, while all the services are still registered.
    _suspendController.ForceResumeForTeardown();
    SceneServices::Unregister<ITownSuspend>(&_suspendController);
    SceneServices::Unregister<ICatRegistry>(this);
    SceneServices::Unregister<ITileObjectRegistry>(this);
    SceneServices::Unregister<ICatTargetResolver>(this);
    SceneServices::Unregister<ICatCommandDispatcher>(this);
}

std::vector<Handle<TownCat>> TownRuntimeSet::ActiveCats() const {
    std::vector<Handle<TownCat>> cats;
    // The map runs by ascending id, so cats come in the order they were constructed, and one that
    // registers again takes its old place.
    for (const auto& [id, cat] : _catsByTargetId) {
        if (cat && cat->IsActiveAndEnabled()) cats.push_back(cat);
    }
    return cats;
}

Handle<TownCat> TownRuntimeSet::FindNearestCat(Vec3 worldPosition, float maxDistance) const {
    const auto distance = [&](const TownCat& cat) { return SquaredDistance(cat.Object().Position(), worldPosition); };
    // The bound is squared to match the measure. With a `maxDistance` of 3 it is 9, and a cat
    // exactly 3 away is not found.
    return Nearest(ActiveCats(), distance, maxDistance * maxDistance);
}

Handle<TownCat> TownRuntimeSet::FindCat(CatTargetHandle handle) const {
    return handle.TargetType == CatTargetType::Cat ? Lookup(_catsByTargetId, handle.TargetId) : nullptr;
}

void TownRuntimeSet::RegisterTileObject(SceneObject& instance, int tileObjectId, Vec3Int originCell,
                                        std::string tileInstanceId) {
    // Ids start at 1; anything lower is ignored without an event.
    if (tileObjectId < 1) return;
    const auto tileObject = instance.GetOrAddComponent<TileObject>();
    // Initialised and entered in the map before the event, so that listeners find a complete
    // object. Registering the same instance again reuses its component and thus its key, but
    // raises the event once more.
    tileObject->Initialize(tileObjectId, originCell, std::move(tileInstanceId));
    _tileObjectsByTargetId[tileObject->TargetId()] = tileObject;
    _isTileObjectCandidateSourceDirty = true;
    OnTileObjectRegistered.Raise(tileObject);
}

void TownRuntimeSet::UnregisterTileObject(SceneObject& instance) {
    const auto tileObject = instance.GetComponent<TileObject>();
    if (!tileObject || !_tileObjectsByTargetId.contains(tileObject->TargetId())) return;
    const int targetId = tileObject->TargetId();
    // Raised before the erase, so listeners can still look the object up. The flag is set last:
    // had a listener caused the sources to be rebuilt with this object in them, they would be
    // rebuilt again.
    OnTileObjectUnregistered.Raise(tileObject);
    _tileObjectsByTargetId.erase(targetId);
    _isTileObjectCandidateSourceDirty = true;
}

void TownRuntimeSet::UpdateTileObjectOrigin(SceneObject& instance, Vec3Int originCell) {
    const auto tileObject = instance.GetComponent<TileObject>();
    if (!tileObject || !_tileObjectsByTargetId.contains(tileObject->TargetId())) return;
    tileObject->SetOriginCell(originCell);
    _isTileObjectCandidateSourceDirty = true;
}

std::vector<Handle<TileObject>> TownRuntimeSet::GetAllTileObjects() const {
    std::vector<Handle<TileObject>> tileObjects;
    for (const auto& [id, tileObject] : _tileObjectsByTargetId) {
        if (tileObject) tileObjects.push_back(tileObject);
    }
    return tileObjects;
}

std::vector<Handle<TileObject>> TownRuntimeSet::GetTileObjectsByGroup(TileObjectGroup group) const {
    auto tileObjects = GetAllTileObjects();
    std::erase_if(tileObjects, [&](const auto& tileObject) { return GroupOf(*tileObject) != group; });
    return tileObjects;
}

Handle<TileObject> TownRuntimeSet::TryGetTileObjectController(CatTargetHandle handle) const {
    // Either tile type will do, since the id alone picks the object. A handle of type `Unknown`
    // finds nothing.
    const bool isTileObject =
        handle.TargetType == CatTargetType::NatureTileObject || handle.TargetType == CatTargetType::PurchaseTileObject;
    return isTileObject ? Lookup(_tileObjectsByTargetId, handle.TargetId) : nullptr;
}

Handle<TileObject> TownRuntimeSet::TryGetTileObjectControllerByOrigin(Vec3Int originCell) const {
    for (const auto& [id, tileObject] : _tileObjectsByTargetId) {
        // Matches the origin cell only, not the other cells an object may cover. Should two share
        // an origin, the lower id wins.
        if (tileObject && tileObject->OriginCell() == originCell) return tileObject;
    }
    return nullptr;
}

CatTargetHandle TownRuntimeSet::HandleOf(const TileObject& tileObject) {
    const Group group = GroupOf(tileObject);
    if (group == Group::Unknown) return {tileObject.TargetId(), CatTargetType::Unknown};
    return {tileObject.TargetId(),
            group == Group::Nature ? CatTargetType::NatureTileObject : CatTargetType::PurchaseTileObject};
}

std::optional<Vec3> TownRuntimeSet::TryGetOwnerWorldPosition(int ownerId) const {
    const auto cat = Lookup(_catsByTargetId, ownerId);
    return cat ? std::optional(cat->Object().Position()) : std::nullopt;
}

std::optional<Vec3> TownRuntimeSet::TryGetTargetWorldPosition(CatTargetHandle handle, int ownerId) const {
    // A cat is met where it says it is. For a tile object the seat already reserved by this owner
    // goes first, then the object's general position.
    if (const auto cat = FindCat(handle)) return cat->TargetWorldPosition();
    const auto tileObject = TryGetTileObjectController(handle);
    if (!tileObject) return std::nullopt;
    const auto seat = tileObject->TryGetReservedSlotWorldPosition(ownerId);
    return seat ? *seat : tileObject->TargetWorldPosition();
}

std::optional<Vec3> TownRuntimeSet::TryResolveTargetSlotWorldPosition(CatTargetHandle handle, int ownerId) const {
    // Cats have no seats, so a cat's handle gives none here.
    const auto tileObject = TryGetTileObjectController(handle);
    if (!tileObject) return std::nullopt;
    return tileObject->TryResolveTargetWorldPosition(ownerId, TryGetOwnerWorldPosition(ownerId));
}

std::optional<int> TownRuntimeSet::TryClaimSlot(CatTargetHandle handle, int ownerId) {
    const auto tileObject = TryGetTileObjectController(handle);
    // The owner's position goes along as a hint for the choice of seat; it is absent when the
    // owner is not a registered cat.
    return tileObject ? tileObject->TryClaimSlot(ownerId, TryGetOwnerWorldPosition(ownerId)) : std::nullopt;
}

bool TownRuntimeSet::TryReserve(CatTargetHandle handle, int ownerId) {
    const auto cat = FindCat(handle);
    // A cat is reserved as a whole, a tile object by claiming one of its seats. The seat's index
    // is dropped here; `TryClaimSlot` returns it.
    return cat ? cat->TryReserve(ownerId) : TryClaimSlot(handle, ownerId).has_value();
}

void TownRuntimeSet::Release(CatTargetHandle handle, int ownerId) {
    // The handle's type lets at most one of these two lookups succeed.
    if (const auto cat = FindCat(handle)) cat->Release(ownerId);
    if (const auto tileObject = TryGetTileObjectController(handle)) tileObject->Release(ownerId);
}

const std::vector<TownRuntimeSet::TileObjectCandidateSource>& TownRuntimeSet::TileObjectCandidateSources() {
    // Until the game data is loaded the flag stays set and the old list is returned, so the first
    // call after loading builds it. Nature objects are left out: cats reach them only by command.
    // Whether a region is locked is not stored, so unlocking one needs no rebuild.
    if (_isTileObjectCandidateSourceDirty && GameDataContainer::IsInitialized()) {
        _tileObjectCandidateSources.clear();
        for (const auto& tileObject : GetTileObjectsByGroup(Group::Purchase)) {
            _tileObjectCandidateSources.push_back(
                {tileObject, tileObject->TileObjectId() == FeedingStationId, ResolveRegionPresetRegionId(*tileObject)});
        }
        _isTileObjectCandidateSourceDirty = false;
    }
    return _tileObjectCandidateSources;
}

void TownRuntimeSet::CollectCandidates(const TownCat* requester, std::vector<CatTargetCandidate>& result) {
    result.clear();
    const int ownerId = requester ? requester->TargetId() : 0;
    const Vec3 origin = requester ? requester->Object().Position() : Vec3(0);
    // Infinity squared is still infinity, so without a requester or a limit everything passes the
    // reach test. With the default of 8, squared distances up to and including 64 pass.
    const float radius = requester && _autonomousTargetSearchRadius > 0 ? _autonomousTargetSearchRadius : Infinity;
    const auto isInReach = [&](const Component& target) {
        return SquaredDistance(target.Object().Position(), origin) <= radius * radius;
    };

    for (const auto& [tileObject, isFeedingStation, regionId] : TileObjectCandidateSources()) {
        // The cached handle may have outlived its object, hence the first check.
        if (!tileObject || !tileObject->IsCatInteractionAllowed() || IsRegionPresetLocked(regionId)) continue;
        // The feeding station skips the distance test and is dropped only while the requester's
        // cooldown runs; every other object is judged by distance alone.
        if (isFeedingStation ? requester && requester->IsFeedCooldownActive() : !isInReach(*tileObject)) continue;
        // Disabled or full objects are still listed, with flags for the chooser to read. Passing
        // the owner lets the object take the asking cat's own seat into account.
        result.push_back({.Handle = {tileObject->TargetId(), CatTargetType::PurchaseTileObject},
                          .IsEnabled = tileObject->IsTargetEnabled(),
                          .IsOccupied = !tileObject->HasAvailableInteractionSlot(ownerId),
                          .IsFeedingStation = isFeedingStation});
    }
    for (const auto& [id, cat] : _catsByTargetId) {
        // The requester must not choose itself. Without one `ownerId` is 0, which no cat has, so
        // none is excluded.
        if (!cat || !cat->IsActiveAndEnabled() || id == ownerId || !isInReach(*cat)) continue;
        result.push_back({.Handle = {id, CatTargetType::Cat},
                          .IsEnabled = cat->IsTargetEnabled(),
                          .IsOccupied = cat->CurrentOwnerId() != 0 && cat->CurrentOwnerId() != ownerId});
    }
}

std::optional<float> TownRuntimeSet::MeasureWayTo(const TileObject& tileObject, const TownCat& cat) const {
    if (!cat.CanReceiveExternalCommand() || !tileObject.HasAvailableInteractionSlot(cat.TargetId())) return {};
    if (tileObject.TileObjectId() == FeedingStationId && cat.IsFeedCooldownActive()) return {};
    // A cat that already holds a seat is measured to that seat, others to the object's general
    // position.
    const auto seat = tileObject.TryGetReservedSlotWorldPosition(cat.TargetId());
    return SquaredDistance(cat.Object().Position(), seat ? *seat : tileObject.TargetWorldPosition());
}

bool TownRuntimeSet::TryAssignTileObjectToAvailableCat(TileObject& tileObject) {
    // An object without a row is refused, because its handle would have type `Unknown` and could
    // not be resolved. Nature objects are accepted.
    if (!IsOpenToCats(tileObject) || GroupOf(tileObject) == Group::Unknown) return false;
    const auto nearest = Nearest(ActiveCats(), [&](const TownCat& cat) { return MeasureWayTo(tileObject, cat); });
    // Only the nearest cat is asked. If it declines, the result is false and no other is tried.
    return nearest && nearest->TryForceStartTileObjectInteraction(HandleOf(tileObject));
}

bool TownRuntimeSet::TryAssignNearestPurchaseTileObjectToCat(TownCat& cat) {
    const auto nearest = Nearest(GetTileObjectsByGroup(Group::Purchase), [&](const TileObject& tileObject) {
        // Objects closed to cats get no distance, so `Nearest` passes over them.
        return IsOpenToCats(tileObject) ? MeasureWayTo(tileObject, cat) : std::nullopt;
    });
    return nearest && cat.TryForceStartTileObjectInteraction(HandleOf(*nearest));
}

void TownRuntimeSet::ForceEndInteractionsTargeting(int tileTargetId) {
    const CatTargetHandle target{tileTargetId, CatTargetType::PurchaseTileObject};
    // `ActiveCats` returns a copy, so cats may leave the registry during the loop. Each handle is
    // checked again because ending one cat's interaction may affect a later one.
    for (const auto& cat : ActiveCats()) {
        if (cat && cat->CurrentTarget() == target) cat->EndInteraction();
    }
}

void TownRuntimeSet::ActivateCatsAfterInviteFlow() {
    using enum CatFsmState;
    for (const auto& cat : ActiveCats()) {
        if (!cat || !cat->CanReceiveExternalCommand()) continue;
        const CatFsmState state = cat->CurrentState();
        // Cats already heading for a target, interacting or playing are left to it.
        if (state == Targeting || state == Interaction || state == CatPlayAction) continue;
        // A cat in `Move` skips the search and starts a new autonomous move at once. Any other is
        // first sent to the nearest bought object, and moves by itself only if that fails.
        if (state == Move || !TryAssignNearestPurchaseTileObjectToCat(*cat)) cat->TryStartImmediateAutonomousMove();
    }
}

}  // namespace qm
