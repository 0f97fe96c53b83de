/*
 * Names the funnel event for a step of progress, or gives nothing for a step that has none.
 */
#include "analytics/providers/AdjustFunnelEvents.h"

#include <fmt/format.h>
#include <algorithm>

namespace qm {

std::optional<std::string> AdjustFunnelEvents::TryGetLevelEvent(int reachedLevel) {
    // Binary search needs LevelMilestones in ascending order. Level 5 gives "level_005", while 16
    // is no milestone and gives nothing.
    if (!std::ranges::binary_search(LevelMilestones, reachedLevel)) return std::nullopt;
    return fmt::format("level_{:03}", reachedLevel);
}

std::optional<std::string> AdjustFunnelEvents::TryGetRegionEvent(int regionIndex) {
    // Also needs ascending order. Region 3 gives "landmark_restore_03", and 10 gives nothing.
    if (!std::ranges::binary_search(RegionIndices, regionIndex)) return std::nullopt;
    return fmt::format("landmark_restore_{:02}", regionIndex);
}

}  // namespace qm
