#pragma once

#include <string>

#include "data/gamedata/rows/FeatureUnlockData.h"

namespace qm {

/// The rows of data_quick_menu that the game wires, by their index.
struct QuickMenuIndex {
    static constexpr int CodexBook = 1;
    static constexpr int FeedingStation = 2;
    static constexpr int StrayFeedStation = 3;
    static constexpr int TownHall = 4;
    static constexpr int MoleWorkshop = 5;
    static constexpr int Peddler = 6;
    static constexpr int Mailbox = 7;
    static constexpr int MissingCats = 8;
    static constexpr int PaintWorkshop = 9;
    static constexpr int CatBus = 10;
};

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
