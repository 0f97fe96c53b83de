#pragma once

#include <optional>
#include <string>

#include "data/gamedata/GameDataFwd.h"
#include "data/types/GameItem.h"
#include "ui/windows/result/ResultAdoption.h"

/// What a cleared board pays, and which events hear of it. Whatever is to fly to a counter waits for the main screen.
namespace qm::LevelClearRewards {

/// Nothing for an amount of 0.
void TryEarnReward(const GameItem& reward, GameItemSource source);

/// Writes into the save, beside the raised level, what the clear of `level` earns: its coins, credited to that cat,
/// the season's point and each running event's tokens; its step of the win streak and its level on the missions come
/// with them. One kept from before and never paid is paid first.
void KeepUnpaidLevelClear(int level, int coins, const std::string& catInstanceId);
/// The card's ad has paid out: the clear of `level` kept in the save now pays `coins` and the boosted tokens, so that a
/// quit before the card closes pays them as the close would.
void RaiseUnpaidLevelClear(int level, int coins);
/// Pays the clear kept in the save and forgets it in the same write; nothing where none is kept, as where it has been
/// paid. `coins` are those that the card gave, which an ad may have raised above the kept ones, and then every event
/// pays its boosted tokens, as it does for a clear that the ad raised; none pays the kept amounts. A cat `adopted` on
/// the card takes the coins in place of the cat that earned them.
void PayUnpaidLevelClear(std::optional<int> coins = std::nullopt, const ResultAdoption::Candidate* adopted = nullptr);

/// A cat rescued on a level, or taken in from the porch after one, counts on both mission boards.
void ReportCatRescue();
void ReportCatPlayAction();

/// The event whose tokens the result shows.
const LiveOpsEventData* TryGetActiveLiveOpsEventWithLevelClearToken();
/// The token's inline icon and its count; empty when there is nothing to show.
std::string BuildLiveOpsBubbleText(const LiveOpsEventData* event, bool isBoosted);

}  // namespace qm::LevelClearRewards
