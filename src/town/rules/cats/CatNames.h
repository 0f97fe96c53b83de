#pragma once

#include <string>

namespace qm {

class PlayerSaveData;
struct CatSaveRecord;

/// The name of a kind in the player's language, or else as the table has it. Empty for an unknown kind.
std::string GetCatName(int catId);
/// What the player has called the cat, or else its kind.
std::string GetCatName(const CatSaveRecord& cat);
/// The name offered for a new cat: its kind's, numbered when another of the player's cats already answers to it.
std::string SuggestCatName(const PlayerSaveData& save, const CatSaveRecord& cat);

}  // namespace qm
