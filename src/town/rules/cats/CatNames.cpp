/*
 * Finds the name to show for a cat by falling back from the player's own name to the translated
 * kind name and then to the table's.
 */
#include "town/rules/cats/CatNames.h"

#include <fmt/format.h>

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/text/Localization.h"

namespace qm {

std::string GetCatName(int catId) {
    if (std::string name = Localization::Get(fmt::format("Cat/{}/Name", catId)); !name.empty()) return name;
    const CatData* row = GameDataContainer::CatsByIndex().Find(catId);
    return row ? row->Name : std::string();
}

std::string GetCatName(const CatSaveRecord& cat) {
    return cat.CatName.empty() ? GetCatName(cat.CatId) : cat.CatName;
}

std::string SuggestCatName(const PlayerSaveData& save, const CatSaveRecord& cat) {
    const std::string given = GetCatName(cat);
    if (!cat.CatName.empty()) return given;
    // Two cats of one kind, both called by it, could not be told apart in any list.
    const auto isTaken = [&](const std::string& name) {
        return std::ranges::any_of(save.Cats(), [&](const auto& other) {
            // The cat herself is passed over, since she may already be in the save and would block
            // her own name.
            return other && other->CatInstanceId != cat.CatInstanceId && GetCatName(*other) == name;
        });
    };
    std::string name = given;
    // Numbering starts at 2: if Momo and Momo 2 are taken, the offer is Momo 3.
    for (int number = 2; isTaken(name); ++number) name = fmt::format("{} {}", given, number);
    return name;
}

}  // namespace qm
