/*
 * Keeps poops standing in the town to match a count in the save, and lets cats react to them.
 * EvaluateSpawn raises the count from the cats whose happiness is 0 and SpawnPoops fills the
 * shortfall from a shuffled list of free ground cells and seats; a bubble click leads to
 * RemovePoop, which lowers the count and pays out happiness. A place is claimed in _occupiedCells
 * or as a blocked seat, and Despawn gives it back. Update finds late services and polls the cats'
 * reactions, which live in a map by cat instance id.
 */
#include "town/poop/CatPoopSystem.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "app/sound/SoundManager.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/poop/CatPoopEntity.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/rules/care/CatPoopLogic.h"
#include "town/scene/TownSimulationGate.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

/// 0 inside the box.
float SquaredDistanceToArea(Vec2 point, const Rect& area) {
    // At most one of the two differences is positive, so this is the distance to the nearer edge:
    // for a box from 0 to 2, a point at 5 gives 3 and a point at 1 gives 0.
    const float dx = std::max({area.Min.x - point.x, 0.0f, point.x - area.Max.x});
    const float dy = std::max({area.Min.y - point.y, 0.0f, point.y - area.Max.y});
    return dx * dx + dy * dy;
}

bool IsFeatureOpen() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Happiness);
}

/// A cell outside every region's block is open ground.
bool IsInUnlockedRegion(const TownTilemapSystem& tilemap, const PlayerSaveData& save, Vec3Int cell) {
    const auto region = tilemap.GetRegionBlockIndexAtCell(cell);
    return !region || save.Town().HasUnlockedRegion(*region);
}

}  // namespace

QM_COMPONENT(CatPoopSystem);

void CatPoopSystem::Bind(Fields& fields) {
    fields.Value("_poopPrefab", _poopPrefab);
    fields.Optional("_spawnRoot", _spawnRoot);
}

// The happiness subscription is left to Update, so the first spawning waits for a frame in which
// the simulation runs.
void CatPoopSystem::OnEnable() {
    SceneServices::Register<ICatPoopQuery>(this);
    ResolveSceneReferences();
    EnsureTileObjectRegistrySubscription();
    if (_modeController && !std::exchange(_isModeSubscribed, true))
        _modeController->OnModeChanged.Subscribe(this, &CatPoopSystem::HandleModeChanged);
}

void CatPoopSystem::OnDisable() {
    SceneServices::Unregister<ICatPoopQuery>(this);
    Unsubscribe();
    // Gives back cells and seats but leaves the saved count alone, so the same number can be
    // placed again after the next enabling.
    DespawnAll();
    _occupiedCells.clear();
    _reactionByCatInstanceId.clear();
    _reactionPollAccumulator = 0;
}

void CatPoopSystem::ResolveSceneReferences() {
    if (!_placementSystem) _placementSystem = Scenes::FindComponent<TownPlacementSystem>();
    if (!_tilemapSystem) _tilemapSystem = Scenes::FindComponent<TownTilemapSystem>();
    if (!_modeController) _modeController = Scenes::FindComponent<TownInteractionModeController>();
}

void CatPoopSystem::EnsureTileObjectRegistrySubscription() {
    // Called again from Update, so a registry that appears after this system is still picked up;
    // the handle doubles as the mark that the subscription exists.
    if (_subscribedTileObjectRegistry) return;
    _subscribedTileObjectRegistry = SceneServices::TryGet<ITileObjectRegistry>();
    if (_subscribedTileObjectRegistry)
        _subscribedTileObjectRegistry->OnTileObjectUnregistered.Subscribe(this,
                                                                          &CatPoopSystem::HandleTileObjectUnregistered);
}

void CatPoopSystem::EnsureHappinessSubscription() {
    if (_subscribedHappinessQuery) return;
    _subscribedHappinessQuery = SceneServices::TryGet<IHappinessQuery>();
    if (!_subscribedHappinessQuery) return;
    _subscribedHappinessQuery->OnOfflineCatchUpCompleted.Subscribe(this, &CatPoopSystem::EvaluateSpawn);
    // The catch-up may have completed before this subscription, in which case its event would not
    // come; evaluating at once covers that.
    EvaluateSpawn();
}

void CatPoopSystem::Unsubscribe() {
    if (_subscribedHappinessQuery) _subscribedHappinessQuery->OnOfflineCatchUpCompleted.Unsubscribe(this);
    if (_subscribedTileObjectRegistry) _subscribedTileObjectRegistry->OnTileObjectUnregistered.Unsubscribe(this);
    if (_modeController && _isModeSubscribed) _modeController->OnModeChanged.Unsubscribe(this);
    // Cleared so that the next enabling looks the services up and subscribes afresh.
    _subscribedHappinessQuery = nullptr;
    _subscribedTileObjectRegistry = nullptr;
    _isModeSubscribed = false;
}

bool CatPoopSystem::IsCatDisgusted(const std::string& catInstanceId) const {
    // A cat that is still startled does not count as disgusted yet.
    return !catInstanceId.empty() && ReactionOf(catInstanceId) == CatPoopReactionState::Disgusted;
}

CatPoopReactionState CatPoopSystem::ReactionOf(const std::string& catInstanceId) const {
    const auto found = _reactionByCatInstanceId.find(catInstanceId);
    return found != _reactionByCatInstanceId.end() ? found->second.State : CatPoopReactionState::None;
}

// Spawning.

void CatPoopSystem::EvaluateSpawn() {
    // Runs on subscribing and after each offline catch-up. Without the feature, the config or a
    // save it leaves the count as it is.
    if (!IsFeatureOpen()) return;
    const CatPoopConfigData* config = GameDataContainer::CatPoopConfig();
    if (!config) {
        Log::Error("[CatPoopSystem] CatPoopConfig가 없어 똥 생성 판정을 수행하지 못했습니다.");
        return;
    }
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    // Counts cats with a valid id and an instance id whose happiness is exactly 0.
    const auto zeroCount = std::ranges::count_if(save->Cats(), [](const auto& cat) {
        return cat && cat->CatId > 0 && !cat->CatInstanceId.empty() && cat->HappinessValue == 0;
    });
    const int target =
        CatPoopLogic::ResolveTargetCount(save->Town().PoopCount(), static_cast<int>(zeroCount), config->MaxPoopCount);
    // Stored before spawning, so the count stands even when the town has too few free places; a
    // later evaluation tries the rest.
    save->Town().SetPoopCount(target);
    // Only the shortfall is spawned: a target of 3 with 1 standing adds 2. After a fresh start
    // none stand, so the whole target is placed. A surplus removes nothing.
    const int missing = target - static_cast<int>(_spawnedPoops.size());
    if (missing > 0) SpawnPoops(missing);
}

void CatPoopSystem::SpawnPoops(int count) {
    // Looked up again here, for systems that did not exist yet when this one was enabled.
    ResolveSceneReferences();
    const PlayerSaveData* save = FindCurrentSave();
    if (!_poopPrefab || !_placementSystem || !_tilemapSystem || !save) return;
    _candidateBuffer.clear();
    CollectGroundCandidates(*save);
    CollectSlotCandidates(*save);
    // Cells and seats share one list, so each free cell and each free seat is one entry in the
    // draw, and a facility with four free seats has four.
    Random::Shared().Shuffle(_candidateBuffer);
    int placed = 0;
    for (const PlacementCandidate& candidate : _candidateBuffer) {
        if (placed == count) break;
        // A refused candidate does not count, so the next one takes its turn; when the list runs
        // out, fewer than asked are placed.
        if (TryPlace(candidate)) ++placed;
    }
    _candidateBuffer.clear();
}

void CatPoopSystem::CollectGroundCandidates(const PlayerSaveData& save) {
    const CellBounds bounds = _placementSystem->GroundCellBounds();
    // The upper bounds are exclusive.
    for (int y = bounds.Min.y; y < bounds.Max.y; ++y) {
        for (int x = bounds.Min.x; x < bounds.Max.x; ++x) {
            const Vec3Int cell(x, y, 0);
            if (IsOccupied(cell)) continue;
            if (!_placementSystem->CanOccupyCellNow(TileObjectLayer::Object, cell)) continue;
            // The way in at the gate stays open, as it does for anything else set down.
            if (_tilemapSystem->IsKeptClear(cell)) continue;
            if (!IsInUnlockedRegion(*_tilemapSystem, save, cell)) continue;
            _candidateBuffer.push_back({.Cell = cell,
                                        .WorldPosition = _tilemapSystem->GetCellCenterWorld(cell),
                                        .EffectArea = FootprintBox(cell, Vec2Int(1))});
        }
    }
}

void CatPoopSystem::CollectSlotCandidates(const PlayerSaveData& save) {
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    if (!registry) return;
    for (const auto& tile : registry->GetAllTileObjects()) {
        if (!tile || !tile->IsTargetEnabled() || !tile->HasInteractionCapability()) continue;
        const Vec3Int origin = tile->OriginCell();
        if (!IsInUnlockedRegion(*_tilemapSystem, save, origin)) continue;
        const auto placed = _placementSystem->TryGetPlacedTileInfo(origin);
        // All seats of a facility share the box of its whole footprint, so cats smell the poop
        // around the facility and not just at the seat. Without a placement at the origin it is
        // taken as one cell.
        const Rect area = FootprintBox(origin, placed ? placed->Size : Vec2Int(1));
        for (int slot = 0; slot < tile->TotalSlotCount(); ++slot) {
            // Also passes over seats that already hold a poop, since placing one blocks its seat.
            if (tile->IsSlotBlocked(slot)) continue;
            _candidateBuffer.push_back(
                {.Cell = origin,
                 .WorldPosition = tile->TryGetSlotWorldPosition(slot).value_or(tile->Object().Position()),
                 .EffectArea = area,
                 .Tile = tile,
                 .SlotIndex = slot});
        }
    }
}

Rect CatPoopSystem::FootprintBox(Vec3Int originCell, Vec2Int footprintSize) const {
    const Vec3 center = _tilemapSystem->GetFootprintCenterWorld(originCell, footprintSize);
    // Half extents, of at least one step each way: footprints 1 and 2 cells wide both reach one
    // step from the centre, one of 4 reaches two.
    const Vec2 half(std::abs(_tilemapSystem->XStep().x) * std::max(1.0f, footprintSize.x * 0.5f),
                    std::abs(_tilemapSystem->YStep().y) * std::max(1.0f, footprintSize.y * 0.5f));
    return {Vec2(center) - half, Vec2(center) + half};
}

bool CatPoopSystem::TryPlace(const PlacementCandidate& candidate) {
    // The place is claimed before the object is made, so a refusal costs nothing; if the prefab
    // then turns out to lack the entity, the claim is undone below.
    if (candidate.Tile) {
        if (!candidate.Tile->TryBlockSlot(candidate.SlotIndex)) return false;
    } else {
        if (IsOccupied(candidate.Cell)) return false;
        _occupiedCells.push_back(candidate.Cell);
    }
    // Named before it wakes, so that its bubble is known by the poop it cleans.
    const auto object = _poopPrefab->Instantiate(
        _spawnRoot ? ObjectRef(_spawnRoot) : ObjectRef(Object()),
        [this](SceneObject& poop) { poop.SetName(fmt::format("{}{}", _poopPrefab->Name(), ++_spawnedCount)); });
    const auto poop = object ? object->GetComponent<CatPoopEntity>() : nullptr;
    if (!poop) {
        Log::Error("[CatPoopSystem] {}에 CatPoopEntity가 없습니다.", _poopPrefab->Name());
        if (object) DestroyObject(*object);
        if (candidate.Tile) candidate.Tile->ReleaseBlockedSlot(candidate.SlotIndex);
        std::erase(_occupiedCells, candidate.Cell);
        return false;
    }
    if (candidate.Tile) {
        poop->ConfigureAsSlot(candidate.Tile, candidate.SlotIndex, candidate.WorldPosition, candidate.EffectArea);
    } else {
        poop->ConfigureAsGroundCell(candidate.Cell, candidate.WorldPosition, candidate.EffectArea);
    }
    // The event carries no argument, so the handler keeps the handle of the poop it belongs to.
    poop->OnBubbleClicked.Subscribe(this, [this, poop] { RemovePoop(poop); });
    // A poop that appears during a mode with faint poops must start faint, as no mode change will
    // follow to tell it.
    poop->SetTranslucent(_isTranslucent);
    _spawnedPoops.push_back(poop);
    return true;
}

// Cleaning and removal.

void CatPoopSystem::RemovePoop(Handle<CatPoopEntity> poop) {
    // A poop already removed is no longer in the list, so a second click on it neither lowers the
    // count nor pays again.
    if (!poop || std::ranges::find(_spawnedPoops, poop) == _spawnedPoops.end()) return;
    // Read first, because Despawn destroys the object and the effects below still need the place.
    const Vec3 position = poop->Object().Position();
    Despawn(poop);

    if (const auto particles = TownWorldParticleSystem::FindOrCreateInstance())
        particles->TrySpawn(CleanupParticleName, Vec2(position));
    const int remaining = static_cast<int>(_spawnedPoops.size());
    PlaySfx(remaining == 0 ? AllClearSfxPath : Random::Shared().Pick(CleanupSfxPaths));

    // Lowered by one instead of set to the number standing, since more may be saved than found a
    // place: 5 saved with 3 standing becomes 4 saved with 2 standing.
    if (PlayerSaveData* save = FindCurrentSave()) save->Town().SetPoopCount(std::max(0, save->Town().PoopCount() - 1));
    const auto gain = SceneServices::TryGet<IHappinessGain>();
    // The happiness effect is shown only if the gain reports that it was applied.
    if (gain && gain->ApplyPoopCleanupGainToAllOwned(1)) {
        if (const auto worldUi = TownWorldUiSystem::FindOrCreateInstance())
            worldUi->PlayHappinessChange({}, Vec2(position), true);
    }
    // Raised last, so that listeners find the list and the save already up to date.
    OnPoopRemoved.Raise(CatPoopRemovedInfo{.RemainingPoopCount = remaining});
}

void CatPoopSystem::Despawn(const Handle<CatPoopEntity>& poop) {
    // Before the check, so that a handle whose poop is already gone leaves the list too.
    std::erase(_spawnedPoops, poop);
    if (!poop) return;
    if (const auto tile = poop->OwnerTile()) {
        tile->ReleaseBlockedSlot(poop->OwnerSlotIndex());
    } else if (poop->OwnerSlotIndex() < 0) {
        std::erase(_occupiedCells, poop->Cell());
    }
    DestroyObject(poop->Object());
}

void CatPoopSystem::DespawnAll() {
    // Works on a copy, because Despawn erases from the list being walked.
    _despawnBuffer = _spawnedPoops;
    for (const auto& poop : _despawnBuffer) Despawn(poop);
    _despawnBuffer.clear();
    _spawnedPoops.clear();
}

void CatPoopSystem::HandleTileObjectUnregistered(Handle<TileObjectBehaviorController> tile) {
    // Collected first and despawned afterwards, for the same reason as in DespawnAll. The saved
    // count is not lowered, so a later evaluation can place these poops elsewhere.
    _despawnBuffer.clear();
    for (const auto& poop : _spawnedPoops) {
        // A seat's poop whose facility is already gone goes with it too.
        if (poop && poop->OwnerSlotIndex() >= 0 && (!poop->OwnerTile() || poop->OwnerTile() == tile))
            _despawnBuffer.push_back(poop);
    }
    for (const auto& poop : _despawnBuffer) Despawn(poop);
    _despawnBuffer.clear();
}

void CatPoopSystem::HandleModeChanged(TownInteractionMode, TownInteractionMode next) {
    using enum TownInteractionMode;
    const bool isTranslucent = next == Edit || next == Management || next == Paint;
    // Going from Edit to Paint, say, leaves the look as it is. The stored flag also serves poops
    // spawned later.
    if (std::exchange(_isTranslucent, isTranslucent) == isTranslucent) return;
    for (const auto& poop : _spawnedPoops) {
        if (poop) poop->SetTranslucent(isTranslucent);
    }
}

// Reactions.

void CatPoopSystem::Update() {
    if (TownSimulationGate::IsSuspended()) return;
    EnsureTileObjectRegistrySubscription();
    EnsureHappinessSubscription();
    if (_spawnedPoops.empty()) {
        // Forgotten at once, so that the next poop can startle the cats anew.
        _reactionByCatInstanceId.clear();
        return;
    }
    const CatPoopConfigData* config = GameDataContainer::CatPoopConfig();
    if (!config) return;
    _reactionPollAccumulator += Time::Delta();
    if (_reactionPollAccumulator < config->ReactionPollIntervalSec) return;
    // Starts from zero instead of keeping the excess: with an interval of 0.5, a sum of 0.52 gives
    // one poll and drops 0.02, so a long frame does not cause several polls in a row.
    _reactionPollAccumulator = 0;
    PollReactions(*config);
}

void CatPoopSystem::PollReactions(const CatPoopConfigData& config) {
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    if (!cats || !_tilemapSystem || !_tilemapSystem->Grid()) return;
    const float cellSize = _tilemapSystem->Grid()->CellSize().x;
    if (cellSize <= 0) return;
    // The config gives distances in cells; one cell's width converts them to world units.
    const float radius = CatPoopLogic::CellsToWorld(config.EffectRadiusCells, cellSize);
    const float margin = CatPoopLogic::CellsToWorld(config.ExitMarginCells, cellSize);
    const double now = Time::Now();
    const auto& spawned = cats->SpawnedCats();
    for (const auto& [catInstanceId, cat] : spawned) {
        if (cat) UpdateReaction(catInstanceId, *cat, radius, margin, now, config);
    }
    // A cat that has left the town loses its entry, and starts without a reaction should it come
    // back.
    std::erase_if(_reactionByCatInstanceId, [&](const auto& entry) { return !spawned.Contains(entry.first); });
}

// Moves one cat through None, Startled and Disgusted by at most one step a poll, going by the
// nearest poop alone. The distance is squared while radius and margin are not; they go to
// CatPoopLogic in that form.
void CatPoopSystem::UpdateReaction(const std::string& catInstanceId, CatBehaviorController& cat, float radius,
                                   float margin, double now, const CatPoopConfigData& config) {
    const Vec2 position(cat.Object().Position());
    const CatPoopEntity* nearest = nullptr;
    float nearestSqrDistance = std::numeric_limits<float>::max();
    for (const auto& poop : _spawnedPoops) {
        if (!poop) continue;
        const float sqrDistance = SquaredDistanceToArea(position, poop->EffectArea());
        if (sqrDistance < nearestSqrDistance) {
            nearest = poop.Get();
            nearestSqrDistance = sqrDistance;
        }
    }
    // Handles in the list may all be empty, which counts as no poop at all.
    if (!nearest) {
        _reactionByCatInstanceId.erase(catInstanceId);
        return;
    }
    // Creates an entry in state None for a cat met for the first time.
    ReactionEntry& entry = _reactionByCatInstanceId[catInstanceId];
    // Checked before the switch, so leaving ends a startle as well as disgust. The margin counts
    // only here, for cats already reacting; entering goes by the radius alone.
    if (entry.State != CatPoopReactionState::None && CatPoopLogic::IsExiting(nearestSqrDistance, radius, margin)) {
        entry = {};
        return;
    }
    switch (entry.State) {
        case CatPoopReactionState::None:
            // If the cat cannot play the startle now, it stays in None and is tried again at the
            // next poll.
            if (CatPoopLogic::IsEntering(nearestSqrDistance, radius) &&
                cat.TryPlayStartled(nearest->Object().Position()))
                entry.State = CatPoopReactionState::Startled;
            break;
        case CatPoopReactionState::Startled:
            // The startle is over once the cat has left the Interrupted state. The emoji is due at
            // once but shows at the next poll, as this case ends here.
            if (cat.CurrentState() != CatFsmState::Interrupted)
                entry = {.State = CatPoopReactionState::Disgusted, .NextEmojiTime = now};
            break;
        case CatPoopReactionState::Disgusted:
            if (now >= entry.NextEmojiTime) {
                // Timed from this poll and not from the due time: due at 10.0 but polled at 10.3,
                // an interval of 5 gives 15.3, so missed emojis are not made up for.
                entry.NextEmojiTime = now + config.EmojiIntervalSec;
                if (const auto worldUi = TownWorldUiSystem::FindOrCreateInstance())
                    worldUi->PlayCatPoopReaction(cat.Object(), position);
            }
            break;
    }
}

}  // namespace qm
