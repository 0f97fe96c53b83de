#pragma once

#include "core/Enum.h"

namespace qm {

QM_ENUM(AcquisitionPathType, None, Shop, Peddler, Invite, LiveOpsEvent, SeasonPass, TownRank, ArrowGame, StrayFeed,
        GlobalOpenGift);

/// One way to come by a cat, a costume or a tile object, as its preview lists it.
struct AcquisitionPath {
    AcquisitionPathType Type = AcquisitionPathType::None;
    int SourceIndex = 0;  ///< The event or the season, for the types that have several.

    bool operator==(const AcquisitionPath&) const = default;
};

}  // namespace qm
