/*
 * Answers who owns and who wears which costume, straight from the save. The stock of copies and
 * the cats' lists of worn costumes are kept apart: dressing a cat changes its list and leaves the
 * stock alone. How many copies are free is therefore recounted on each query by subtracting the
 * worn ones from the owned ones. Equipping relies on the same counts, and changes nothing when it
 * refuses.
 */
#include "town/rules/cats/CatSkinLogic.h"

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {
namespace {

int CountWorn(const CatSaveRecord& cat, int skinId) {
    return static_cast<int>(std::ranges::count(cat.EquippedSkins, skinId, &CatEquippedSkinSaveRecord::CatSkinId));
}

auto FindWorn(auto& cat, CatSkinSlotType slot) {
    return std::ranges::find(cat.EquippedSkins, slot, &CatEquippedSkinSaveRecord::SlotType);
}

}  // namespace

QM_RULE_OBJECT(CatSkinLogic, CatSkin);

const CatSkinData* CatSkinLogic::TryGetSkinData(int skinId) const {
    return GameDataContainer::CatSkinsByIndex().Find(skinId);
}

const CatSkinSlotTypeData* CatSkinLogic::TryGetSlotTypeData(CatSkinSlotType slot) const {
    return GameDataContainer::CatSkinSlotTypesByType().Find(slot);
}

std::vector<const CatSkinData*> CatSkinLogic::GetSkinsBySlot(CatSkinSlotType slot) const {
    std::vector<const CatSkinData*> skins;
    for (const auto& [id, skin] : GameDataContainer::CatSkinsByIndex()) {
        if (skin.SlotType == slot && !skin.IsSystemOnly) skins.push_back(&skin);
    }
    // Sorting by Index keeps the order of the list independent of how the container iterates.
    std::ranges::sort(skins, {}, &CatSkinData::Index);
    return skins;
}

int CatSkinLogic::CountSkinsInSlot(CatSkinSlotType slot) const {
    return static_cast<int>(GetSkinsBySlot(slot).size());
}

int CatSkinLogic::CountOwnedSkinsInSlot(const PlayerSaveData& save, CatSkinSlotType slot) const {
    const auto isOwned = [&](const CatSkinData* skin) { return IsSkinOwned(save, skin->Index); };
    return static_cast<int>(std::ranges::count_if(GetSkinsBySlot(slot), isOwned));
}

// An id of 0 stands for a bare slot, so ids below 1 own nothing. A negative stock in the save
// reads as 0.
int CatSkinLogic::GetOwnedCount(const PlayerSaveData& save, int skinId) const {
    return skinId > 0 ? std::max(0, save.CatsDomain().CatSkin().GetOr(skinId, 0)) : 0;
}

bool CatSkinLogic::HasAnyOwnedSkin(const PlayerSaveData& save) const {
    return std::ranges::any_of(save.CatsDomain().CatSkin(), [](const auto& stock) { return stock.second > 0; });
}

int CatSkinLogic::GetEquippedCountAcrossCats(const PlayerSaveData& save, int skinId) const {
    int count = 0;
    for (const auto& cat : save.Cats()) count += CountWorn(*cat, skinId);
    return count;
}

// Takes this cat's own copies off the total: with 3 worn in town and 1 of them here, the answer is
// 2. A cat that the save does not know takes nothing off.
int CatSkinLogic::GetEquippedCountByOtherCats(const PlayerSaveData& save, std::string_view catInstanceId,
                                              int skinId) const {
    const auto cat = save.GetCatByInstanceId(catInstanceId);
    return GetEquippedCountAcrossCats(save, skinId) - (cat ? CountWorn(*cat, skinId) : 0);
}

int CatSkinLogic::GetAvailableCount(const PlayerSaveData& save, int skinId) const {
    // The floor matters when a save has more copies worn than owned: 1 owned and 2 worn gives 0,
    // not -1.
    return std::max(0, GetOwnedCount(save, skinId) - GetEquippedCountAcrossCats(save, skinId));
}

bool CatSkinLogic::IsSkinFullyUsedExcludingCat(const PlayerSaveData& save, std::string_view catInstanceId,
                                               int skinId) const {
    const int owned = GetOwnedCount(save, skinId);
    // Without the first test a costume that nobody owns would count as fully used, since 0 worn is
    // already >= 0 owned.
    return owned > 0 && GetEquippedCountByOtherCats(save, catInstanceId, skinId) >= owned;
}

int CatSkinLogic::GetEquippedSkinId(const CatSaveRecord& cat, CatSkinSlotType slot) {
    const auto worn = FindWorn(cat, slot);
    return worn == cat.EquippedSkins.end() ? 0 : worn->CatSkinId;
}

std::vector<int> CatSkinLogic::GetAllEquippedSkinIds(const CatSaveRecord& cat) {
    std::vector<int> skinIds;
    for (const CatSkinSlotType slot : SlotDisplayOrder) {
        if (const int skinId = GetEquippedSkinId(cat, slot); skinId > 0) skinIds.push_back(skinId);
    }
    return skinIds;
}

bool CatSkinLogic::TryEquipSkin(PlayerSaveData& save, CatSaveRecord& cat, int skinId) {
    const auto* skin = TryGetSkinData(skinId);
    if (!skin || GetEquippedSkinId(cat, skin->SlotType) == skinId) return false;
    // Only the other cats' copies count against the stock. With 2 owned, 1 worn elsewhere lets
    // this cat have one, and 2 worn elsewhere refuses it. An unowned costume fails too, as 0 <= 0.
    if (GetOwnedCount(save, skinId) <= GetEquippedCountByOtherCats(save, cat.CatInstanceId, skinId)) return false;

    cat.EnsureDefaults();
    if (const auto worn = FindWorn(cat, skin->SlotType); worn != cat.EquippedSkins.end()) {
        // Overwriting the entry keeps one costume to a slot, and the copy worn before is free
        // again at the next count.
        worn->CatSkinId = skinId;
    } else {
        cat.EquippedSkins.push_back({skin->SlotType, skinId});
    }
    save.MarkDirty();
    return true;
}

bool CatSkinLogic::TryUnequipSkin(PlayerSaveData& save, CatSaveRecord& cat, CatSkinSlotType slot) {
    cat.EnsureDefaults();
    const auto worn = FindWorn(cat, slot);
    if (worn == cat.EquippedSkins.end()) return false;
    // Removing the entry is all it takes to free the copy, since the stock was never lowered.
    cat.EquippedSkins.erase(worn);
    save.MarkDirty();
    return true;
}

}  // namespace qm
