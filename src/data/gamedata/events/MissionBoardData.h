#pragma once

#include <optional>
#include <span>

#include "core/Enum.h"
#include "data/types/GameItem.h"
#include "data/types/LiveOpsTypes.h"

namespace qm {

/// Whether a row of a stage table pays for one stage or for the whole board.
QM_ENUM(MissionBoardRewardKind, Stage, Final);

/// A task on one stage of a mission board. Missions that share a slot are alternatives, of which one is played;
/// only the otters' board has slots.
template <class Type>
struct MissionBoardMissionData {
    int Index = 0;
    int Stage = 1;
    int SlotIndex = 1;
    Type MissionType = Type::LevelClear;
    int TargetAmount = 0;
};

struct MissionBoardStageData {
    MissionBoardRewardKind Kind = MissionBoardRewardKind::Stage;
    int Stage = 0;
    GameItemType RewardType = GameItemType::Coin;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;

    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
};

/// The repeatable quest that opens at a late stage of a board.
template <class Type>
struct MissionBoardBonusData {
    int UnlockStage = 1;
    Type MissionType = Type::LevelClear;
    int TargetAmount = 1;
    int ClaimLimitPerCycle = 1;
    GameItemType RewardType = GameItemType::Gem;
    int RewardIndex = GameItem::NoIndex;
    int RewardAmount = 0;

    GameItem Reward() const { return {RewardType, RewardAmount, RewardIndex}; }
};

using BearFishStageRewardKind = MissionBoardRewardKind;
using BearFishMissionData = MissionBoardMissionData<BearFishMissionType>;
using BearFishStageData = MissionBoardStageData;
using BearFishBonusData = MissionBoardBonusData<BearFishMissionType>;

using OtterClapPartyStageRewardKind = MissionBoardRewardKind;
using OtterClapPartyMissionData = MissionBoardMissionData<OtterClapPartyMissionType>;
using OtterClapPartyStageData = MissionBoardStageData;
using OtterClapPartyBonusData = MissionBoardBonusData<OtterClapPartyMissionType>;

/// Which of the missions of one stage the player sees.
namespace OtterClapPartyMissionSlots {

using StageRows = std::span<const OtterClapPartyMissionData>;

bool IsAlternativeSlot(StageRows rows, int slot);
/// What a slot shows until a mission is chosen: its last mission of the preferred type, else its lowest; 0 for none.
int FindFallbackMissionIndex(StageRows rows, int slot, std::optional<OtterClapPartyMissionType> preferredType = {});
bool IsVisible(StageRows rows, const OtterClapPartyMissionData& row, int chosenMissionIndex,
               std::optional<OtterClapPartyMissionType> previewType = {});

}  // namespace OtterClapPartyMissionSlots

}  // namespace qm
