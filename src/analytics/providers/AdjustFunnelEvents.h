#pragma once

#include <array>
#include <optional>
#include <string>

namespace qm {

/// The steps of a new player's progress that the attribution service hears of.
struct AdjustFunnelEvents {
    static constexpr std::array LevelMilestones{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                                13, 14, 15, 20, 25, 30, 50, 60, 70, 80, 90, 100};
    static constexpr std::array RegionIndices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    /// The id of the event to track, when there is one for this step.
    static std::optional<std::string> TryGetLevelEvent(int reachedLevel);
    static std::optional<std::string> TryGetRegionEvent(int regionIndex);
};

}  // namespace qm
