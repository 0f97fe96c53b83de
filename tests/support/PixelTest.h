/*
 * Compares pixels with a tolerance and prints colours readably when an expectation fails.
 */
#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <cstdlib>
#include <ostream>

#include "core/Color.h"

namespace qm {

inline void PrintTo(const Color32& color, std::ostream* stream) {
    *stream << fmt::format("({}, {}, {}, {})", color.R, color.G, color.B, color.A);
}

/// Matches a pixel, allowing for the rounding of a rasteriser.
MATCHER_P(IsColor, color, "is about " + testing::PrintToString(color.ToBytes())) {
    const Color32 expected = color.ToBytes();
    // The bound is inclusive and holds for each channel alone: an expected 100 accepts 97 to 103.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 3; };
    return near(arg.R, expected.R) && near(arg.G, expected.G) && near(arg.B, expected.B) && near(arg.A, expected.A);
}

}  // namespace qm
