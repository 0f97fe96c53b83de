#pragma once

namespace qm {

struct PiggybankStageData {
    int Stage = 0;
    int Target = 0;               ///< The most coins that it holds.
    int Multiplier = 1;           ///< Coins put in for each coin earned.
    float ThresholdRatio = 0.5f;  ///< The share of the target from which it can be broken.
    int ShopIndex = 0;
};

}  // namespace qm
