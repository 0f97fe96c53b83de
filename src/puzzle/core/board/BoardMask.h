#pragma once

#include <memory>
#include <string_view>

#include "puzzle/generator/ArrowGeneratorParams.h"

namespace qm {

/// The shape of a board. As a resource it is a ".mask" text: the top row first, with "#" for each cell.
struct BoardMask {
    static BoardMask Parse(std::string_view text);
    /// None when there is no such file.
    static std::shared_ptr<const BoardMask> Load(std::string_view path);

    /// The places of its rectangle that are not cells.
    GridPointSet ExcludedPoints() const;

    Vec2Int Size{0, 0};
    GridPointSet ValidPoints;
};

}  // namespace qm
