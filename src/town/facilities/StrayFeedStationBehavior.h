#pragma once

#include "town/facilities/TileObjectRegionPresetBehavior.h"

namespace qm {

class TileObjectWorldCatSpineBinding;
class WorldCatSpine;
struct StrayFeedSaveDomain;
enum class CatBodyShape : int;
enum class CatTailLength : int;

/// The porch where strays are fed. It shows the food while it is out, a bubble that asks for food or says that a
/// stray has come, and the stray itself at its seat. A tap opens the stray window. The town's own cats keep away.
class TileObject4003StrayFeedStationBehavior final : public TileObjectRegionPresetBehavior {
public:
    TileObject4003StrayFeedStationBehavior();

    /// The adopted stray and its bubble go at once, before the state has moved on.
    void NotifyArrivalAdopted();
    /// The town would not take the stray after all: it shows again.
    void NotifyArrivalAdoptionFailed();
    /// While the window is open the porch shows no bubble.
    void NotifyStrayFeedWindowState(bool isOpen);

    Handle<WorldCatSpine> SpawnedArrivalCat() const { return _spawnedArrivalCat; }

    /// The porch of the loaded town, if it has one.
    static Handle<TileObject4003StrayFeedStationBehavior> Find();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void SubscribeInitialized();
    bool EvaluateUnlocked(const PlayerSaveData* save) override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override;

    void ApplyStateVisuals(const StrayFeedSaveDomain* strayFeed);
    void ApplyBubble(const StrayFeedSaveDomain* strayFeed);
    void ApplyArrivedCat(const StrayFeedSaveDomain* strayFeed);
    void SpawnArrivalCat(int catId, CatBodyShape bodyShape, CatTailLength tailLength);
    void DespawnArrivalCat();

    Handle<SceneObject> _feedPlacedVisual;
    TemplateRef _arrivalCatPrefab;

    Subscription _initializedSubscription;
    bool _hasEvaluatedUnlockState = false;
    bool _isPoolDue = false;
    Handle<WorldCatSpine> _spawnedArrivalCat;
    Handle<TileObjectWorldCatSpineBinding> _spawnedArrivalBinding;
    int _spawnedArrivalCatId = 0;
    bool _arrivalAdoptedSuppressed = false;
    bool _isStrayFeedWindowOpen = false;
};

}  // namespace qm
