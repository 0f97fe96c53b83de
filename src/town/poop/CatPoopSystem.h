#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "town/input/TownInteractionModeController.h"
#include "town/poop/ICatPoopQuery.h"

namespace qm {

class CatBehaviorController;
class CatPoopEntity;
class IHappinessQuery;
class ITileObjectRegistry;
class TileObjectBehaviorController;
class TownPlacementSystem;
class TownTilemapSystem;
struct CatPoopConfigData;
class PlayerSaveData;

/// The poop of neglected cats in the player's own town. Each cat at zero happiness leaves one, up to the table's
/// maximum; the count is saved and the places are drawn afresh each time. Cats that come near start and then show
/// their disgust; the broom over a poop cleans it, and every cat is glad of it.
class CatPoopSystem final : public Component, public ICatPoopQuery {
public:
    static constexpr std::string_view CleanupParticleName = "pfb_world_cat_poop_clean_1shot";
    static constexpr std::array<std::string_view, 4> CleanupSfxPaths{
        "UI/LiveOps/1/sfx_poop_search_click_01", "UI/LiveOps/1/sfx_poop_search_click_02",
        "UI/LiveOps/1/sfx_poop_search_click_03", "UI/LiveOps/1/sfx_poop_search_click_04"};
    static constexpr std::string_view AllClearSfxPath = "UI/sfx_ui_poop_allclear";

    bool IsCatDisgusted(const std::string& catInstanceId) const override;
    CatPoopReactionState ReactionOf(const std::string& catInstanceId) const;

    /// The cleaning, which the poop's bubble asks for.
    void RemovePoop(Handle<CatPoopEntity> poop);

    /// In the order they were spawned.
    const std::vector<Handle<CatPoopEntity>>& SpawnedPoops() const { return _spawnedPoops; }
    bool IsTranslucent() const { return _isTranslucent; }

private:
    struct ReactionEntry {
        CatPoopReactionState State = CatPoopReactionState::None;
        double NextEmojiTime = 0;
    };
    struct PlacementCandidate {
        Vec3Int Cell;
        Vec3 WorldPosition;
        Rect EffectArea;
        Handle<TileObjectBehaviorController> Tile;
        int SlotIndex = -1;
    };

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Start() override { EnsureHappinessSubscription(); }
    void Update() override;
    void OnDisable() override;

    void ResolveSceneReferences();
    void EnsureTileObjectRegistrySubscription();
    void EnsureHappinessSubscription();
    void Unsubscribe();

    void EvaluateSpawn();
    void SpawnPoops(int count);
    void CollectGroundCandidates(const PlayerSaveData& save);
    void CollectSlotCandidates(const PlayerSaveData& save);
    Rect FootprintBox(Vec3Int originCell, Vec2Int footprintSize) const;
    bool TryPlace(const PlacementCandidate& candidate);
    bool IsOccupied(Vec3Int cell) const { return std::ranges::find(_occupiedCells, cell) != _occupiedCells.end(); }
    void Despawn(const Handle<CatPoopEntity>& poop);
    void DespawnAll();
    void HandleTileObjectUnregistered(Handle<TileObjectBehaviorController> tile);
    void HandleModeChanged(TownInteractionMode previous, TownInteractionMode next);

    void PollReactions(const CatPoopConfigData& config);
    void UpdateReaction(const std::string& catInstanceId, CatBehaviorController& cat, float radius, float margin,
                        double now, const CatPoopConfigData& config);

    TemplateRef _poopPrefab;
    Handle<SceneObject> _spawnRoot;
    Handle<TownPlacementSystem> _placementSystem;
    Handle<TownTilemapSystem> _tilemapSystem;
    Handle<TownInteractionModeController> _modeController;

    std::vector<Handle<CatPoopEntity>> _spawnedPoops;
    /// Ground cells that hold a poop; never more than a handful.
    std::vector<Vec3Int> _occupiedCells;
    std::unordered_map<std::string, ReactionEntry> _reactionByCatInstanceId;
    std::vector<PlacementCandidate> _candidateBuffer;
    std::vector<Handle<CatPoopEntity>> _despawnBuffer;

    Handle<IHappinessQuery> _subscribedHappinessQuery;
    Handle<ITileObjectRegistry> _subscribedTileObjectRegistry;
    bool _isModeSubscribed = false;
    float _reactionPollAccumulator = 0;
    /// Gives each poop of the session a name of its own.
    int _spawnedCount = 0;
    bool _isTranslucent = false;
};

}  // namespace qm
