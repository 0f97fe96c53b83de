#include "logic/progress/TownBounds.h"

#include <algorithm>

#include "core/Enum.h"
#include "core/Math.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/TileObjectData.h"

namespace qm::TownBounds {

int MostCats() {
    if (!GameDataContainer::IsInitialized()) return 0;
    int total = 0;
    for (const auto& [index, region] : GameDataContainer::RegionsByIndex()) {
        if (!region.HasUnlimitedCatCapacity()) total = SaturatingAdd(total, region.CatCapacity);
    }
    // A cat lost on the bus leaves room that another takes, and it comes home at a level whatever the room.
    if (const auto* bus = GameDataContainer::CatBusConfig())
        total = SaturatingAdd(total, std::max(0, bus->MissingQueueCapacity));
    return total;
}

int MostPlacements() {
    return LandCells * static_cast<int>(EnumValues<TileObjectLayer>().size());
}

bool HasRegion(int regionIndex) {
    return GameDataContainer::IsInitialized() && GameDataContainer::RegionsByIndex().Find(regionIndex);
}

}  // namespace qm::TownBounds
