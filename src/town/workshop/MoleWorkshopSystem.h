#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Event.h"
#include "data/savedata/town/TownSaveDomain.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "town/workshop/IMoleWorkshopClaims.h"

namespace qm {

class ITileObjectRegistry;
class PlayerSaveData;
class TileObjectBehaviorController;
class TownTilemapSystem;

/// Keeps the moles' upgrades moving in the player's own town: finishes every upgrade whose time has passed (on entry,
/// each second and when the game comes back to the front), remembers what finished for the claim window, stands a
/// construction site on every object under way and keeps cats off it, and celebrates an upgrade that it saw finish.
class MoleWorkshopSystem final : public Component, public IMoleWorkshopClaims {
public:
    static constexpr float UpgradeCompletionCheckInterval = 1;
    static constexpr std::string_view CelebrationSfxKey = "Cat/sfx_cat_invite";
    static constexpr std::string_view ConstructionVisualNamePrefix = "ConstructionVisual_";

    const std::vector<std::string>& PendingInstanceIds() const override { return _pendingClaimInstanceIds; }
    void Add(std::string_view instanceId) override;
    void Remove(std::string_view instanceId) override;

    /// The device's UTC clock in whole seconds: upgrades are started, shortened and finished by it.
    static std::int64_t NowEpochSeconds();

    /// Finishes every upgrade whose time has passed, in save order, each a pending claim.
    void CompleteElapsedUpgrades();
    /// Brings every object's site, cats and last seen state up to the save.
    void RefreshAll();
    /// The site standing on that object, if any.
    Handle<SceneObject> FindConstructionVisual(std::string_view instanceId) const;
    int CelebrationCount() const { return _celebrationCount; }

private:
    using Placement = TownTilePlacementSaveRecord;
    using PlacementIndex = std::unordered_map<std::string_view, const Placement*>;

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDisable() override;

    static bool IsLocalTown();
    void MigratePlacements();
    void RefreshTileState(TileObjectBehaviorController& controller, const Placement& placement, std::int64_t now);
    void RefreshOne(Handle<TileObjectBehaviorController> controller);
    void Forget(Handle<TileObjectBehaviorController> controller);
    void EnsureConstructionVisuals(TileObjectBehaviorController& controller, const Placement& placement);
    void RemoveConstructionVisuals(const std::string& instanceId);
    void RemoveAllConstructionVisuals();
    void Celebrate(const TileObjectBehaviorController& controller);
    void BuildPlacementIndex(const PlayerSaveData& save);

    TemplateRef _constructionVisualPrefab;
    Handle<ITileObjectRegistry> _townRuntimeSet;
    Handle<TownTilemapSystem> _tilemapSystem;

    std::vector<std::string> _pendingClaimInstanceIds;
    std::unordered_map<std::string, std::vector<Handle<SceneObject>>> _constructionVisualsByInstanceId;
    std::unordered_map<std::string, TileObjectState> _previousStateByInstanceId;
    std::vector<Handle<TileObjectBehaviorController>> _tileObjectBuffer;
    PlacementIndex _placementIndex;
    Subscription _builderStateChanges;
    float _upgradeCompletionCheckAccumulator = 0;
    int _celebrationCount = 0;
};

}  // namespace qm
