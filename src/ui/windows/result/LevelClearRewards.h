#pragma once

#include <string>

#include "data/gamedata/GameDataFwd.h"
#include "data/types/GameItem.h"

/// What a cleared board pays, and which events hear of it. Whatever is to fly to a counter waits for the main screen.
namespace qm::LevelClearRewards {

/// Nothing for an amount of 0.
void TryEarnReward(const GameItem& reward, GameItemSource source);
void TryGrantSeasonExp();
/// Every running event pays; `isBoosted` is for a clear whose coins an ad has raised.
void TryGrantLiveOpsTokenOnLevelClear(bool isBoosted);

void ReportLevelClear();
/// A cat rescued on a level, or taken in from the porch after one, counts on both mission boards.
void ReportCatRescue();
void ReportCatPlayAction();

/// The event whose tokens the result shows.
const LiveOpsEventData* TryGetActiveLiveOpsEventWithLevelClearToken();
/// The token's inline icon and its count; empty when there is nothing to show.
std::string BuildLiveOpsBubbleText(const LiveOpsEventData* event, bool isBoosted);

}  // namespace qm::LevelClearRewards
