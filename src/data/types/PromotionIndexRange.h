#pragma once

#include "core/Enum.h"

namespace qm {

QM_ENUM(PromotionGroupType, None, Starter, LevelMilestone, GlobalOpenGift);

/// Promotions are shop products; the hundred that a product's index falls in says which promotion it belongs to.
namespace PromotionIndexRange {
inline constexpr int MinShopIndex = 33000;
inline constexpr int MaxShopIndexExclusive = 34000;
inline constexpr int GroupSpan = 100;
inline constexpr int StarterBaseIndex = 33000;
inline constexpr int LevelMilestoneBaseIndex = 33100;
inline constexpr int GlobalOpenGiftBaseIndex = 33200;

constexpr PromotionGroupType ResolveGroup(int shopIndex) {
    switch (shopIndex - shopIndex % GroupSpan) {
        case StarterBaseIndex: return PromotionGroupType::Starter;
        case LevelMilestoneBaseIndex: return PromotionGroupType::LevelMilestone;
        case GlobalOpenGiftBaseIndex: return PromotionGroupType::GlobalOpenGift;
        default: return PromotionGroupType::None;
    }
}

/// The first shop index of a group, or 0 for none.
constexpr int GetBaseIndex(PromotionGroupType group) {
    switch (group) {
        case PromotionGroupType::Starter: return StarterBaseIndex;
        case PromotionGroupType::LevelMilestone: return LevelMilestoneBaseIndex;
        case PromotionGroupType::GlobalOpenGift: return GlobalOpenGiftBaseIndex;
        default: return 0;
    }
}
}  // namespace PromotionIndexRange

}  // namespace qm
