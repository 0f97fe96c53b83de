/*
 * Links a shop product to a theme through its first theme reward, and keeps a process-wide set of
 * theme indices whose install was put off. The lookup by theme and the member count both build on
 * TryGetThemeIndex, while the deferral set stands apart from them.
 */
#include "logic/items/ThemePackageShopLogic.h"

#include <algorithm>
#include <set>

#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "logic/items/CodexLogic.h"

namespace qm {
namespace {

ProcessState<std::set<int>> DeferredThemeIndices;

}  // namespace

std::optional<int> ThemePackageShopLogic::TryGetThemeIndex(const ShopProductData& product) {
    const auto theme = std::ranges::find(product.Rewards, GameItemType::TileObjectTheme, &GameItem::Type);
    return theme == product.Rewards.end() ? std::nullopt : std::optional(theme->Index);
}

std::optional<int> ThemePackageShopLogic::TryGetThemeMemberCount(const ShopProductData& product) {
    const auto themeIndex = TryGetThemeIndex(product);
    // A product without a theme and a theme without members both come to 0, and so to no value.
    const int count = themeIndex ? GameLogic::Codex().CountThemeMembers(*themeIndex) : 0;
    return count > 0 ? std::optional(count) : std::nullopt;
}

bool ThemePackageShopLogic::IsPeriodBoundProduct(const ShopProductData& product) {
    return product.SaleScope == ShopSaleScope::Period;
}

const ShopProductData* ThemePackageShopLogic::TryFindPurchasableThemePackage(int themeIndex) {
    if (themeIndex < 1) return nullptr;
    const ShopProductData* lowest = nullptr;
    for (const auto& [index, product] : GameDataContainer::ShopProductsByIndex()) {
        if (IsPeriodBoundProduct(product) || TryGetThemeIndex(product) != themeIndex) continue;
        // Compares indices instead of relying on table order: if products 12 and 7 both sell the
        // theme, 7 replaces 12. A product without a theme never matches, since an empty optional
        // equals no number.
        if (!lowest || index < lowest->Index) lowest = &product;
    }
    return lowest;
}

void ThemePackageInstallDeferral::MarkDeferred(int themeIndex) {
    if (themeIndex > 0) DeferredThemeIndices->insert(themeIndex);
}

bool ThemePackageInstallDeferral::IsDeferred(int themeIndex) {
    return DeferredThemeIndices->contains(themeIndex);
}

void ThemePackageInstallDeferral::Clear() {
    DeferredThemeIndices->clear();
}

}  // namespace qm
