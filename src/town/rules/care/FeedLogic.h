#pragma once

#include <optional>

#include "core/Enum.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
class Random;
struct FeedConfigData;
struct FeedData;
struct FeedSaveDomain;

QM_ENUM(FeedRegisterResult, Registered, NoOwnedFeed, AllSlotsFull, InvalidFeed);

struct FeedRegistration {
    FeedRegisterResult Result = FeedRegisterResult::Registered;
    int MovedCount = 0;
};

struct HappinessGainRange {
    int Min = 0;
    int Max = 0;

    bool operator==(const HappinessGainRange&) const = default;
};

/// The feeding station: filling its bowls from the store, eating from them, and what a meal is worth. The forms that
/// take the feed domain only move the feed; those that take the save also announce and report it.
class FeedLogic final : public RuleObject {
public:
    // Null is logged as an error.
    const FeedData* GetFeedData(int feedIndex) const;
    const FeedConfigData* GetConfig() const;

    static bool IsFeedingStationUnlocked(const PlayerSaveData& save);
    /// -1 when no region comes with the station.
    static int GetFeedingStationRegionIndex();

    static int CalculateHappinessGain(const FeedData* feed, int currentHappiness);
    static HappinessGainRange GetHappinessGainRange(const FeedData& feed);

    /// Tops up the bowls that hold this feed, then fills the empty ones.
    FeedRegistration TryRegisterFeed(PlayerSaveData& save, int feedIndex);
    static FeedRegistration TryRegisterFeed(FeedSaveDomain& feed, int feedIndex, int maxPerSlot);
    /// Empties a bowl back into the store, and gives how much that was.
    int WithdrawSlot(PlayerSaveData& save, int slotIndex);
    static int WithdrawSlot(FeedSaveDomain& feed, int slotIndex);
    static bool HasAnyRegisteredFeed(const FeedSaveDomain& feed);

    // One unit from a given bowl, or from any. They give the index of the feed that was eaten.
    std::optional<int> TryConsumeFeedAt(PlayerSaveData& save, int slotIndex);
    static std::optional<int> TryConsumeFeedAt(FeedSaveDomain& feed, int slotIndex);
    std::optional<int> TryConsumeFeed(PlayerSaveData& save);
    static std::optional<int> TryConsumeFeed(FeedSaveDomain& feed, Random& random);

    /// -1 when there is no bowl left to buy.
    static int GetNextSlotUnlockGemPrice(const FeedSaveDomain& feed, const FeedConfigData* config);
    bool TryUnlockNextSlot(PlayerSaveData& save);
};

}  // namespace qm
