/*
 * Reads and flips the favourite mark on a cat's save record, found by instance id. A flip marks
 * the save dirty, and an unknown id changes nothing.
 */
#include "town/rules/cats/CatFavoriteLogic.h"

#include "data/savedata/PlayerSaveData.h"

namespace qm {

bool CatFavoriteLogic::IsFavorite(const PlayerSaveData& save, std::string_view catInstanceId) {
    const auto cat = save.GetCatByInstanceId(catInstanceId);
    return cat && cat->IsFavorite;
}

std::optional<bool> CatFavoriteLogic::TryToggleFavorite(PlayerSaveData& save, std::string_view catInstanceId) {
    const auto cat = save.GetCatByInstanceId(catInstanceId);
    if (!cat) return std::nullopt;
    cat->IsFavorite = !cat->IsFavorite;
    save.MarkDirty();
    return cat->IsFavorite;
}

}  // namespace qm
