#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"

namespace qm {

class CatBehaviorController;
class TileObjectBehaviorController;
class TownPlacementSystem;

/// Stages the very first thing that a player sees, a stray caught in a tangle of yarn, and clears it away once the cat
/// is freed. Neither is in the save.
class TutorialLevelSetup final : public Component {
public:
    static constexpr int NatureTileObjectId = 9000;
    static constexpr Vec3Int NatureCell{-23, -3, 0};
    static constexpr int TemporaryCatId = 1000;

    /// The tangle, while it is staged.
    static Handle<SceneObject> TutorialNatureTransform();
    static void CleanupOnLevelClear();
    static bool IsFirstLaunchTutorialActive();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override { _tutorialCompletions.Run(); }
    void Start() override;
    void OnDestroy() override { Cleanup(); }

    Routine Stage();
    void SpawnTutorialNatureObject();
    void SpawnTemporaryCatAndInteract();
    void Cleanup();

    Handle<TownPlacementSystem> _placementSystem;
    Handle<TileObjectBehaviorController> _spawnedTileObject;
    Handle<CatBehaviorController> _spawnedTemporaryCat;
    Subscription _tutorialCompletions;
};

}  // namespace qm
