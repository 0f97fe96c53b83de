/*
 * Works out the coins of a pack that grows with the player, from its price and two levels.
 */
#include "data/gamedata/rows/ShopProductData.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Math.h"

namespace qm {

int ShopProductData::CalculateDynamicGoldReward(int evolutionLevel, int foodProductionLevel) const {
    constexpr int SmallPackPrice = 50;
    constexpr int LargePackPrice = 300;
    if (PriceAmount != SmallPackPrice && PriceAmount != LargePackPrice) {
        Log::Warning("[ShopProductData] Unknown price amount: {}. Returning 0 gold.", PriceAmount);
        return 0;
    }
    const float base = PriceAmount == SmallPackPrice ? 72 : 480;
    const float growth = PriceAmount == SmallPackPrice ? 8 : 54;
    const auto evolutions = static_cast<float>(std::max(evolutionLevel, 1) - 1);
    // Food levels up to 3 add nothing.
    const float production = std::max(0.0f, static_cast<float>(foodProductionLevel) / 3 - 1);
    // Price 50, evolution level 2 and food level 6 give 72 * 5 + 1 * (8 * 4.8) = 398.4, so 398
    // coins.
    const float coins = base * std::pow(5.0f, evolutions) + production * (growth * std::pow(4.8f, evolutions));
    return std::max(0, RoundHalfToEven(coins));
}

}  // namespace qm
