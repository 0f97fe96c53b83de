/*
 * Connects theme packages to the rest of the game: it starts their placement in edit mode, words
 * their subtitle and binds their red dots. The package rules themselves come from
 * ThemePackageShopLogic.
 */
#include "ui/windows/shop/packages/ThemePackages.h"

#include "core/Log.h"
#include "framework/core/SceneServices.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "logic/reddot/RedDotPaths.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/edit/ITownEditMode.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

std::optional<int> ThemePackageInstallNavigator::TryGetThemeIndex(const ShopProductData& product) {
    return ThemePackageShopLogic::TryGetThemeIndex(product);
}

Task<bool> ThemePackageInstallNavigator::TryStartAsync(int themeIndex) {
    const auto placement = SceneServices::TryGet<ITownPackagePlacement>();
    if (themeIndex < 1 || !placement || !UIManager::HasInstance()) co_return false;
    const auto ui = UIManager::Instance();
    // Must be read before the push, since afterwards the window is in the stack either way.
    const bool opensEditMode = !ui->IsWindowInStack(WindowIds::TownEdit);

    // Holds back the cleanup of the windows below until the placement has begun. Run releases it
    // on success only, and the stack's invariants are refreshed after that.
    auto windowsBelowStay = ui->DeferExclusiveModeCleanup();
    if (!co_await ui->Push(WindowIds::TownEdit, true, true)) {
        Log::Error("[ThemePackageInstallNavigator] Failed to push TownEditWindow.");
        co_return false;
    }
    // The service is tested again because it may have gone while the push was awaited.
    if (!placement || !placement->TryBeginPackagePlacement(themeIndex, opensEditMode)) {
        co_await ui->PopIfTop(WindowIds::TownEdit);
        co_return false;
    }
    windowsBelowStay.Run();
    co_await ui->RefreshStackInvariantsAsync();
    co_return true;
}

std::optional<std::string> ThemePackageSubtitle::TryResolve(const ShopProductData& product) {
    const auto memberCount = ThemePackageShopLogic::TryGetThemeMemberCount(product);
    if (!memberCount) return std::nullopt;
    return Localize("UI/Shop/ThemePackageMemberCount", {{"COUNT", *memberCount}});
}

void ThemePreviewRedDotBinder::Bind(const Handle<GameItemCell>& cell, const GameItem& reward) {
    if (!cell || reward.Type != GameItemType::TileObjectTheme || reward.Index <= 0) return;
    const int themeIndex = reward.Index;
    // The node is ensured before the cell is bound to its path. Theme indices start at 1, so 0 or
    // less was turned away above.
    ThemePreviewRedDotService::EnsureThemeNode(themeIndex);
    cell->BindRedDotPath(ThemePreviewRedDotPath::MakeThemePath(themeIndex));
    // A cell that is bound again forgets its last theme.
    cell->OnAnyClicked.Unsubscribe(cell.Get());
    cell->OnAnyClicked.Subscribe(cell.Get(), [themeIndex] { ThemePreviewRedDotService::MarkViewed(themeIndex, true); });
}

}  // namespace qm
