#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Event.h"
#include "core/Handle.h"
#include "core/OrderedMap.h"

namespace qm {

class CatBehaviorController;
struct CatSaveRecord;

/// Finds the town's cats by the instance ids of their records. In `SceneServices`.
class ICatLifecycleQuery {
public:
    using SpawnedCatMap = OrderedMap<std::string, Handle<CatBehaviorController>>;

    virtual Handle<CatBehaviorController> TryGetSpawnedCat(const std::string& catInstanceId) = 0;
    virtual std::optional<std::string> TryGetCatInstanceId(const CatBehaviorController& cat) = 0;
    /// In the order of their arrival. A cat that somebody destroyed may linger as a dead handle.
    virtual const SpawnedCatMap& SpawnedCats() const = 0;
    /// The cat that stands for the player, or else the first.
    virtual Handle<CatBehaviorController> TryGetRepresentativeSpawnedCat() = 0;

protected:
    ~ICatLifecycleQuery() = default;
};

/// Tells of cats that come and go, by instance id. In `SceneServices`.
class ICatLifecycleEvents {
public:
    Event<const std::string&, Handle<CatBehaviorController>> OnCatSpawned;
    Event<const std::string&> OnCatDespawned;
    /// Raised in place of a despawn for each.
    Event<> OnCatsCleared;

protected:
    ~ICatLifecycleEvents() = default;
};

struct SpawnedOwnedCat {
    Handle<CatBehaviorController> Cat;
    std::shared_ptr<CatSaveRecord> Record;
};

/// Brings cats into the town and takes them out. It is not published: those who may do so hold the component.
class ICatLifecycleControl {
public:
    virtual void SpawnOwnedCatsFromSave() = 0;
    /// A new cat of any kind, added to the save.
    virtual std::optional<SpawnedOwnedCat> TrySpawnRandomOwnedCat() = 0;
    /// Gives the cat that is there already, if it is. The record need not be in the save.
    virtual Handle<CatBehaviorController> TrySpawnOwnedCat(CatSaveRecord& record) = 0;
    virtual bool TryDespawnCat(std::string catInstanceId, bool removeFromSaveData) = 0;
    virtual bool TryDespawnCat(const CatBehaviorController& cat, bool removeFromSaveData) = 0;
    virtual void ClearSpawnedCats() = 0;

protected:
    ~ICatLifecycleControl() = default;
};

}  // namespace qm
