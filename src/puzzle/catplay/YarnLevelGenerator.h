#pragma once

#include <vector>

#include "core/Enum.h"
#include "puzzle/catplay/CatPlayGrid.h"

namespace qm {

QM_ENUM(YarnEntryDirection, North, South, East, West);

/// One strand of yarn and its way onto the ball, in world points.
struct YarnArrowPathData {
    /// Where it waits, head first: straight out from the board, and long enough to cover its ring.
    std::vector<Vec2> SpawnArrowPoints;
    /// The run in, then once round the ring.
    std::vector<Vec2> TravelPath;
    /// The same, from the waiting head.
    std::vector<Vec2> GuidePath;
    /// The ring in finer steps.
    std::vector<Vec2> RingOccupancyWorldPoints;
    /// 0 is the innermost.
    int RingOrder = 0;
    YarnEntryDirection EntryDirection = YarnEntryDirection::North;
    bool IsClockwise = false;
};

struct YarnLevelData {
    std::vector<YarnArrowPathData> ArrowPathData;
};

/// Deals the rings of a ball of yarn among strands that come in evenly from the four sides.
class YarnLevelGenerator {
public:
    /// Rings lie `ringSpacingScale` cells apart, or closer if the board could not hold them.
    static YarnLevelData Generate(const CatPlayGrid& grid, int seed, int arrowCount, float ringSpacingScale);
};

}  // namespace qm
