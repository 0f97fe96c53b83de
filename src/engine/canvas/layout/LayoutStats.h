#pragma once

#include <cstdint>

namespace qm::LayoutStats {

/// How many rectangles have had their layout solved so far: a frame in which nothing changed adds none.
std::uint64_t SolvedCount();

}  // namespace qm::LayoutStats
