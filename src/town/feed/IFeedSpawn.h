#pragma once

#include <optional>
#include <span>

#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class FeedSpawnSlot;

/// Where feed is ripe on the farm. In `SceneServices`.
class IFeedSpawnQuery {
public:
    virtual bool HasSpawnedFeed(int feedIndex) const = 0;
    /// A spot where that feed is ripe, or else one where it grows.
    virtual std::optional<Vec3> TryGetFocusPosition(int feedIndex) const = 0;
    virtual std::optional<Vec3> TryGetAnySpawnedFarmFeedFocusPosition() const = 0;
    /// Every spot of the farm, ripe or growing.
    virtual std::span<const Handle<FeedSpawnSlot>> Spots() const = 0;

protected:
    ~IFeedSpawnQuery() = default;
};

/// Where the farm's spots report. In `SceneServices`.
class IFeedSlotRegistry {
public:
    virtual void RegisterSlot(FeedSpawnSlot& slot) = 0;
    virtual void UnregisterSlot(FeedSpawnSlot& slot) = 0;

protected:
    ~IFeedSlotRegistry() = default;
};

}  // namespace qm
