#pragma once

#include "logic/reddot/RedDotService.h"

// The badges that say "something can be claimed, bought or collected now". Times are the server's.
namespace qm {

struct LiveOpsSaveRecord;

/// It has no leaf of its own: it adds up the codex, the mailbox, the bus and the paint workshop, each only while its
/// entry of the menu is open, since the badge of a locked entry would lead nowhere.
struct QuickMenuRedDotService : RedDotService {
    static void InitializeRuntimeNodes();
    /// Takes into the sum the entries that are open now.
    static void SyncFromUnlockState();
    static constexpr auto Synchronize = SyncFromUnlockState;
};

/// Cats are missing, a bus is back, or one could leave.
struct CatBusRedDotService : RuleRedDotService<CatBusRedDotService> {
    static constexpr int BusSlotNodeCapacity = 4;

    static RedDotLeaves Leaves();
    static void Sync();
    static constexpr auto Synchronize = Sync;
};

/// A friend request is waiting.
struct FriendRedDotService : RuleRedDotService<FriendRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromState();
    static constexpr auto Synchronize = SyncFromState;
};

/// An invitation reward can be claimed.
struct InviteRedDotService : RuleRedDotService<InviteRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromState();
    static constexpr auto Synchronize = SyncFromState;
};

/// A running event has tokens to play or a reward to claim.
struct LiveOpsRedDotService : RuleRedDotService<LiveOpsRedDotService> {
    static bool HasActionableSignal(int eventIndex, int periodIndex);
    /// What an earlier period left behind lights nothing.
    static bool IsRecordSignalEligible(const LiveOpsSaveRecord* record, int periodIndex);
    static void ClearAllEventNodes();
    static RedDotLeaves Leaves();
    static void SyncFromState();
    static constexpr auto Synchronize = SyncFromState;
};

/// A mail can be claimed.
struct MailRedDotService : RuleRedDotService<MailRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromState();
    static constexpr auto Synchronize = SyncFromState;
};

/// There is a flower of each colour to make paint from.
struct PaintWorkshopRedDotService : RuleRedDotService<PaintWorkshopRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromBalances();
    static constexpr auto Synchronize = SyncFromBalances;
};

/// The piggybank can be bought.
struct PiggybankRedDotService : RuleRedDotService<PiggybankRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromClaimableState();
    static constexpr auto Synchronize = SyncFromClaimableState;
};

/// A free pack is waiting.
struct PromotionRedDotService : RuleRedDotService<PromotionRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromClaimableState();
    static constexpr auto Synchronize = SyncFromClaimableState;
};

/// The region on offer is affordable.
struct RegionRedDotService : RuleRedDotService<RegionRedDotService> {
    static void ClearRegion(int regionIndex);
    static RedDotLeaves Leaves();
    static void SyncFromUnlockState();
    static constexpr auto Synchronize = SyncFromUnlockState;
};

/// A level that the player has reached has a reward left.
struct SeasonPassRedDotService : RuleRedDotService<SeasonPassRedDotService> {
    static bool HasAnyClaimableReward();
    static RedDotLeaves Leaves();
    static void SyncFromClaimableState();
    static constexpr auto Synchronize = SyncFromClaimableState;
};

/// A closed season's reward is waiting.
struct TownRankRedDotService : RuleRedDotService<TownRankRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromClaimableState();
    static constexpr auto Synchronize = SyncFromClaimableState;
};

}  // namespace qm
