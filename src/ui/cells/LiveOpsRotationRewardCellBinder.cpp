/*
 * Fills a reward cell with the sprite, amount text and click preview of an event's reward. A tile
 * object takes both its sprite and its preview palette from PaintPaletteIds::Original, while other
 * types go by type and index alone.
 */
#include "ui/cells/LiveOpsRotationRewardCellBinder.h"

#include "data/types/PaintColorRef.h"
#include "logic/items/GameItemLogic.h"
#include "ui/cells/GameItemCell.h"

namespace qm::LiveOpsRotationRewardCellBinder {

void Bind(GameItemCell& cell, const GameItem& reward, std::string_view amountText) {
    cell.Setup(ResolveRewardSprite(reward), amountText, reward.Type, reward.Index);
    cell.EnableJustPreviewOnClick(reward, ResolvePaletteSelection(reward));
}

SpriteRef ResolveRewardSprite(const GameItem& reward) {
    if (reward.Type != GameItemType::TileObject) return GameItemLogic::GetSprite(reward.Type, reward.Index);
    return GameItemLogic::GetTileObjectPaletteSprite(reward.Index, PaintPaletteIds::Original);
}

PaletteSelectionRef ResolvePaletteSelection(const GameItem& reward) {
    if (reward.Type != GameItemType::TileObject) return nullptr;
    return TileObjectPaletteSelection::ForSingleTileObject(PaintPaletteIds::Original);
}

// Null suits the sprite override of the collect effects, which then look the sprite up themselves;
// only a tile object needs its palette forced on them.
SpriteRef ResolveCollectEffectSprite(const GameItem& reward) {
    return reward.Type == GameItemType::TileObject ? ResolveRewardSprite(reward) : nullptr;
}

}  // namespace qm::LiveOpsRotationRewardCellBinder
