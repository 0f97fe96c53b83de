#pragma once

#include "platform/localcloud/server/LocalCloud.h"

namespace qm {

/// The running game's local cloud, once the game's calls under way have landed, so that a script always plays out
/// the same.
LocalCloud OpenGameCloud();

}  // namespace qm
