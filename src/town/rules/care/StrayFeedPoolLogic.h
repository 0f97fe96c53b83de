#pragma once

#include <set>
#include <vector>

#include "data/gamedata/rows/CatData.h"

namespace qm {

class Random;

struct StrayFeedCatCandidate {
    int CatId = 0;
    CatAcquisitionSource Source = CatAcquisitionSource::Stage;
};

namespace StrayFeedPoolLogic {
/// The kinds that may come to the stray bowl: first one stray kind that the player lacks, then the kinds that the
/// player has, then others, up to the size. No kind twice, and none that is sold.
std::vector<int> BuildPool(std::vector<StrayFeedCatCandidate> candidates, const std::set<int>& ownedCatIds,
                           int poolSize, Random& random);
}  // namespace StrayFeedPoolLogic

}  // namespace qm
