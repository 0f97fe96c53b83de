#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Math.h"
#include "town/cats/CatTarget.h"

namespace qm {

class SceneObject;
class TileObjectBehaviorController;

/// The objects that stand in the town. Floors are not among them.
class ITileObjectRegistry {
public:
    Event<Handle<TileObjectBehaviorController>> OnTileObjectRegistered;
    Event<Handle<TileObjectBehaviorController>> OnTileObjectUnregistered;

    /// Gives `instance` a behaviour controller if it has none, and initialises it from the object's row.
    virtual void RegisterTileObject(SceneObject& instance, int tileObjectId, Vec3Int originCell,
                                    std::string tileInstanceId) = 0;
    virtual void UnregisterTileObject(SceneObject& instance) = 0;
    virtual void UpdateTileObjectOrigin(SceneObject& instance, Vec3Int originCell) = 0;

    /// The live ones, in the order of their registration.
    virtual std::vector<Handle<TileObjectBehaviorController>> GetAllTileObjects() const = 0;
    virtual Handle<TileObjectBehaviorController> TryGetTileObjectController(CatTargetHandle handle) const = 0;
    virtual Handle<TileObjectBehaviorController> TryGetTileObjectControllerByOrigin(Vec3Int originCell) const = 0;

protected:
    ~ITileObjectRegistry() = default;
};

}  // namespace qm
