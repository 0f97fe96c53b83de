#pragma once

#include <string>

#include "data/gamedata/rows/FeatureUnlockData.h"

/// Tells the player what opens a feature. The texts are empty for one that no level or region opens, and for one
/// that waits for its screens.
namespace qm::FeatureUnlockGuideText {

/// A sentence, for a toast.
std::string GetUnlockRequiredMessage(FeatureType feature);
/// A word or two, for a locked button.
std::string GetUnlockGuideText(FeatureType feature);
std::string FormatLevelText(int level);
/// Reaching a level means clearing the one before.
int ResolveRequiredClearLevel(const FeatureUnlockData& unlock);

}  // namespace qm::FeatureUnlockGuideText
