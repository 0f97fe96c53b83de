#pragma once

#include <cstdint>
#include <functional>

#include "core/time/DateTime.h"

namespace qm {

/// The time for every rule that must not be cheated by setting the phone's clock. It is the device's own until a
/// better source is configured.
namespace ServerTimeProvider {

/// An empty function is ignored.
void Configure(std::function<DateTime()> provider);
DateTime UtcNow();
std::int64_t NowEpochSeconds();

}  // namespace ServerTimeProvider

}  // namespace qm
