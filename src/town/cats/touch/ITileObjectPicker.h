#pragma once

#include <string>

#include "data/gamedata/rows/TileObjectData.h"

namespace qm {

/// The window of a mode in which a tap on the town chooses a placed object: management, resell or paint.
class ITileObjectPicker {
public:
    virtual void SelectTileObject(const std::string& tileInstanceId) = 0;
    virtual void OnGroundTapped() = 0;
    virtual TileObjectLayer ActiveLayer() const { return TileObjectLayer::Object; }

protected:
    ~ITileObjectPicker() = default;
};

}  // namespace qm
