#pragma once

#include <string>

#include "core/Color.h"

namespace qm {

struct TileObjectData;

/// A set of tile objects that is collected in the codex and installed as one package.
struct TileObjectThemeData {
    int Index = 0;
    std::string Comment{};
    std::string IconPath{};
    std::string PrefabPath{};
    float PreviewCameraOrthoSize = 1;
    Color BackgroundColor{1, 1, 1, 1};
};

/// One object in a theme's layout.
struct TileObjectThemeMemberData {
    int ThemeIndex = 0;
    std::string Comment{};
    int TileObjectId = 0;
    int GridX = 0;
    int GridY = 0;
    bool IsFlipped = false;
};

/// How many of one kind of object a theme holds.
struct TileObjectThemeMemberCount {
    const TileObjectData* TileObject = nullptr;  ///< Never null in the container's lists.
    int Count = 0;
};

}  // namespace qm
