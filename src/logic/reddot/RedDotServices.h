#pragma once

#include "logic/reddot/RedDotService.h"

// The badges that say "something can be claimed, bought or collected now". Times are the server's.
namespace qm {

/// It has no leaf of its own: it adds up the codex, the mailbox, the bus and the paint workshop.
struct QuickMenuRedDotService : RedDotService {
    static void InitializeRuntimeNodes();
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

/// A mail can be claimed.
struct MailRedDotService : RuleRedDotService<MailRedDotService> {
    static RedDotLeaves Leaves();
    static void SyncFromState();
    static constexpr auto Synchronize = SyncFromState;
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
