#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "town/registry/ICatCommandDispatcher.h"
#include "town/registry/ICatRegistry.h"
#include "town/registry/ICatTargetResolver.h"
#include "town/registry/ITileObjectRegistry.h"
#include "town/scene/TownSuspendController.h"

namespace qm {

/// The town's live cats and tile objects. It owns none of them; it tells a cat what there is to do, and passes its
/// reservations on.
class TownRuntimeSet final : public Component,
                             public ICatRegistry,
                             public ITileObjectRegistry,
                             public ICatTargetResolver,
                             public ICatCommandDispatcher {
public:
    static constexpr int FeedingStationId = 4002;

    /// Facilities count as `Purchase`.
    enum class TileObjectGroup { Unknown, Purchase, Nature };

    void RegisterCat(TownCat& cat) override { _catsByTargetId[cat.TargetId()] = &cat; }
    void UnregisterCat(TownCat& cat) override { _catsByTargetId.erase(cat.TargetId()); }
    std::vector<Handle<TownCat>> ActiveCats() const override;
    Handle<TownCat> FindNearestCat(Vec3 worldPosition, float maxDistance) const override;
    Handle<TownCat> FindCat(CatTargetHandle handle) const override;
    int RegisteredCatCount() const { return static_cast<int>(_catsByTargetId.size()); }

    void RegisterTileObject(SceneObject& instance, int tileObjectId, Vec3Int originCell,
                            std::string tileInstanceId) override;
    void UnregisterTileObject(SceneObject& instance) override;
    void UpdateTileObjectOrigin(SceneObject& instance, Vec3Int originCell) override;
    std::vector<Handle<TileObjectBehaviorController>> GetAllTileObjects() const override;
    std::vector<Handle<TileObjectBehaviorController>> GetTileObjectsByGroup(TileObjectGroup group) const;
    Handle<TileObjectBehaviorController> TryGetTileObjectController(CatTargetHandle handle) const override;
    Handle<TileObjectBehaviorController> TryGetTileObjectControllerByOrigin(Vec3Int originCell) const override;
    /// Of type `Unknown` for an object without a row.
    static CatTargetHandle HandleOf(const TileObjectBehaviorController& tileObject);

    std::optional<Vec3> TryGetTargetWorldPosition(CatTargetHandle handle, int ownerId = 0) const override;
    std::optional<Vec3> TryResolveTargetSlotWorldPosition(CatTargetHandle handle, int ownerId) const override;
    bool TryReserve(CatTargetHandle handle, int ownerId) override;
    std::optional<int> TryClaimSlot(CatTargetHandle handle, int ownerId) override;
    void Release(CatTargetHandle handle, int ownerId) override;
    void CollectCandidates(const TownCat* requester, std::vector<CatTargetCandidate>& result) override;

    bool TryAssignTileObjectToAvailableCat(TileObjectBehaviorController& tileObject) override;
    void ForceEndInteractionsTargeting(int tileTargetId) override;
    void ActivateCatsAfterInviteFlow() override;

private:
    /// An object that cats may choose by themselves, with what the tables say about it.
    struct TileObjectCandidateSource {
        Handle<TileObjectBehaviorController> TileObject;
        bool IsFeedingStation = false;
        std::optional<int> RegionPresetRegionId;
    };

    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { _suspendController.Tick(); }
    int ExecutionOrder() const override { return -100; }

    const std::vector<TileObjectCandidateSource>& TileObjectCandidateSources();
    std::optional<Vec3> TryGetOwnerWorldPosition(int ownerId) const;
    /// How far, squared, a cat has to go to use the object; none when it may not.
    std::optional<float> MeasureWayTo(const TileObjectBehaviorController& tileObject, const TownCat& cat) const;
    bool TryAssignNearestPurchaseTileObjectToCat(TownCat& cat);

    /// 0 or less is no limit. The feeding station is in reach from anywhere.
    float _autonomousTargetSearchRadius = 8;

    TownSuspendController _suspendController{*this};
    std::map<int, Handle<TownCat>> _catsByTargetId;
    std::map<int, Handle<TileObjectBehaviorController>> _tileObjectsByTargetId;
    std::vector<TileObjectCandidateSource> _tileObjectCandidateSources;
    bool _isTileObjectCandidateSourceDirty = true;
};

}  // namespace qm
