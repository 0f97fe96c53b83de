#pragma once

#include <string>

/// How many cats the player has of how many the town can house, in the words that the bottom bar and the owned-cat
/// screen share.
namespace qm::OwnedCatCountText {

/// "7/12", or the unlimited wording when a region has no limit.
std::string Format(int owned, int capacity);

}  // namespace qm::OwnedCatCountText
