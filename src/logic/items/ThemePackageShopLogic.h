#pragma once

#include <optional>

namespace qm {

struct ShopProductData;

/// Ties themes to the shop products that sell them as packages.
namespace ThemePackageShopLogic {

std::optional<int> TryGetThemeIndex(const ShopProductData& product);
/// None unless the product holds a theme that has members.
std::optional<int> TryGetThemeMemberCount(const ShopProductData& product);
bool IsPeriodBoundProduct(const ShopProductData& product);
/// The lowest-numbered product that sells the theme at any time, or null.
const ShopProductData* TryFindPurchasableThemePackage(int themeIndex);

}  // namespace ThemePackageShopLogic

/// The packages that the player chose not to install yet. They are offered again after a restart.
namespace ThemePackageInstallDeferral {

void MarkDeferred(int themeIndex);
bool IsDeferred(int themeIndex);
void Clear();

}  // namespace ThemePackageInstallDeferral

}  // namespace qm
