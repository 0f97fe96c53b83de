/*
 * Holds compile-time numbers for the puzzle, the camera, facilities, the cat bus, board
 * generation, tutorials and friends. They are inline constexpr, so many sources can include them
 * without clashing definitions, and whatever uses one must be recompiled when it changes.
 */
#pragma once

#include "core/Color.h"

namespace qm {

/// The fixed numbers that several features share.
namespace GameConstants {

// The puzzle and its rewards.
inline constexpr int ReviveFreeButtonMaxLevel = 10;
inline constexpr int ArrowLevelClearHeartReward = 1;
// Five times the ordinary reward above.
inline constexpr int ArrowLevelClearHeartRewardHardMode = 5;
inline constexpr int ArrowLevelClearSeasonExpReward = 1;
inline constexpr int CatAdoptionGemCost = 6;

// Where the camera puts what it looks at.
inline constexpr float CatFocusViewportY = 0.45f;
// On the other side of the middle, 0.5, from the two focus points at 0.45.
inline constexpr float TitleSpectateFocusViewportY = 0.55f;
inline constexpr float TileObjectFocusViewportY = 0.45f;
inline constexpr float ManagementFocusOrthoSize = 8;

// The tile objects that are facilities.
inline constexpr int WinStreakPondTileObjectId = 4000;
inline constexpr int CodexBookTileObjectId = 4001;
inline constexpr int FeedingStationTileObjectId = 4002;
inline constexpr int StrayFeedStationTileObjectId = 4003;
inline constexpr int TownHallTileObjectId = 4004;
inline constexpr int MoleWorkshopTileObjectId = 4005;
// The numbers skip 4006 and 4007 here, so an id cannot be worked out from its place in the list.
inline constexpr int PeddlerTileObjectId = 4008;
inline constexpr int PaintWorkshopTileObjectId = 4009;
inline constexpr int CatBusTileObjectId = 4010;

// The cat bus.
inline constexpr int CatBusUniformHeadSkinId = 1041;
// The three skins of the uniform share the ending 41 and differ in their thousands: 1041, 2041 and
// 3041.
inline constexpr int CatBusUniformFaceSkinId = 2041;
inline constexpr int CatBusUniformBodySkinId = 3041;
inline constexpr int CatBusPackageShopIndex = 30010;
inline constexpr int CatBusPackageMaxAccumulateDays = 30;

// How boards of the fishing-rod game are generated.
inline constexpr float CatPlayAction1001ArrowCameraInitialOrthoSize = 15;
inline constexpr float CatPlayAction1001ArrowCameraCenterOffsetXByViewportWidth = 0.05f;
inline constexpr int CatPlayAction1001MinAttemptLimit = 8;
inline constexpr int CatPlayAction1001MaxAttemptLimit = 48;
// Belongs with the two limits above: at 4 for each blocker, 2 blockers come to the minimum of 8
// and 12 to the maximum of 48. Changing one of the three moves these points.
inline constexpr int CatPlayAction1001AttemptScaleByBlocker = 4;
// A prime, so its multiples spread over all remainders of any divisor that is not itself a
// multiple of 7919.
inline constexpr int CatPlayAction1001SeedStride = 7919;
inline constexpr int CatPlayAction1001LevelDifficultyIndex = 2;
inline constexpr int CatPlayAction1001PixelToGridRatio = 2;
inline constexpr int CatPlayAction1001FallbackMinArrowLength = 6;
inline constexpr int CatPlayAction1001FallbackMaxArrowLength = 18;
inline constexpr float CatPlayAction1001FallbackTurnChance = 0.5f;
inline constexpr int CatPlayAction1001FallbackMaxTurns = 6;
inline constexpr int CatPlayAction1001FallbackMinTurnSpacing = 1;
inline constexpr bool CatPlayAction1001FallbackAllowTurn = true;
inline constexpr bool CatPlayAction1001FallbackPreferLowEdgeCandidate = true;
// Works with the two bounds below in the same way: at 8 for each blocker, 5 blockers come to 40
// and 15 to 120.
inline constexpr int CatPlayAction1001CandidatePoolTargetScaleByBlocker = 8;
inline constexpr int CatPlayAction1001CandidatePoolMinCount = 40;
inline constexpr int CatPlayAction1001CandidatePoolMaxCount = 120;
// Lies beyond the 12 and 15 blockers at which the limits above are reached. Unbounded, 24 blockers
// would come to 96 attempts and 192 candidates.
inline constexpr int CatPlayAction1001MaxBlockerCount = 24;
inline constexpr int CatPlayAction1001TemplateRequiredSlotMatches = 4;
inline constexpr int CatPlayAction1001TemplateSlotAnchorMaxDistance = 1;
inline constexpr int CatPlayAction1001TemplateLongArrowMinLength = 4;
inline constexpr int CatPlayAction1001TemplateCenterGuardRadius = 2;
inline constexpr int CatPlayAction1001TemplateMainLaneStartOffset = 2;
inline constexpr int CatPlayAction1001TemplateMainLaneMinCoverCount = 1;
inline constexpr float CatPlayAction1001TemplateMinSlotScore = 0.25f;
// The six weights are relative and add up to 7.5, not to 1. The anchor's 2.25 is 30 percent of
// that, and raising any one weight lowers the share of the others.
inline constexpr float CatPlayAction1001TemplateAnchorWeight = 2.25f;
inline constexpr float CatPlayAction1001TemplateLengthWeight = 0.75f;
inline constexpr float CatPlayAction1001TemplateOrbitWeight = 1.25f;
inline constexpr float CatPlayAction1001TemplateRotationWeight = 0.75f;
inline constexpr float CatPlayAction1001TemplateCenterGuardWeight = 1;
inline constexpr float CatPlayAction1001TemplateMainLaneWeight = 1.5f;

// The tutorials.
inline constexpr int TutorialFirstLaunchIndex = 1;
// The tutorial indices run from 1 to 13 without a gap or a repeat, so a new one needs a number of
// its own. The levels, prices and ids between them are not part of that series.
inline constexpr int TutorialUseShopHeartIndex = 2;
inline constexpr int TutorialMainPlayButtonIndex = 3;
inline constexpr int TutorialPinchZoomIndex = 4;
inline constexpr int TutorialRegionUnlockIndex = 5;
inline constexpr int TutorialRegionUnlockMinLevel = 11;
inline constexpr int TutorialRegionUnlockMinCoin = 5;
inline constexpr int TutorialStrayFeedButtonIndex = 6;
inline constexpr int TutorialFarmFeedFindButtonIndex = 7;
// The 3 in the name is the level given below; the tutorial's own index is 8.
inline constexpr int TutorialLevel3EntryIndex = 8;
inline constexpr int TutorialLevel3EntryTargetLevel = 3;
inline constexpr int TutorialInstallFacilityIndex = 9;
inline constexpr int TutorialBuyCostumeIndex = 10;
inline constexpr int TutorialEquipCostumeIndex = 11;
inline constexpr int TutorialPeddlerBuyIndex = 12;
inline constexpr int TutorialPeddlerResellIndex = 13;
inline constexpr int TutorialPeddlerFreeTileObjectId = 1027;
inline constexpr int TutorialPeddlerResellPriceOverride = 20;
inline constexpr int TutorialFreeCushionShopProductIndex = 10000;
inline constexpr int TutorialFreeCostumeShopProductIndex = 52000;
inline constexpr int TutorialStarterCatId = 1000;
inline constexpr int TutorialStarterNatureTileObjectId = 9000;
inline constexpr int TutorialPostClearSpawnRadius = 6;
// Together with the next value this names one cell, (-23, -3), so the two change together.
inline constexpr int TutorialStarterNatureCellX = -23;
inline constexpr int TutorialStarterNatureCellY = -3;
// Products and tile objects are numbered separately: 10001 is a product index and 1001 below a
// tile object id, so neither can stand in for the other.
inline constexpr int TutorialShopTargetProductIndex = 10001;
inline constexpr int TutorialShopTargetTileObjectId = 1001;
// Equal to TutorialStarterCatId but not derived from it, so changing one leaves the other as it
// is.
inline constexpr int EmptyOwnedCatsFallbackCatId = 1000;

// Friends and names.
inline constexpr int MaxFriends = 50;
// Sent and received requests have separate limits, 10 against 30, and neither is tied to the 50
// friends above.
inline constexpr int MaxSentPending = 10;
inline constexpr int MaxReceivedPending = 30;
inline constexpr int MaxNicknameSearchResults = 5;
inline constexpr int CatNameMaxLength = 16;

/// For a cost that the player cannot pay.
inline constexpr Color InsufficientCostColor = Color::FromBytes({224, 49, 42, 255});

}  // namespace GameConstants

}  // namespace qm
