#pragma once

#include <vector>

#include "puzzle/catplay/CatPlayGrid.h"

namespace qm {

/// In world points.
struct MouseToyLevelData {
    /// Up, left, down and right from the centre, each head first.
    std::vector<std::vector<Vec2>> ArrowPoints;
    /// The dots of the edge, anticlockwise from the bottom left.
    std::vector<Vec2> PerimeterPath;
    /// The same, closed.
    std::vector<Vec2> GuidePath;
};

/// Lays out the mouse's track and the four paws. They have room to strike only on a board of seven dots or more.
class MouseToyLevelGenerator {
public:
    static MouseToyLevelData Generate(const CatPlayGrid& grid);
};

}  // namespace qm
