#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Enum.h"
#include "core/Event.h"
#include "core/time/DateTime.h"
#include "logic/RuleObject.h"
#include "logic/peddler/PeddlerRotation.h"

namespace qm {

class PlayerSaveData;
struct TownTilePlacementSaveRecord;

QM_ENUM(PeddlerState, Locked, Trade);
QM_ENUM(PeddlerRefreshResult, Success, InsufficientGem, InvalidConfig);
QM_ENUM(PeddlerResellBlockReason, None, PriceNotSet, Upgrading);

/// The travelling trader: a stock that changes every few hours, or at once for gems, and a buyer for placed objects.
/// Whatever takes a time wants the server's; whatever needs the round issues the first one if there is none yet.
class PeddlerLogic final : public RuleObject {
public:
    /// After a refresh, a purchase, a resale, or the first round on unlock.
    Event<> OnChanged;

    PeddlerState GetState() const;
    PeddlerRotationRound GetCurrentRound(PlayerSaveData& save, DateTime utcNow);
    /// Null without a valid round.
    std::shared_ptr<const PeddlerRotation> GetCurrentRotation(PlayerSaveData& save, DateTime utcNow);
    void IssueFirstRoundOnUnlock(PlayerSaveData& save, DateTime utcNow);
    int GetRefreshGemCost() const;
    PeddlerRefreshResult TryRefreshRotation(PlayerSaveData& save, DateTime utcNow);

    /// In this round.
    int GetItemPurchaseCount(PlayerSaveData& save, int itemPoolIndex, DateTime utcNow);
    static bool IsItemPurchaseLimitReached(const PeddlerPoolData* entry, int purchaseCount);
    // False costs nothing.
    bool TryPurchaseTileObject(PlayerSaveData& save, int tilePoolIndex, DateTime utcNow);
    bool TryPurchaseItem(PlayerSaveData& save, int itemPoolIndex, DateTime utcNow);

    const PeddlerPoolData* TryGetTutorialFreePoolEntry(PlayerSaveData& save, DateTime utcNow);
    bool IsTutorialFreePoolEntry(PlayerSaveData& save, int poolIndex, DateTime utcNow);
    bool HasClaimedTutorialFreePoolEntry(const PlayerSaveData& save) const;

    /// In peddler coins.
    int GetResellPrice(int tileObjectId, int level) const;
    PeddlerResellBlockReason GetResellBlockReason(const TownTilePlacementSaveRecord& placement) const;
    static PeddlerResellBlockReason GetResellBlockReason(const TownTilePlacementSaveRecord& placement, int resellPrice);
    bool CanResell(const TownTilePlacementSaveRecord& placement) const {
        return GetResellBlockReason(placement) == PeddlerResellBlockReason::None;
    }
    /// The coins paid. The placement leaves the save.
    std::optional<int> TryResellImmediate(PlayerSaveData& save, std::shared_ptr<TownTilePlacementSaveRecord> placement);

private:
    const PeddlerPoolData* TryResolvePurchasableEntry(PlayerSaveData& save, int poolIndex, PeddlerPoolType shelf,
                                                      DateTime utcNow);

    std::string _cachedRotationRoundKey;
    std::shared_ptr<const PeddlerRotation> _cachedRotation;
};

/// Objects used to be left with the peddler until they sold. This pays, once, for those that an old save still lists.
namespace PeddlerMigrationLogic {

bool HasPendingLegacyClaim(const PlayerSaveData& save);
int GetPendingLegacyCoin(const PlayerSaveData& save);
/// The coins paid, perhaps 0; none when there was nothing to claim or the grant failed.
std::optional<int> TryClaimLegacyRegistrations(PlayerSaveData& save);

}  // namespace PeddlerMigrationLogic

}  // namespace qm
