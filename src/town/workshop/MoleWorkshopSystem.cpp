/*
 * Keeps the placed objects in step with the upgrade times in the save: it finishes upgrades whose
 * time has run out, and shows or removes the construction visuals. Completion is checked on start,
 * at intervals and on regaining focus, and only when IsLocalTown holds. Finished ids wait in
 * `_pendingClaimInstanceIds` until they are removed. The refreshes, set off by the workshop's
 * change signal or by a newly registered object, compare each object's state with the last one
 * seen to decide when to celebrate.
 */
#include "town/workshop/MoleWorkshopSystem.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/scene/TownRenderContext.h"
#include "town/visuals/TileObjectLevelLook.h"
#include "town/workshop/TileObjectUpgradeConstructionVisual.h"
#include "town/worldui/TownWorldParticleSystem.h"

namespace qm {

QM_COMPONENT(MoleWorkshopSystem);

std::int64_t MoleWorkshopSystem::NowEpochSeconds() {
    return Clock::UtcNow().ToUnixSeconds();
}

void MoleWorkshopSystem::Add(std::string_view instanceId) {
    if (instanceId.empty() || std::ranges::find(_pendingClaimInstanceIds, instanceId) != _pendingClaimInstanceIds.end())
        return;
    _pendingClaimInstanceIds.emplace_back(instanceId);
}

void MoleWorkshopSystem::Remove(std::string_view instanceId) {
    if (!instanceId.empty()) std::erase(_pendingClaimInstanceIds, instanceId);
}

void MoleWorkshopSystem::Bind(Fields& fields) {
    fields.Value("_constructionVisualPrefab", _constructionVisualPrefab);
}

void MoleWorkshopSystem::OnEnable() {
    SceneServices::Register<IMoleWorkshopClaims>(this);
    // A registry or tilemap found earlier is kept when the component is enabled again.
    if (!_townRuntimeSet) _townRuntimeSet = SceneServices::TryGet<ITileObjectRegistry>();
    if (!_tilemapSystem) _tilemapSystem = Scenes::FindComponent<TownTilemapSystem>();
    if (_townRuntimeSet) {
        _townRuntimeSet->OnTileObjectRegistered.Subscribe(this, &MoleWorkshopSystem::RefreshOne);
        _townRuntimeSet->OnTileObjectUnregistered.Subscribe(this, &MoleWorkshopSystem::Forget);
    }
    _builderStateChanges = GameLogic::MoleWorkshop().OnBuilderStateChanged.Watch([this] { RefreshAll(); });
    // Objects registered before the subscription above raised no event here, so they are picked up
    // by a full pass.
    RefreshAll();
}

void MoleWorkshopSystem::Start() {
    if (!IsLocalTown()) return;
    // Placements get their starting level before any elapsed upgrade is completed on them.
    MigratePlacements();
    CompleteElapsedUpgrades();
    RefreshAll();
}

void MoleWorkshopSystem::Update() {
    // Unscaled time keeps the checks coming when game time is slowed or stopped. The sum is set to
    // zero rather than reduced by the interval, so a long frame leads to one check and not to
    // several in a row.
    _upgradeCompletionCheckAccumulator += Time::UnscaledDelta();
    if (_upgradeCompletionCheckAccumulator < UpgradeCompletionCheckInterval) return;
    _upgradeCompletionCheckAccumulator = 0;
    if (IsLocalTown()) CompleteElapsedUpgrades();
}

void MoleWorkshopSystem::OnApplicationFocus(bool focused) {
    if (!focused) return;
    // The check is made right away below, so the interval starts over.
    _upgradeCompletionCheckAccumulator = 0;
    if (!IsLocalTown()) return;
    CompleteElapsedUpgrades();
    RefreshAll();
}

void MoleWorkshopSystem::OnDisable() {
    SceneServices::Unregister<IMoleWorkshopClaims>(this);
    if (_townRuntimeSet) {
        _townRuntimeSet->OnTileObjectRegistered.Unsubscribe(this);
        _townRuntimeSet->OnTileObjectUnregistered.Unsubscribe(this);
    }
    // Ends the watch begun in OnEnable, whose callback captures `this`.
    _builderStateChanges.Run();
    RemoveAllConstructionVisuals();
}

bool MoleWorkshopSystem::IsLocalTown() {
    return TownRenderContext::IsInteractiveContext() && !TownRenderContext::HasPending();
}

void MoleWorkshopSystem::MigratePlacements() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    MoleWorkshopLogic& workshop = GameLogic::MoleWorkshop();
    for (const auto& placement : save->PlacedTiles()) {
        // Only objects that have levels at all are initialized; the others keep a level below 1.
        if (placement->Level < 1 && GameDataContainer::GetTileObjectMaxLevel(placement->TileObjectId) > 0)
            workshop.EnsurePlacementInitialized(*save, placement->InstanceId);
    }
}

void MoleWorkshopSystem::CompleteElapsedUpgrades() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    // Read once, so that the test and the completion judge every placement by the same moment.
    const std::int64_t now = NowEpochSeconds();
    // Completing raises the workshop's change, whose refresh may not touch the list being walked.
    std::vector<std::string> elapsed;
    for (const auto& placement : save->PlacedTiles()) {
        if (MoleWorkshopLogic::IsUpgradeComplete(placement->UpgradeEndAt, now))
            elapsed.push_back(placement->InstanceId);
    }
    for (const std::string& instanceId : elapsed) {
        // Only an upgrade that the workshop reports as completed becomes a pending claim.
        if (GameLogic::MoleWorkshop().CompleteUpgrade(*save, instanceId, now)) Add(instanceId);
    }
}

// The index holds raw pointers into the save, so it lives only for the length of one RefreshAll,
// which clears it at the end. If an id occurs twice, the first placement wins.
void MoleWorkshopSystem::BuildPlacementIndex(const PlayerSaveData& save) {
    _placementIndex.clear();
    _placementIndex.reserve(save.PlacedTiles().size());
    for (const auto& placement : save.PlacedTiles())
        _placementIndex.try_emplace(placement->InstanceId, placement.get());
}

void MoleWorkshopSystem::RefreshAll() {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save || !_townRuntimeSet) return;
    BuildPlacementIndex(*save);
    _tileObjectBuffer = _townRuntimeSet->GetAllTileObjects();
    const std::int64_t now = NowEpochSeconds();
    for (const auto& controller : _tileObjectBuffer) {
        if (!controller) continue;
        const auto found = _placementIndex.find(controller->TileInstanceId());
        // An object whose id has no placement in the save keeps the look it has.
        if (found != _placementIndex.end()) RefreshTileState(*controller, *found->second, now);
    }
    _tileObjectBuffer.clear();
    _placementIndex.clear();
}

void MoleWorkshopSystem::RefreshOne(Handle<TileObjectBehaviorController> controller) {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save || !controller) return;
    if (const auto placement = save->Town().FindPlacement(controller->TileInstanceId()))
        RefreshTileState(*controller, *placement, NowEpochSeconds());
}

void MoleWorkshopSystem::Forget(Handle<TileObjectBehaviorController> controller) {
    // With its state forgotten, an object that comes back under the same id counts as seen for the
    // first time and is not celebrated by mistake.
    if (controller) _previousStateByInstanceId.erase(controller->TileInstanceId());
}

void MoleWorkshopSystem::RefreshTileState(TileObjectBehaviorController& controller, const Placement& placement,
                                          std::int64_t now) {
    const TileObjectState state = MoleWorkshopLogic::DeriveState(placement.UpgradeEndAt, now);
    // The first sight of an object only records its state, so an upgrade that was already over on
    // entry causes no fireworks. Later, a refresh that finds it Upgrading stores that, the next
    // one that finds another state celebrates, and the one after stays quiet because the new state
    // has been stored.
    const auto [previous, isFirstSight] = _previousStateByInstanceId.try_emplace(placement.InstanceId, state);
    if (!isFirstSight && previous->second == TileObjectState::Upgrading && state != TileObjectState::Upgrading)
        Celebrate(controller);
    previous->second = state;
    TileObjectLevelLook::Apply(controller.Object(), placement.Level);
    const bool isUpgrading = state == TileObjectState::Upgrading;
    controller.SetCatInteractionAllowed(!isUpgrading);
    if (isUpgrading) {
        EnsureConstructionVisuals(controller, placement);
    } else {
        RemoveConstructionVisuals(placement.InstanceId);
    }
}

void MoleWorkshopSystem::EnsureConstructionVisuals(TileObjectBehaviorController& controller,
                                                   const Placement& placement) {
    if (const auto recorded = _constructionVisualsByInstanceId.find(placement.InstanceId);
        recorded != _constructionVisualsByInstanceId.end()) {
        const auto& first = recorded->second.empty() ? Handle<SceneObject>() : recorded->second.front();
        // The recorded site is kept only while it is alive and still hangs under this very object.
        // If the piece was spawned anew under the same id, the old site is removed and another is
        // built.
        if (first && first->Parent().Get() == &controller.Object()) return;
        RemoveConstructionVisuals(placement.InstanceId);
    }
    if (!_constructionVisualPrefab) return;
    // The centre of the origin cell is preferred; the object's own position serves when there is
    // no tilemap.
    const Vec3 position =
        _tilemapSystem ? _tilemapSystem->GetCellCenterWorld(controller.OriginCell()) : controller.Object().Position();
    const auto site = _constructionVisualPrefab->Instantiate(controller.Object());
    site->SetPosition(position);
    site->SetName(std::string(ConstructionVisualNamePrefix) + placement.InstanceId);
    Vec2Int footprint{1, 1};
    // Each side is at least 1, so a row of 0 by 2 is built as 1 by 2, and an object without a row
    // as 1 by 1.
    if (const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(controller.TileObjectId()))
        footprint = {std::max(row->FootprintX, 1), std::max(row->FootprintY, 1)};
    if (const auto visual = site->GetComponent<TileObjectUpgradeConstructionVisual>())
        visual->Build(controller.OriginCell(), footprint);
    _constructionVisualsByInstanceId[placement.InstanceId] = {site};
}

void MoleWorkshopSystem::RemoveConstructionVisuals(const std::string& instanceId) {
    const auto recorded = _constructionVisualsByInstanceId.find(instanceId);
    if (recorded == _constructionVisualsByInstanceId.end()) return;
    for (const auto& site : recorded->second) {
        // A site may already have gone along with its parent object, so the handle is tested
        // first.
        if (site) site->Destroy();
    }
    _constructionVisualsByInstanceId.erase(recorded);
}

void MoleWorkshopSystem::RemoveAllConstructionVisuals() {
    for (auto& [instanceId, sites] : _constructionVisualsByInstanceId) {
        for (const auto& site : sites) {
            if (site) site->Destroy();
        }
    }
    _constructionVisualsByInstanceId.clear();
}

Handle<SceneObject> MoleWorkshopSystem::FindConstructionVisual(std::string_view instanceId) const {
    const auto recorded = _constructionVisualsByInstanceId.find(std::string(instanceId));
    return recorded == _constructionVisualsByInstanceId.end() || recorded->second.empty() ? nullptr
                                                                                          : recorded->second.front();
}

void MoleWorkshopSystem::Celebrate(const TileObjectBehaviorController& controller) {
    // The count and the sound do not depend on the particle system, which may be unavailable.
    ++_celebrationCount;
    PlaySfx(CelebrationSfxKey);
    if (const auto particles = TownWorldParticleSystem::FindOrCreateInstance())
        particles->PlayFirework(Vec2(controller.Object().Position()));
}

}  // namespace qm
