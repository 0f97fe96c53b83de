/*
 * Averages an offer's amount by weight: from AmountMin 2, weights 1 and 3 give (2 * 1 + 3 * 3) / 4
 * = 2.75.
 */
#include "data/gamedata/events/SpookyCatTownData.h"

namespace qm {

double SpookyCatTownExchangeOfferData::ExpectedAmount() const {
    double totalWeight = 0;
    double weightedAmount = 0;
    double amount = AmountMin;
    for (const int weight : AmountWeights) {
        totalWeight += weight;
        weightedAmount += amount++ * weight;
    }
    // Weights that sum to less than 1, an empty list among them, give 0 instead of a division by
    // zero.
    return totalWeight < 1 ? 0 : weightedAmount / totalWeight;
}

}  // namespace qm
