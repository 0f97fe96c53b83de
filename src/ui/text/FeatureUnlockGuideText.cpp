/*
 * Looks up the unlock row of a feature and words its condition, as a region's name or as a level
 * to clear. Both public texts try the region first and then the level, and stay empty for any
 * other condition.
 */
#include "ui/text/FeatureUnlockGuideText.h"

#include <fmt/format.h>
#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "ui/text/ScriptLocalization.h"

namespace qm::FeatureUnlockGuideText {
namespace {

const FeatureUnlockData* FindUnlock(FeatureType feature, FeatureUnlockConditionType condition) {
    // A feature has one row here at most, so a lookup for the wrong condition gives null just as a
    // missing row does.
    const FeatureUnlockData* unlock = GameDataContainer::FeatureUnlocksByFeature().Find(feature);
    return unlock && unlock->ConditionType == condition ? unlock : nullptr;
}

// The region by its name, which the player knows from the town; its number means nothing on screen.
std::string RegionName(const FeatureUnlockData& unlock) {
    return Localize(fmt::format("Region/{}/Name", unlock.ConditionValue));
}

}  // namespace

std::string GetUnlockRequiredMessage(FeatureType feature) {
    if (FeatureUnlockLogic::IsClosedForConstruction(feature)) return "";
    if (const auto* unlock = FindUnlock(feature, FeatureUnlockConditionType::RegionUnlocked)) {
        return Localize("UI/Main/UnlockRequiredRegion",
                        {{"VALUE", unlock->ConditionValue}, {"NAME", RegionName(*unlock)}});
    }
    const auto* unlock = FindUnlock(feature, FeatureUnlockConditionType::LevelReached);
    return unlock ? Localize("UI/Main/UnlockRequired", {{"LEVEL", ResolveRequiredClearLevel(*unlock)}}) : "";
}

std::string GetUnlockGuideText(FeatureType feature) {
    if (FeatureUnlockLogic::IsClosedForConstruction(feature)) return "";
    if (const auto* unlock = FindUnlock(feature, FeatureUnlockConditionType::RegionUnlocked)) {
        return Localize("UI/Main/UnlockGuideRegion", {{"NAME", RegionName(*unlock)}});
    }
    const auto* unlock = FindUnlock(feature, FeatureUnlockConditionType::LevelReached);
    return unlock ? FormatLevelText(ResolveRequiredClearLevel(*unlock)) : "";
}

std::string FormatLevelText(int level) {
    level = std::max(level, 1);
    const std::string text = LocalizeRequired("FeatureUnlockGuideText", "UI/Main/PlayLevelFormat", {{"VALUE", level}});
    // Without a translation the bare number still tells the player something; the error has been
    // logged by then.
    return text.empty() ? std::to_string(level) : text;
}

int ResolveRequiredClearLevel(const FeatureUnlockData& unlock) {
    // A condition of level 5 asks for level 4 to be cleared. Raising the value to at least 2 keeps
    // the result at 1 or more, so conditions of 0, 1 and 2 all give 1.
    return std::max(unlock.ConditionValue, 2) - 1;
}

}  // namespace qm::FeatureUnlockGuideText
