#include "town/rules/cats/CatNames.h"

#include <fmt/format.h>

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

}  // namespace qm
