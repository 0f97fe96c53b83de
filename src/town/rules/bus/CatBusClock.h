#pragma once

#include <cstdint>

#include "logic/time/ServerTimeProvider.h"

namespace qm {

/// The time of every bus rule in the town and in the bus's windows, in whole Unix seconds: the server-corrected
/// clock, so trips cannot be hurried by setting the phone's.
namespace CatBusClock {

inline std::int64_t NowEpochSeconds() {
    return ServerTimeProvider::NowEpochSeconds();
}

}  // namespace CatBusClock

}  // namespace qm
