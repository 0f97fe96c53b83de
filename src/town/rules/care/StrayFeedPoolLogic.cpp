/*
 * Splits the candidates into owned and unowned kinds and fills the pool in turn. With a size of 5,
 * one pickup and three owned kinds leave room for one other.
 */
#include "town/rules/care/StrayFeedPoolLogic.h"

#include <algorithm>

#include "core/Random.h"

namespace qm {

std::vector<int> StrayFeedPoolLogic::BuildPool(std::vector<StrayFeedCatCandidate> candidates,
                                               const std::set<int>& ownedCatIds, int poolSize, Random& random) {
    if (poolSize <= 0) return {};
    // A fixed order by id keeps the draw independent of the order in which candidates came.
    std::ranges::stable_sort(candidates, {}, &StrayFeedCatCandidate::CatId);

    std::set<int> seen;
    std::vector<int> pickups, owned, unowned;
    for (const auto& [catId, source] : candidates) {
        if (catId < 1 || source == CatAcquisitionSource::Paid || !seen.insert(catId).second) continue;
        const bool isOwned = ownedCatIds.contains(catId);
        (isOwned ? owned : unowned).push_back(catId);
        if (!isOwned && source == CatAcquisitionSource::StrayFeed) pickups.push_back(catId);
    }

    std::vector<int> pool;
    const auto room = [&] { return poolSize - std::ssize(pool); };
    const auto fillFrom = [&](const std::vector<int>& catIds) {
        pool.insert(pool.end(), catIds.begin(), catIds.begin() + std::min(room(), std::ssize(catIds)));
    };
    if (!pickups.empty()) {
        pool.push_back(random.Pick(pickups));
        // The pickup is among the unowned too, and would otherwise be able to enter twice.
        std::erase(unowned, pool.front());
    }
    // Chance matters here only when some owned kinds must be left out.
    if (std::ssize(owned) > room()) random.Shuffle(owned);
    fillFrom(owned);
    random.Shuffle(unowned);
    fillFrom(unowned);
    return pool;
}

}  // namespace qm
