#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "town/cats/life/ICatLifecycle.h"

namespace qm {

struct CatData;
struct TownCatView;

/// Puts cats into the town and takes them out: at its start the player's own, or those of the town being visited. It
/// also marks the cat that represents the player.
class CatLifecycleSystem final : public Component,
                                 public ICatLifecycleQuery,
                                 public ICatLifecycleControl,
                                 public ICatLifecycleEvents {
public:
    static constexpr float NavMeshSampleRadius = 2;

    /// From 40 to 59, and the same in every run.
    static int ResolveAvoidancePriority(std::string_view catInstanceId);
    /// The top of a cat that is in the town.
    static std::optional<Vec3> TryResolveCatWorldPosition(const Handle<ICatLifecycleQuery>& lifecycle,
                                                          const std::string& catInstanceId);

    Handle<CatBehaviorController> TryGetSpawnedCat(const std::string& catInstanceId) override;
    std::optional<std::string> TryGetCatInstanceId(const CatBehaviorController& cat) override;
    const SpawnedCatMap& SpawnedCats() const override { return _spawnedCatsByInstanceId; }
    Handle<CatBehaviorController> TryGetRepresentativeSpawnedCat() override;

    void SpawnOwnedCatsFromSave() override;
    std::optional<SpawnedOwnedCat> TrySpawnRandomOwnedCat() override;
    Handle<CatBehaviorController> TrySpawnOwnedCat(CatSaveRecord& record) override;
    /// A cat that is dressed as the view says, whatever the save does.
    Handle<CatBehaviorController> TrySpawn(const TownCatView& view) { return Spawn(view, true); }
    bool TryDespawnCat(std::string catInstanceId, bool removeFromSaveData) override;
    bool TryDespawnCat(const CatBehaviorController& cat, bool removeFromSaveData) override;
    void ClearSpawnedCats() override;

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override { _representativeCatWatch.Run(); }
    /// After the town is built, and before those who look for it when they are enabled.
    int ExecutionOrder() const override { return -40; }

    Handle<CatBehaviorController> Spawn(const TownCatView& view, bool applyAppearance);
    Handle<CatBehaviorController> Instantiate(const CatData& data);
    Vec3 GetSpawnPosition() const;
    /// One of the points at random, or where a cat stands there already, the nearest place with room for one.
    Vec3 PickApartFromCats(const std::vector<Vec3>& points) const;
    void CleanupNullEntries();
    void WatchRepresentativeCat();
    void RefreshRepresentativeCat();

    Handle<SceneObject> _catRoot;
    bool _spawnOwnedCatsOnStart = true;
    bool _clearSpawnedCatsOnStart = true;
    bool _enableDebugLog = true;
    std::vector<Handle<SceneObject>> _spawnPoints;
    Handle<SceneObject> _firstLaunchTutorialSpawnPoint;

    SpawnedCatMap _spawnedCatsByInstanceId;
    std::string _resolvedRepresentativeCatInstanceId;
    Subscription _representativeCatWatch;
};

}  // namespace qm
