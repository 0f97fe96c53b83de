#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"
#include "data/gamedata/rows/AcquisitionPath.h"
#include "data/types/GameItem.h"

namespace qm {

QM_ENUM(TileObjectType, Purchase, Nature, RegionPreset);
QM_ENUM(TileObjectAnimationType, Sprite, Skeletal);
QM_ENUM(TileObjectLayer, Object, Floor);
QM_ENUM(TileObjectStatType, ResellPrice, Happiness, Score);

/// A kind of thing that stands on the town's grid.
struct TileObjectData {
    int Index = 0;
    TileObjectType Type = TileObjectType::Purchase;
    TileObjectAnimationType AnimationType = TileObjectAnimationType::Sprite;
    std::string Comment{};
    int FootprintX = 1;
    int FootprintY = 1;
    float InteractionDurationSec = 3;
    std::string PrefabPath{};
    Vec2 Offset{0, 0};
    std::vector<std::string> SpriteAnimationList{};  ///< The clips that a cat may play while it uses the object.
    std::string IconPath{};
    float PreviewCameraOrthoSize = 5;
    int HappinessOnMount = 3;
    TileObjectLayer Layer = TileObjectLayer::Object;
    bool IsPaintable = false;
    std::vector<AcquisitionPath> AcquisitionPaths{};
    bool IsMovable = true;
};

/// What a tile object is worth at one level, and what it takes to leave that level.
struct TileObjectLevelData {
    int TileObjectId = 0;
    int Level = 0;
    int HappinessGain = 0;
    int Score = 0;
    int UpgradeTimeSec = 0;
    GameItem UpgradeCost{};
    int ResellPrice = 0;
};

struct TileObjectStatData {
    TileObjectStatType StatType = TileObjectStatType::ResellPrice;
    std::string IconPath{};
    std::string LabelKey{};
};

struct TileObjectLayerData {
    TileObjectLayer LayerType = TileObjectLayer::Object;
    std::string IconPath{};
};

}  // namespace qm
