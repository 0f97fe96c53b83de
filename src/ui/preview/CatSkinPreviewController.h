#pragma once

#include <span>

#include "core/OrderedMap.h"
#include "data/types/CatTypes.h"
#include "ui/preview/PreviewStage.h"

namespace qm {

struct CatSkinData;

/// A fitting room: previews costumes on a cat, one in each slot.
class CatSkinPreviewController final : public PreviewStage {
public:
    /// Without a cat's id, one of the player's own cats tries it on.
    void Setup(int catSkinIndex, int previewCatId = 0);
    bool Setup(int catId, std::span<const int> equippedSkinIds);
    /// Takes the place of whatever is in the costume's slot.
    void ApplySlot(int skinId);
    void ClearSlot(CatSkinSlotType slotType);
    void PlayOneShotReaction();
    void Cleanup() override;

private:
    void Wear(const CatSkinData& skin);
    void ApplyMergedSkin(int catId);

    Handle<WorldCatSpine> _cat;
    OrderedMap<CatSkinSlotType, int> _skinsBySlot;
    int _resolvedCatId = 0;
};

}  // namespace qm
