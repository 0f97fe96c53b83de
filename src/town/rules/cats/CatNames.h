#pragma once

#include <string>

namespace qm {

struct CatSaveRecord;

/// The name of a kind in the player's language, or else as the table has it. Empty for an unknown kind.
std::string GetCatName(int catId);
/// What the player has called the cat, or else its kind.
std::string GetCatName(const CatSaveRecord& cat);

}  // namespace qm
