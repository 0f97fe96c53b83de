#pragma once

#include <string>
#include <string_view>

#include "platform/localcloud/server/LocalCloud.h"

namespace qm {

/// The running game's local cloud, once the game's calls under way have landed, so that a script always plays out
/// the same.
LocalCloud OpenGameCloud();
/// Puts each player's uid in place of "@name", for a name that the cloud knows.
std::string ResolvePlayerUids(std::string_view text);

}  // namespace qm
