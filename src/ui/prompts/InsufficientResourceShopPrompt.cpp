/*
 * Picks the message and button text for the currency that is short, offers them through Prompt,
 * and on acceptance takes the player to that category of the shop. Only Coin and Gem have texts;
 * another category logs an error and shows nothing.
 */
#include "ui/prompts/InsufficientResourceShopPrompt.h"

#include "core/Log.h"
#include "ui/prompts/Prompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/ResourceShopWindow.h"

namespace qm::InsufficientResourceShopPrompt {
namespace {

constexpr std::string_view LogTag = "InsufficientResourceShopPrompt";

Task<> MoveToShopWindowAsync(ShopCategory category) {
    // The pop is awaited before the shop opens, so the shop does not come up on top of the
    // preview.
    co_await UIManager::Instance()->PopIfTop(WindowIds::Preview);
    co_await ResourceShopWindow::OpenAsync(category);
}

void Offer(ShopCategory category, std::string_view messageTerm, std::string_view buttonTerm) {
    // The category is captured by value, because the answer comes after this function has
    // returned.
    const auto goToShop = [category] { return MoveToShopWindowAsync(category); };
    Prompt::OfferAsync(LocalizeRequired(LogTag, messageTerm), LocalizeRequired(LogTag, buttonTerm), goToShop).Forget();
}

}  // namespace

void OpenAsync(ShopCategory shopCategory) {
    if (shopCategory == ShopCategory::Coin) {
        Offer(shopCategory, "UI/Common/InsufficientCoinMessage", "UI/Common/MoveToShopButton");
    } else if (shopCategory == ShopCategory::Gem) {
        Offer(shopCategory, "UI/Common/InsufficientGemMoveToShopMessage", "UI/Common/MoveToGemShopButton");
    } else {
        Log::Error("[{}] Unsupported shop category: {}", LogTag, EnumName(shopCategory));
    }
}

}  // namespace qm::InsufficientResourceShopPrompt
