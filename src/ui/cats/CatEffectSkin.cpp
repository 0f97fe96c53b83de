/*
 * Looks up each equipped id in the costume table, in the order given, and stops at the first row
 * in the effect slot; an id without a row is passed over.
 */
#include "ui/cats/CatEffectSkin.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"

namespace qm {

const CatSkinData* FindCatEffectSkin(std::span<const int> equippedSkinIds) {
    for (const int skinId : equippedSkinIds) {
        const CatSkinData* costume = GameDataContainer::CatSkinsByIndex().Find(skinId);
        if (costume && costume->SlotType == CatSkinSlotType::Effect) return costume;
    }
    return nullptr;
}

}  // namespace qm
