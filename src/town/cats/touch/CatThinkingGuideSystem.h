#pragma once

#include <string>

namespace qm {

class CatFocusWindow;

/// Voices a focused cat's thought: a line in its window and, for most thoughts, a picture in a bubble over its head.
/// Both tell whether there was anything to say.
namespace CatThinkingGuideSystem {

/// Only an unhappy cat is hungry.
bool TryPresentHungerMessage(const std::string& catInstanceId, CatFocusWindow& window);
/// Clears the last thought, and uses up one of the open cycle's.
bool TryPresentOnCatFocus(const std::string& catInstanceId, CatFocusWindow& window);

}  // namespace CatThinkingGuideSystem

}  // namespace qm
