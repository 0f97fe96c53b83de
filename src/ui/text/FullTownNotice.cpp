/*
 * Picks the localization term by whether the region logic still finds a region that this save can
 * unlock.
 */
#include "ui/text/FullTownNotice.h"

#include "logic/GameLogic.h"
#include "logic/progress/RegionUnlockLogic.h"

namespace qm::FullTownNotice {

std::string_view Term(const PlayerSaveData& save) {
    return GameLogic::RegionUnlock().GetCheapestUnlockableRegion(save) ? "UI/Common/AdoptFailedMessage"
                                                                       : "UI/Common/AdoptFailedNoLandMessage";
}

}  // namespace qm::FullTownNotice
