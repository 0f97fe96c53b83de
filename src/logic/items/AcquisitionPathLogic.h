#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/gamedata/rows/AcquisitionPath.h"
#include "data/types/GameItem.h"

namespace qm {

struct Sprite;

/// One line of a preview's "where to get it".
struct AcquisitionPathDisplay {
    std::shared_ptr<const Sprite> Icon;
    std::string Label;
};

/// Tells the player where a cat, a costume or a tile object can be had.
namespace AcquisitionPathLogic {

bool SupportsAcquisitionPath(GameItemType type);
std::span<const AcquisitionPath> ResolvePaths(GameItemType type, int index);
/// Leaves out, with an error, the paths that name something missing.
std::vector<AcquisitionPathDisplay> GetDisplays(GameItemType type, int index);
std::optional<AcquisitionPathDisplay> TryBuildDisplay(GameItemType ownerType, int ownerIndex,
                                                      const AcquisitionPath& path);

}  // namespace AcquisitionPathLogic

}  // namespace qm
