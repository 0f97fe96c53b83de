#pragma once

#include "data/gamedata/rows/ShopProductData.h"

namespace qm::InsufficientResourceShopPrompt {

/// Says that coins or gems are short, and offers their shop.
void OpenAsync(ShopCategory shopCategory = ShopCategory::Coin);

}  // namespace qm::InsufficientResourceShopPrompt
