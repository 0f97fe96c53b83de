#pragma once

#include <string>

#include "data/gamedata/rows/FeatureUnlockData.h"

namespace qm {

/// A shortcut in the main screen's quick menu.
struct QuickMenuData {
    int Index = 0;
    std::string Comment{};
    int SortOrder = 0;
    std::string IconPath{};
    std::string NameKey{};
    FeatureType UnlockFeature = FeatureType::Shop;
    int FocusTileObjectId = 0;  ///< Where the camera goes; 0 to leave it.
};

}  // namespace qm
