/*
 * Fills a region's bubble with its unlock cost and badge, and lets its clicks through once it has
 * a region. The fields have to be bound before Bind(int), which writes to the label and the badge.
 */
#include "town/bubbles/UnlockRegionBubble.h"

#include "data/gamedata/rows/RegionData.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"

namespace qm {

std::string BuildRegionCostText(const RegionData& region) {
    return fmt::format("{} {}", GameItemLogic::GetRichText(region.UnlockCostType), region.UnlockCostAmount);
}

QM_COMPONENT(UnlockRegionBubble);

void UnlockRegionBubble::Bind(Fields& fields) {
    WorldBubbleOf::Bind(fields);
    fields.Required("_costText", _costText);
    fields.Required("_redDotContainer", _redDotContainer);
    fields.Optional("_tutorialIndicatorObject", _tutorialIndicatorObject);
}

void UnlockRegionBubble::Bind(int regionIndex) {
    _regionIndex = regionIndex;
    // For an index without data the label keeps the text it had.
    if (const RegionData* region = RegionUnlockLogic::TryGetRegionData(regionIndex)) {
        _costText->SetText(BuildRegionCostText(*region));
    }
    if (regionIndex >= 0) _redDotContainer->ChangePath(RegionRedDotPath::MakeRegionPath(regionIndex));
    SetTutorialIndicatorActive(false);
}

void UnlockRegionBubble::OnClicked() {
    // The index is -1 until Bind(int) sets it, and a click before then goes no further.
    if (_regionIndex >= 0) WorldBubbleOf::OnClicked();
}

}  // namespace qm
