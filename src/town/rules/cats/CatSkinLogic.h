#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "data/types/CatTypes.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;
struct CatSkinData;
struct CatSkinSlotTypeData;

/// The wardrobe. Costumes are owned as counted copies, and a copy that one cat wears is not free for another.
class CatSkinLogic final : public RuleObject {
public:
    static constexpr std::array SlotDisplayOrder{CatSkinSlotType::Head, CatSkinSlotType::Face, CatSkinSlotType::Body,
                                                 CatSkinSlotType::Effect};

    const CatSkinData* TryGetSkinData(int skinId) const;
    const CatSkinSlotTypeData* TryGetSlotTypeData(CatSkinSlotType slot) const;
    bool IsSlotUnlocked(CatSkinSlotType slot) const { return TryGetSlotTypeData(slot) != nullptr; }
    /// Those that a player can wear, by id.
    std::vector<const CatSkinData*> GetSkinsBySlot(CatSkinSlotType slot) const;
    int CountSkinsInSlot(CatSkinSlotType slot) const;
    int CountOwnedSkinsInSlot(const PlayerSaveData& save, CatSkinSlotType slot) const;

    int GetOwnedCount(const PlayerSaveData& save, int skinId) const;
    bool IsSkinOwned(const PlayerSaveData& save, int skinId) const { return GetOwnedCount(save, skinId) > 0; }
    bool HasAnyOwnedSkin(const PlayerSaveData& save) const;
    int GetEquippedCountAcrossCats(const PlayerSaveData& save, int skinId) const;
    int GetEquippedCountByOtherCats(const PlayerSaveData& save, std::string_view catInstanceId, int skinId) const;
    /// The copies that nobody wears.
    int GetAvailableCount(const PlayerSaveData& save, int skinId) const;
    /// It is owned, but other cats wear every copy.
    bool IsSkinFullyUsedExcludingCat(const PlayerSaveData& save, std::string_view catInstanceId, int skinId) const;

    /// 0 when the slot is bare.
    static int GetEquippedSkinId(const CatSaveRecord& cat, CatSkinSlotType slot);
    /// In the order of the slots.
    static std::vector<int> GetAllEquippedSkinIds(const CatSaveRecord& cat);

    /// Replaces whatever the slot held. False when no copy is free, or the cat already wears it.
    bool TryEquipSkin(PlayerSaveData& save, CatSaveRecord& cat, int skinId);
    bool TryUnequipSkin(PlayerSaveData& save, CatSaveRecord& cat, CatSkinSlotType slot);
};

}  // namespace qm
