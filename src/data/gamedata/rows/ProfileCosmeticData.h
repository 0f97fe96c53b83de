#pragma once

#include <string>

#include "core/Enum.h"

namespace qm {

/// Where a cosmetic comes from: everybody has it, the paid pass lends it, or it is won.
QM_ENUM(ProfileCosmeticBand, Default, Pass, Normal);

/// A frame for the player's portrait, or a theme for their nickname.
struct ProfileCosmeticData {
    int Index = 0;
    ProfileCosmeticBand SourceBand = ProfileCosmeticBand::Default;
    std::string PrefabPath{};
    std::string SpritePath{};
};

using ProfileFrameData = ProfileCosmeticData;
using ProfileNicknameThemeData = ProfileCosmeticData;

}  // namespace qm
