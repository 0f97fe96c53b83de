#pragma once

#include "platform/localcloud/server/LocalCloud.h"

/// Made-up neighbours for a new cloud, to find by name, rank against and visit.
namespace qm::SamplePlayers {

inline constexpr int MaxCount = 400;

/// Publishes the first `count` of them, each with a town and an entry in the ranking's current week. They are the same
/// players each time. Prints the name and tag to search for.
void Add(LocalCloud& cloud, int count);

}  // namespace qm::SamplePlayers
