/*
 * Keeps a map from instance id to spawned cat and moves cats in and out of it. At start it either
 * shows the cats of a render source that is not interactive, or spawns those in the current save.
 * Both paths meet in Spawn, which builds the object from its prefab, places it, enters it in the
 * map and then raises OnCatSpawned. The map holds handles that go dead when an object is destroyed
 * elsewhere, so they are tested before use. The representative's id has to be resolved before the
 * save's cats spawn, since Spawn compares against it to set the icon; a save watch refreshes it
 * afterwards.
 */
#include "town/cats/life/CatLifecycleSystem.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "core/text/Unicode.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/scene/ITownRenderSource.h"
#include "ui/cats/WorldCatSpine.h"

namespace qm {
namespace {

/// About the width of a cat as drawn, tail and all, in world units: closer than this, two cats overlap.
constexpr float SpawnApartDistance = 2;
/// The places round a spawn point, one and two cats' widths off it, where the cats outnumber the points.
constexpr std::array<Vec2, 12> SpawnSteps{Vec2(2, 0), Vec2(-2, 0), Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1),
                                          Vec2(4, 0), Vec2(-4, 0), Vec2(2, 2), Vec2(-2, 2), Vec2(2, -2), Vec2(-2, -2)};
// Less than the shortest step, which is about 1.41 long for (1, 1): ground found within 0.7 of a
// step is still some 0.7 away from the point it was taken from.
constexpr float SpawnStepSampleRadius = 0.7f;

bool IsRepresentativeIconUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Profile);
}

// Empty when the save yields no representative; Spawn refuses empty ids, so that matches no cat.
std::string RepresentativeOf(const PlayerSaveData& save) {
    const auto cat = TownScoreLogic::ResolveRepresentativeCat(save);
    return cat ? cat->CatInstanceId : std::string();
}

}  // namespace

QM_COMPONENT(CatLifecycleSystem);

void CatLifecycleSystem::Bind(Fields& fields) {
    fields.Optional("_catRoot", _catRoot);
    fields.Value("_spawnOwnedCatsOnStart", _spawnOwnedCatsOnStart);
    fields.Value("_clearSpawnedCatsOnStart", _clearSpawnedCatsOnStart);
    fields.Value("_enableDebugLog", _enableDebugLog);
    fields.Optional("_spawnPoints", _spawnPoints);
    fields.Optional("_firstLaunchTutorialSpawnPoint", _firstLaunchTutorialSpawnPoint);
}

void CatLifecycleSystem::Awake() {
    // Without a root in the scene data, cats are parented to this component's own object, which
    // also serves as the spawn position when there are no spawn points.
    if (!_catRoot) _catRoot = &Object();
}

// Registers the query and the events, but not ICatLifecycleControl, so spawning and despawning
// cannot be reached through these two registrations.
void CatLifecycleSystem::OnEnable() {
    SceneServices::Register<ICatLifecycleQuery>(this);
    SceneServices::Register<ICatLifecycleEvents>(this);
}

void CatLifecycleSystem::OnDisable() {
    SceneServices::Unregister<ICatLifecycleQuery>(this);
    SceneServices::Unregister<ICatLifecycleEvents>(this);
}

void CatLifecycleSystem::Start() {
    if (const auto source = SceneServices::TryGet<ITownRenderSource>(); source && !source->IsInteractive()) {
        if (_clearSpawnedCatsOnStart) ClearSpawnedCats();
        // The return below skips the representative's setup. Its id stays empty here, so no
        // visiting cat gets the icon, and the cats are dressed from their views instead of the
        // save.
        for (const TownCatView& view : source->Cats()) TrySpawn(view);
        return;
    }
    RefreshRepresentativeCat();
    WatchRepresentativeCat();
    if (_spawnOwnedCatsOnStart) SpawnOwnedCatsFromSave();
}

// Hashes the id and folds it into 20 steps above 40, so a cat keeps its priority between runs
// without storing it. For the id "a" the hash is 3826002220, whose remainder by 20 is 0, giving
// 40. Different cats may share a value.
int CatLifecycleSystem::ResolveAvoidancePriority(std::string_view catInstanceId) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Runs over UTF-16 units, not bytes: for ids beyond ASCII, hashing the UTF-8 text directly
    // would give other priorities.
    for (const char16_t unit : ToUtf16(catInstanceId)) hash = (hash ^ unit) * 16777619u;
    return static_cast<int>(hash % 20) + 40;
}

std::optional<Vec3> CatLifecycleSystem::TryResolveCatWorldPosition(const Handle<ICatLifecycleQuery>& lifecycle,
                                                                   const std::string& catInstanceId) {
    const auto cat = lifecycle ? lifecycle->TryGetSpawnedCat(catInstanceId) : nullptr;
    if (!cat) return std::nullopt;
    return CatSpawnLogic::ResolveCatTopWorldPosition(&cat->Object());
}

Handle<CatBehaviorController> CatLifecycleSystem::TryGetSpawnedCat(const std::string& catInstanceId) {
    const Handle<CatBehaviorController>* cat = _spawnedCatsByInstanceId.Find(catInstanceId);
    if (!cat) return nullptr;
    if (*cat) return *cat;
    // The entry found was dead, so all dead ones go at once. A lookup can therefore change the map
    // that a caller may be walking through SpawnedCats().
    CleanupNullEntries();
    return nullptr;
}

// Walks the whole map and compares addresses, as the map is keyed by id alone.
std::optional<std::string> CatLifecycleSystem::TryGetCatInstanceId(const CatBehaviorController& cat) {
    for (const auto& [id, spawned] : _spawnedCatsByInstanceId) {
        if (spawned.Get() == &cat) return id;
    }
    return std::nullopt;
}

Handle<CatBehaviorController> CatLifecycleSystem::TryGetRepresentativeSpawnedCat() {
    if (const auto cat = TryGetSpawnedCat(_resolvedRepresentativeCatInstanceId)) return cat;
    // With the representative absent, any live cat stands in for it; which one depends on the
    // map's order.
    for (const auto& [id, cat] : _spawnedCatsByInstanceId) {
        if (cat) return cat;
    }
    return nullptr;
}

void CatLifecycleSystem::CleanupNullEntries() {
    _spawnedCatsByInstanceId.RemoveIf([](const std::string&, const auto& cat) { return !cat; });
}

void CatLifecycleSystem::SpawnOwnedCatsFromSave() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    save->InitializeRuntimeState();
    // With the flag off, cats already in the town stay as they are, because Spawn hands back the
    // present cat for a known id.
    if (_clearSpawnedCatsOnStart) ClearSpawnedCats();
    for (const auto records = save->Cats(); const auto& record : records) TrySpawnOwnedCat(*record);
}

// Adds the cat to both the save and the town, or to neither. The record goes into the save first
// and is taken out again if the spawn fails.
std::optional<SpawnedOwnedCat> CatLifecycleSystem::TrySpawnRandomOwnedCat() {
    PlayerSaveData* save = FindCurrentSave();
    CatSpawnLogic& rules = GameplayLogic::CatSpawn();
    const auto record = save ? rules.TryCreateRandomCatSaveData() : nullptr;
    if (!record || !rules.TryAddOwnedCat(*save, record)) return std::nullopt;
    if (const auto cat = TrySpawnOwnedCat(*record)) return SpawnedOwnedCat{cat, record};
    rules.TryRemoveOwnedCatByInstanceId(*save, record->CatInstanceId);
    return std::nullopt;
}

Handle<CatBehaviorController> CatLifecycleSystem::TrySpawnOwnedCat(CatSaveRecord& record) {
    if (record.CatId <= 0) return nullptr;
    // Fills in the record before its skins, shape and tail are copied into the view, and may
    // change the caller's record in doing so.
    record.EnsureDefaults();
    // The skin system dresses it when it hears of it.
    return Spawn({record.CatInstanceId, record.CatId, CatSkinLogic::GetAllEquippedSkinIds(record), record.BodyShape,
                  record.TailLength},
                 false);
}

Handle<CatBehaviorController> CatLifecycleSystem::Spawn(const TownCatView& view, bool applyAppearance) {
    if (view.CatId < 1 || view.InstanceId.empty()) return nullptr;
    // A repeated spawn is no error: the present cat is returned unchanged, with no new event and
    // no new outfit.
    if (const auto present = TryGetSpawnedCat(view.InstanceId)) return present;
    CleanupNullEntries();

    const CatData* data = GameDataContainer::CatsByIndex().Find(view.CatId);
    if (!data) {
        Log::Warning("[CatLifecycleSystem] CatData not found. CatId={}", view.CatId);
        return nullptr;
    }
    const auto cat = Instantiate(*data);
    if (!cat) return nullptr;

    cat->Object().SetName(fmt::format("Cat_{}_{}", view.CatId, view.InstanceId));
    cat->SetCatData(*data);
    cat->SetAvoidancePriority(ResolveAvoidancePriority(view.InstanceId));
    if (const auto body = cat->Object().GetComponentInChildren<WorldCatSpine>(Inactive::Include);
        body && applyAppearance) {
        body->ApplySkin(view.CatId, view.EquippedSkinIds, view.BodyShape, view.TailLength);
    }
    // Entered before the event is raised, so a listener that looks the cat up by id finds it. It
    // also lets the next cat to spawn keep its distance from this one.
    _spawnedCatsByInstanceId.Set(view.InstanceId, cat);
    cat->SetRepresentativeIconActive(view.InstanceId == _resolvedRepresentativeCatInstanceId &&
                                     IsRepresentativeIconUnlocked());
    if (_enableDebugLog) {
        Log::Info("[CatLifecycleSystem] Spawned cat. CatId={}, InstanceId={}", view.CatId, view.InstanceId);
    }
    OnCatSpawned.Raise(view.InstanceId, cat);
    return cat;
}

Handle<CatBehaviorController> CatLifecycleSystem::Instantiate(const CatData& data) {
    if (data.PrefabPath.empty()) {
        Log::Warning("[CatLifecycleSystem] Cat prefab path is empty. CatId={}", data.Index);
        return nullptr;
    }
    const TemplateRef prefab = Template::Load(data.PrefabPath);
    if (!prefab) {
        Log::Warning("[CatLifecycleSystem] Cat prefab not found at path '{}'. CatId={}", data.PrefabPath, data.Index);
        return nullptr;
    }
    const auto object = prefab->Instantiate(_catRoot);
    const auto cat = object->GetComponent<CatBehaviorController>();
    if (!cat) {
        Log::Warning("[CatLifecycleSystem] CatBehaviorController missing on prefab '{}'. CatId={}", data.PrefabPath,
                     data.Index);
        // Otherwise the unusable object would stay in the scene under the root, with no map entry
        // to remove it by.
        object->DestroyNow();
        return nullptr;
    }
    // The new cat is not in the map yet, so its own position does not count when room is measured.
    cat->WarpToWorldPosition(GetSpawnPosition());
    return cat;
}

// The tutorial's point wins outright, without a look at the ground or at other cats. Otherwise
// points with walkable ground nearby are preferred: if one of three has none, the choice is
// between the other two, and the raw points are used only when none has any.
Vec3 CatLifecycleSystem::GetSpawnPosition() const {
    if (_firstLaunchTutorialSpawnPoint &&
        GameLogic::TutorialProgress().IsCurrentTutorialActive(GameConstants::TutorialFirstLaunchIndex)) {
        return _firstLaunchTutorialSpawnPoint->Position();
    }
    std::vector<Vec3> points, walkable;
    for (const auto& point : _spawnPoints) {
        if (!point) continue;
        points.push_back(point->Position());
        if (const auto ground = Navigation::SamplePosition(points.back(), NavMeshSampleRadius)) {
            walkable.push_back(*ground);
        }
    }
    if (points.empty()) return (_catRoot ? *_catRoot : Object()).Position();
    return PickApartFromCats(walkable.empty() ? points : walkable);
}

// Needs at least one point, which GetSpawnPosition ensures by returning early when there are none.
Vec3 CatLifecycleSystem::PickApartFromCats(const std::vector<Vec3>& points) const {
    const auto roomAt = [this](const Vec3& place) {
        // Stays at the maximum when no live cat is in the town, so the first draw is accepted at
        // once. Distances ignore z.
        float nearest = std::numeric_limits<float>::max();
        for (const auto& [id, cat] : _spawnedCatsByInstanceId) {
            if (cat) nearest = std::min(nearest, glm::distance(Vec2(cat->Object().Position()), Vec2(place)));
        }
        return nearest;
    };
    const Vec3 drawn = Random::Shared().Pick(points);
    if (roomAt(drawn) >= SpawnApartDistance) return drawn;

    // Cats that wake on one spot stand drawn over each other, on the title above all, where the camera looks at one:
    // the nearest place with room, on the other spots or beside them, or else the one with the most.
    std::vector<Vec3> places = points;
    // Each point can add up to 12 places, so three points give at most 39 candidates. Steps
    // without ground nearby are left out.
    for (const Vec3& point : points) {
        for (const Vec2 step : SpawnSteps) {
            if (const auto ground = Navigation::SamplePosition(point + Vec3(step, 0), SpawnStepSampleRadius))
                places.push_back(*ground);
        }
    }
    const auto distanceFromDrawn = [&drawn](const Vec3& place) { return glm::distance(Vec2(place), Vec2(drawn)); };
    // Nearest to the drawn point first. With one cat exactly on that point, the diagonal steps at
    // 1.41 come early but are too close to it; a step of (2, 0) with ground right there has a room
    // of 2 and just passes.
    std::ranges::sort(places, {}, distanceFromDrawn);
    const auto roomy =
        std::ranges::find_if(places, [&](const Vec3& place) { return roomAt(place) >= SpawnApartDistance; });
    return roomy != places.end() ? *roomy : *std::ranges::max_element(places, {}, roomAt);
}

// Does nothing, to the save either, if the cat is not in the town. The id is taken by value, so it
// stays valid even if the caller passed the map's own key, which is removed below.
bool CatLifecycleSystem::TryDespawnCat(std::string catInstanceId, bool removeFromSaveData) {
    const auto cat = TryGetSpawnedCat(catInstanceId);
    if (!cat) return false;
    _spawnedCatsByInstanceId.Remove(catInstanceId);
    DestroyObject(cat);
    // By now a lookup no longer finds the cat, while its record has not yet been removed from the
    // save here.
    OnCatDespawned.Raise(catInstanceId);
    if (PlayerSaveData* save = FindCurrentSave(); save && removeFromSaveData) {
        GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(*save, catInstanceId);
    }
    if (_enableDebugLog) Log::Info("[CatLifecycleSystem] Despawned cat. InstanceId={}", catInstanceId);
    return true;
}

bool CatLifecycleSystem::TryDespawnCat(const CatBehaviorController& cat, bool removeFromSaveData) {
    const auto id = TryGetCatInstanceId(cat);
    return id && TryDespawnCat(*id, removeFromSaveData);
}

// Raises one event for the whole town instead of OnCatDespawned for each cat, so whoever tracks
// single cats must listen to both. The save is not touched.
void CatLifecycleSystem::ClearSpawnedCats() {
    for (const auto& [id, cat] : _spawnedCatsByInstanceId) DestroyObject(cat);
    _spawnedCatsByInstanceId.clear();
    OnCatsCleared.Raise();
}

void CatLifecycleSystem::WatchRepresentativeCat() {
    SaveDataNotifier* notifier = SaveDataController::Notifier();
    if (!notifier) return;
    // Watches both things that decide the icon: who represents the player, and whether the feature
    // is unlocked.
    _representativeCatWatch = notifier->Watch(
        [](const PlayerSaveData& save) { return std::tuple(RepresentativeOf(save), IsRepresentativeIconUnlocked()); },
        [this] { RefreshRepresentativeCat(); });
}

void CatLifecycleSystem::RefreshRepresentativeCat() {
    // The old cat's icon goes off before the id is replaced, as afterwards nothing here would tell
    // which cat had it. If the same cat is chosen again, its icon is simply set anew below.
    if (const auto before = TryGetSpawnedCat(_resolvedRepresentativeCatInstanceId)) {
        before->SetRepresentativeIconActive(false);
    }
    const PlayerSaveData* save = FindCurrentSave();
    _resolvedRepresentativeCatInstanceId = save ? RepresentativeOf(*save) : std::string();
    if (const auto now = TryGetSpawnedCat(_resolvedRepresentativeCatInstanceId)) {
        now->SetRepresentativeIconActive(IsRepresentativeIconUnlocked());
    }
}

}  // namespace qm
