/*
 * Looks up cats by instance id and takes off worn costumes beyond the copies owned, repairing the
 * cat records before it counts.
 */
#include "data/savedata/cats/CatsSaveDomain.h"

#include <unordered_map>

#include "data/savedata/RecordUtils.h"

namespace qm {

std::shared_ptr<CatSaveRecord> CatsSaveDomain::GetCatByInstanceId(std::string_view catInstanceId) const {
    if (catInstanceId.empty()) return nullptr;
    return FindRecordBy(_cats, &CatSaveRecord::CatInstanceId, catInstanceId);
}

void CatsSaveDomain::EnforceCatSkinInventoryCapacity() {
    std::unordered_map<int, int> wornCounts;
    for (const auto& cat : _cats) {
        std::erase_if(cat->EquippedSkins, [&](const CatEquippedSkinSaveRecord& skin) {
            const int* owned = _catSkin.Find(skin.CatSkinId);
            // Counts wearers over all cats in list order: with 2 copies owned, the third wearer
            // makes 3 > 2 and loses the costume. An id missing from the wardrobe comes off every
            // cat.
            return !owned || ++wornCounts[skin.CatSkinId] > *owned;
        });
    }
}

void CatsSaveDomain::InitializeRuntimeState() {
    RepairRecords(_cats);
    EnforceCatSkinInventoryCapacity();
    std::erase_if(_adoptCatAtLeastOnce, [](int catId) { return catId < 1; });
}

}  // namespace qm
