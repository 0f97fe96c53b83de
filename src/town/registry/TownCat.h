#pragma once

#include "engine/scene/Component.h"
#include "town/cats/CatFsmState.h"
#include "town/cats/CatTarget.h"
#include "town/registry/ICatTargetEntity.h"

namespace qm {

/// A cat, as far as the town itself needs to know one: what it is doing, and the commands that it takes.
class TownCat : public Component, public ICatTargetEntity {
public:
    virtual CatFsmState CurrentState() const = 0;
    virtual CatTargetHandle CurrentTarget() const = 0;
    /// It has eaten too recently to be offered the feeding station.
    virtual bool IsFeedCooldownActive() const = 0;

    virtual bool CanReceiveExternalCommand() const = 0;
    virtual bool TryMoveByExternalCommand(Vec3 destination, float moveSpeed) = 0;
    virtual bool TryForceStartTileObjectInteraction(CatTargetHandle target) = 0;
    virtual bool TryStartImmediateAutonomousMove() = 0;
    virtual void EndInteraction() = 0;
};

}  // namespace qm
