#pragma once

#include <optional>
#include <vector>

#include "core/Math.h"
#include "town/cats/CatTarget.h"

namespace qm {

class TownCat;

/// Where a cat's decisions meet the things that it can walk to. An owner id is the asking cat's `TargetId`.
class ICatTargetResolver {
public:
    /// Where the owner should go for this target.
    virtual std::optional<Vec3> TryGetTargetWorldPosition(CatTargetHandle handle, int ownerId = 0) const = 0;
    /// The seat that the owner holds on a tile object, or would be given.
    virtual std::optional<Vec3> TryResolveTargetSlotWorldPosition(CatTargetHandle handle, int ownerId) const = 0;

    virtual bool TryReserve(CatTargetHandle handle, int ownerId) = 0;
    /// Reserves a seat of a tile object and gives its index.
    virtual std::optional<int> TryClaimSlot(CatTargetHandle handle, int ownerId) = 0;
    virtual void Release(CatTargetHandle handle, int ownerId) = 0;

    /// Refills `result` with what the cat may choose by itself: bought objects, facilities and cats nearby, taken or
    /// not. Without a requester, all of them.
    virtual void CollectCandidates(const TownCat* requester, std::vector<CatTargetCandidate>& result) = 0;

protected:
    ~ICatTargetResolver() = default;
};

}  // namespace qm
