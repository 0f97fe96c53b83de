#pragma once

#include "core/Enum.h"
#include "data/types/GameItem.h"

namespace qm {

QM_ENUM(InviteMissionType, Share, InviteCount, EnterReferral);
QM_ENUM(InviteMissionRewardType, GameItem, TileObject, Cat);

/// A reward for bringing friends. Row 0 is what the invited player gets.
struct InviteMissionData {
    static constexpr int UnresolvedRewardIndex = -1;

    int Index = 0;
    InviteMissionType MissionType = InviteMissionType::Share;
    int TargetValue = 0;
    InviteMissionRewardType RewardType = InviteMissionRewardType::GameItem;
    int RewardIndex = UnresolvedRewardIndex;  ///< The object, the cat, or the number of the item's type.
    int RewardAmount = 0;

    bool HasResolvedRewardIndex() const { return RewardIndex != UnresolvedRewardIndex; }

    GameItem CreateRewardItem() const {
        if (RewardType == InviteMissionRewardType::TileObject)
            return {GameItemType::TileObject, RewardAmount, RewardIndex};
        if (RewardType == InviteMissionRewardType::Cat) return {GameItemType::Cat, RewardAmount, RewardIndex};
        const auto type = HasResolvedRewardIndex() ? static_cast<GameItemType>(RewardIndex) : GameItemType::Coin;
        return {type, RewardAmount, GameItem::NoIndex};
    }
};

}  // namespace qm
