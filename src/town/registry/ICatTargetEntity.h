#pragma once

#include "core/Math.h"

namespace qm {

/// Something that a cat can reserve and walk to: a tile object or another cat.
class ICatTargetEntity {
public:
    /// Positive, and never given twice. A cat's is also the owner id under which it reserves others.
    int TargetId() const { return _targetId; }
    /// One of those who hold it; 0 when it is free.
    virtual int CurrentOwnerId() const = 0;
    virtual bool IsTargetEnabled() const = 0;
    virtual Vec3 TargetWorldPosition() const = 0;
    /// Succeeds again for one who holds it already, and never for owner 0.
    virtual bool TryReserve(int ownerId) = 0;
    virtual void Release(int ownerId) = 0;

protected:
    ICatTargetEntity();
    ~ICatTargetEntity() = default;

private:
    int _targetId;
};

}  // namespace qm
