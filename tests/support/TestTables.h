#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "data/gamedata/GameDataContainer.h"
#include "engine/Resources.h"

namespace qm {

/// The texts of some tables by file name, without folder or extension. None stands for a missing file.
using TableTexts = std::map<std::string, std::optional<std::string>, std::less<>>;

/// The shipped tables, but for those given.
inline TableSource ShippedTablesWith(TableTexts replacements) {
    return [replacements = std::move(replacements)](std::string_view path) {
        const auto replacement = replacements.find(path.substr(path.rfind('/') + 1));
        return replacement == replacements.end() ? Resources::Read(path, ".csv") : replacement->second;
    };
}

/// Loads the tables afresh: `LoadTables({{"data_region", "Index,CatCapacity\n0,3"}})`.
inline void LoadTables(TableTexts replacements = {}) {
    GameDataContainer::Reset();
    GameDataContainer::Initialize(ShippedTablesWith(std::move(replacements)));
}

}  // namespace qm
