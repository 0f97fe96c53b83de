#pragma once

#include <vector>

#include "core/time/DateTime.h"
#include "engine/scene/Component.h"
#include "town/feed/IFeedSpawn.h"
#include "town/input/TownInputHandlers.h"

namespace qm {

class PlayerSaveData;

/// The farm: grows feed on its empty spots and harvests it at a tap. Which spots are ripe is kept in the save, and
/// the scene only mirrors it.
class FeedSpawnSystem final : public Component,
                              public IFeedSpawnQuery,
                              public IFeedSlotRegistry,
                              public IFeedHarvestTarget {
public:
    static constexpr float TickIntervalSec = 1;
    static constexpr float NextFeedFocusHoldSeconds = 0.5f;
    static constexpr const char* HarvestSfxKey = "UI/sfx_ui_heart_get";

    /// Grows what is due by then.
    void Tick(DateTime nowUtc);

    bool HasSpawnedFeed(int feedIndex) const override;
    std::optional<Vec3> TryGetFocusPosition(int feedIndex) const override;
    std::optional<Vec3> TryGetAnySpawnedFarmFeedFocusPosition() const override;
    std::span<const Handle<FeedSpawnSlot>> Spots() const override { return _slots; }
    void RegisterSlot(FeedSpawnSlot& slot) override;
    void UnregisterSlot(FeedSpawnSlot& slot) override;
    bool TryHarvestAt(Vec3 worldPosition) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Harvest(FeedSpawnSlot& slot, PlayerSaveData& save);

    /// In the order of their registration. Each takes itself off when it is disabled.
    std::vector<Handle<FeedSpawnSlot>> _slots;
    float _tickTimer = 0;
};

}  // namespace qm
