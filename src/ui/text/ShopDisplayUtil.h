#pragma once

#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/time/TimeSpan.h"
#include "data/types/GameItem.h"

/// How shops word prices, limits and restocks. A purchase limit below 1 is no limit.
namespace qm::ShopDisplayUtil {

inline constexpr Color PurchaseCountDefaultColor = Colors::Black;

/// Its icon and amount, or "Free".
std::string FormatPrice(const GameItem& price);
std::string FormatPrice(int priceAmount, std::string_view priceText = {});
std::string ResolveFreeLabel();
std::string FormatRemainingPurchaseCount(int purchaseCount, int purchaseLimit);
Color ResolvePurchaseCountColor(int purchaseCount, int purchaseLimit);
/// A running clock during the last day.
std::string FormatRestockRemainTime(TimeSpan remaining);

}  // namespace qm::ShopDisplayUtil
