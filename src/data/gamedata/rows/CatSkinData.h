#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"
#include "data/gamedata/rows/AcquisitionPath.h"
#include "data/types/CatTypes.h"

namespace qm {

/// How a costume is shown: as a template that follows the cat, or as part of the cat's own skin.
QM_ENUM(CatSkinEffectType, None, PrefabAttachment, SkeletalSkinMerge);
QM_ENUM(CatPart, Body, Head, Ear, Eye, Mouth, Tail, Leg);

/// A costume.
struct CatSkinData {
    int Index = 0;
    std::string Comment{};
    CatSkinSlotType SlotType = CatSkinSlotType::Head;
    std::string IconPath{};
    CatSkinEffectType EffectType = CatSkinEffectType::None;
    std::string EffectPrefabPath{};
    std::string UIEffectMaterialPath{};
    Vec3 AttachmentLocalPosition{0, 0, 0};
    Vec3 AttachmentLocalScale{1, 1, 1};
    std::vector<CatPart> HiddenParts{};
    std::vector<AcquisitionPath> AcquisitionPaths{};
    bool IsSystemOnly = false;  ///< Worn only when the game dresses a cat itself, and left out of costume lists.
};

/// How a costume slot is presented. A slot with no row is locked.
struct CatSkinSlotTypeData {
    CatSkinSlotType SlotType = CatSkinSlotType::Head;
    std::string Comment{};
    std::string NameKey{};
    std::string ActiveIconPath{};
    std::string SilhouetteIconPath{};
    std::string PreviewAnimationName{};
};

}  // namespace qm
