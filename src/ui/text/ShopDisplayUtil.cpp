/*
 * Turns a shop entry's price, purchase count and restock time into the text and colour to show,
 * keeping no state between calls and taking its fixed words from Localize.
 */
#include "ui/text/ShopDisplayUtil.h"

#include <algorithm>

#include "logic/GameConstants.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"

namespace qm::ShopDisplayUtil {

std::string FormatPrice(const GameItem& price) {
    return price.Amount > 0 ? price.ToString() : ResolveFreeLabel();
}

std::string FormatPrice(int priceAmount, std::string_view priceText) {
    if (priceAmount < 1) return ResolveFreeLabel();
    return priceText.empty() ? std::to_string(priceAmount) : std::string(priceText);
}

std::string ResolveFreeLabel() {
    return Localize("UI/Common/Free");
}

std::string FormatRemainingPurchaseCount(int purchaseCount, int purchaseLimit) {
    if (purchaseLimit < 1) return {};
    // Clamping first keeps the result between 0 and the limit: with a limit of 5, a count of 3
    // leaves 2, a count of 7 leaves 0 and a count of -1 leaves 5.
    const int remaining = purchaseLimit - std::clamp(purchaseCount, 0, purchaseLimit);
    if (remaining == 0) return Localize("UI/Shop/SoldOut");
    return Localize("UI/Shop/PurchaseLimitRemaining", {{"COUNT", remaining}});
}

Color ResolvePurchaseCountColor(int purchaseCount, int purchaseLimit) {
    // Holds exactly when FormatRemainingPurchaseCount says sold out, so the two tests must change
    // together.
    const bool isSoldOut = purchaseLimit >= 1 && purchaseCount >= purchaseLimit;
    return isSoldOut ? GameConstants::InsufficientCostColor : PurchaseCountDefaultColor;
}

std::string FormatRestockRemainTime(TimeSpan remaining) {
    remaining = std::max(remaining, TimeSpan::Zero());
    if (remaining.Days() > 0) {
        return Localize("UI/Shop/RestockRemainTime", {{"TIME", TimeFormatUtil::FormatRemainingTime(remaining)}});
    }
    return FormatText("{0:00}:{1:00}:{2:00}", remaining.Hours(), remaining.Minutes(), remaining.Seconds());
}

}  // namespace qm::ShopDisplayUtil
