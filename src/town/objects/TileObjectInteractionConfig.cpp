/*
 * Registers two interaction components and binds their members to the field names used in scene
 * data. A string must stay as it is when its member is renamed, or the stored value no longer
 * reaches it.
 */
#include "town/objects/TileObjectInteractionConfig.h"

#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(TileObjectInteractionConfig);
QM_COMPONENT(TileObjectSkeletalInteractionConfig);

void TileObjectInteractionConfig::Bind(Fields& fields) {
    fields.Value("_forcedFacingDirection", ForcedFacingDirection);
    fields.Value("_sortingMode", SortingMode);
    fields.Value("_orderInLayer", OrderInLayer);
    fields.Value("_slotAnimationList", SlotAnimationList);
}

void TileObjectSkeletalInteractionConfig::Bind(Fields& fields) {
    fields.Value("_catBoneName", CatBoneName);
    fields.Value("_interactionAnimationName", InteractionAnimationName);
    fields.Value("_loopInteractionAnimation", LoopInteractionAnimation);
}

}  // namespace qm
