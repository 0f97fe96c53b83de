#pragma once

#include <optional>
#include <string>

#include "core/Handle.h"
#include "core/async/Task.h"

namespace qm {

class GameItemCell;
struct GameItem;
struct ShopProductData;

/// Takes the player from wherever they are to edit mode, with a theme that waits to be installed in hand.
namespace ThemePackageInstallNavigator {

std::optional<int> TryGetThemeIndex(const ShopProductData& product);
/// When the town refuses it, edit mode closes again and the windows that were open are still there.
Task<bool> TryStartAsync(int themeIndex);

}  // namespace ThemePackageInstallNavigator

namespace ThemePackageSubtitle {

/// Tells how many kinds of object the product's theme has; none for a product without one.
std::optional<std::string> TryResolve(const ShopProductData& product);

}  // namespace ThemePackageSubtitle

namespace ThemePreviewRedDotBinder {

/// Gives the cell of a theme a red dot that stays until the player first taps it. Other rewards are left alone.
void Bind(const Handle<GameItemCell>& cell, const GameItem& reward);

}  // namespace ThemePreviewRedDotBinder
}  // namespace qm
