#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Event.h"
#include "data/savedata/town/TownSaveDomain.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct TileObjectLevelData;

/// Upgrading placed objects a level at a time, and the moles who do the work. Times are Unix seconds of the device's
/// UTC clock.
class MoleWorkshopLogic final : public RuleObject {
public:
    static constexpr int MaxBuilderCount = TownSaveDomain::MoleBuilderMaxCount;

    /// The number of builders changed, or an upgrade began or ended.
    Event<> OnBuilderStateChanged;

    bool IsMoleWorkshopOpen() const;

    static const TileObjectLevelData* GetLevelData(int tileObjectId, int level);
    /// It can be upgraded, or at least has figures to show.
    static bool IsManageableTileObject(int tileObjectId);
    /// It can be neither upgraded nor demolished.
    static bool IsFixedFacility(int tileObjectId);
    /// Null is logged as an error.
    static std::shared_ptr<TownTilePlacementSaveRecord> FindPlacement(const PlayerSaveData& save,
                                                                      std::string_view instanceId);

    bool GrantBuilder(PlayerSaveData& save);
    bool SetBuilderCount(PlayerSaveData& save, int count);
    /// The product that sells the next builder; 0 when there is none.
    static int GetBuilderShopIndex(int currentCount);
    static bool CanStartUpgrade(int activeUpgradeCount, int builderCount) { return activeUpgradeCount < builderCount; }

    static TileObjectState DeriveState(std::int64_t upgradeEndAt, std::int64_t now);
    static bool IsUpgradeComplete(std::int64_t upgradeEndAt, std::int64_t now);
    /// In gems. The longer the wait, the less each further hour of it costs.
    static int CalculateShortenCost(std::int64_t remainingSeconds);

    /// Gives a newly placed object its first level. Tells whether it needed one.
    bool EnsurePlacementInitialized(PlayerSaveData& save, std::string_view instanceId);
    /// Pays and starts the timer. It is for the caller to see that the object is idle and a builder free.
    bool StartUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now);
    bool CompleteUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now);
    /// Pays gems for the time left and completes the upgrade.
    bool ShortenUpgrade(PlayerSaveData& save, std::string_view instanceId, std::int64_t now);
    /// Ends an upgrade whose next level has left the tables. Nothing is refunded.
    void CancelOrphanedUpgrade(PlayerSaveData& save, TownTilePlacementSaveRecord& placement);
    bool Demolish(PlayerSaveData& save, std::string_view instanceId);

    /// What the placed objects, but not the floors, add to the town's score.
    int CalculateTileObjectScoreContribution(const PlayerSaveData& save) const;
};

}  // namespace qm
