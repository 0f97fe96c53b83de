#pragma once

#include <optional>
#include <string_view>

namespace qm {

class PlayerSaveData;

/// Favourite cats, which are the last to be put on the bus.
namespace CatFavoriteLogic {
bool IsFavorite(const PlayerSaveData& save, std::string_view catInstanceId);
/// Whether the cat is a favourite now; nothing for a cat that is not in the town.
std::optional<bool> TryToggleFavorite(PlayerSaveData& save, std::string_view catInstanceId);
}  // namespace CatFavoriteLogic

}  // namespace qm
