#pragma once

#include <string>

#include "data/types/GameItem.h"

namespace qm {

/// How a kind of item is shown.
struct GameItemData {
    GameItemType ItemType = GameItemType::Coin;
    std::string Comment{};
    std::string IconPath{};
};

}  // namespace qm
