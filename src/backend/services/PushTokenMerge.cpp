/*
 * Merges one incoming push token into a player's stored list by removing, inserting, sorting and
 * cutting, in that order.
 */
#include "backend/services/PushTokenMerge.h"

#include <algorithm>

namespace qm {

std::vector<PushTokenEntryDto> PushTokenMerge::Merge(std::vector<PushTokenEntryDto> existing,
                                                     const PushTokenEntryDto& incoming) {
    std::erase_if(existing, [&](const auto& entry) { return entry.Token.empty() || entry.Token == incoming.Token; });
    // At the front, the incoming entry wins a tie in time, because the sort is stable.
    if (!incoming.Token.empty()) existing.insert(existing.begin(), incoming);
    std::ranges::stable_sort(existing, std::greater(), &PushTokenEntryDto::UpdatedAtEpochSeconds);
    // After the sort the surplus is the oldest: of six entries, the sixth goes.
    if (existing.size() > MaxTokensPerUser) existing.resize(MaxTokensPerUser);
    return existing;
}

}  // namespace qm
