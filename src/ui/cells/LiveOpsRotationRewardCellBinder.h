#pragma once

#include <string_view>

#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "ui/palette/TileObjectPaletteSelection.h"

namespace qm {

class GameItemCell;

/// Shows an event's reward. Events give tile objects in their original colours, so that is how they appear.
namespace LiveOpsRotationRewardCellBinder {

/// A tap on the cell previews the reward.
void Bind(GameItemCell& cell, const GameItem& reward, std::string_view amountText);

SpriteRef ResolveRewardSprite(const GameItem& reward);
/// These two are null for anything but a tile object.
PaletteSelectionRef ResolvePaletteSelection(const GameItem& reward);
SpriteRef ResolveCollectEffectSprite(const GameItem& reward);

}  // namespace LiveOpsRotationRewardCellBinder
}  // namespace qm
