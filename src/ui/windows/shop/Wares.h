#pragma once

#include <string>
#include <string_view>

#include "core/Math.h"
#include "data/types/GameItem.h"

namespace qm {

class GameItemVisual;

/// What the shop's cells and previews do alike.
namespace Wares {

/// A currency that has no balance counts as none.
int OwnedAmount(const GameItem& price);
inline bool CanAfford(const GameItem& price) {
    return OwnedAmount(price) >= price.Amount;
}

/// "Fish biscuits x10"
std::string WithQuantity(std::string_view name, int amount);
/// What a meal of it adds to a cat's happiness; empty for an unknown feed.
std::string FormatHappinessGain(int feedIndex);

/// The lesson that the shop guides the player through now, or 0: the peddler's gift while it is on offer, else the
/// first cushion, else the first costume, else the peddler's lesson. The banner, the scroll and the arrows all follow
/// it, so two lessons due at once never show one's words with the other's arrow.
int GuidedTutorialIndex();

/// An empty message shows nothing.
void ShowToast(std::string message, Seconds duration);
/// The sound of a purchase, and the reward flying from its picture.
void Celebrate(const GameItem& reward, const GameItemVisual& picture);
void TrackPurchase(std::string shopId, std::string productName, const GameItem& price);

}  // namespace Wares
}  // namespace qm
