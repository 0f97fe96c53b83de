/*
 * Loads the sprite at the season's path, or takes none if season or path is missing, and hands it
 * to `ShowSprite`.
 */
#include "ui/windows/season/SeasonExpIcon.h"

#include "data/gamedata/rows/SeasonData.h"
#include "engine/canvas/Image.h"

namespace qm {

void ShowSeasonExpIcon(const Handle<Image>& image, const SeasonData* season) {
    if (!image) return;
    SpriteRef icon = season && !season->ExpIconPath.empty() ? Sprite::Load(season->ExpIconPath) : nullptr;
    ShowSprite(image, std::move(icon));
}

}  // namespace qm
