#pragma once

#include <cmath>

#include "core/Math.h"

namespace qm::DungDigTiming {

/// The dig's waits go by whole milliseconds, never shorter than asked.
inline Seconds WholeMilliseconds(float seconds) {
    return static_cast<float>(std::ceil(static_cast<double>(seconds) * 1000) / 1000);
}

}  // namespace qm::DungDigTiming
