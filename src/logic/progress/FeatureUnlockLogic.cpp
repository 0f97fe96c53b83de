/*
 * Keeps one bit per feature, worked out from the unlock table and the live save. A refresh
 * compares each row's condition with its bit, flips those that differ and raises the events.
 * Queries compare the save's revision with the last one refreshed, so a query can itself start a
 * refresh and raise events. Features opened for the run are kept apart and added when asked, so a
 * refresh does not close them.
 */
#include "logic/progress/FeatureUnlockLogic.h"

#include <algorithm>
#include <limits>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"

namespace qm {
namespace {

// A shift by 64 or more is undefined, so such a feature gets no bit. Number 3 gives 8.
constexpr std::uint64_t BitOf(FeatureType feature) {
    const auto number = static_cast<unsigned>(feature);
    return number < std::numeric_limits<std::uint64_t>::digits ? std::uint64_t{1} << number : 0;
}

// The level is passed apart from the save so that a caller can ask about another one. Without a
// save, tutorial and region conditions fail.
bool IsSatisfied(const FeatureUnlockData& row, const PlayerSaveData* save, int level) {
    switch (row.ConditionType) {
        case FeatureUnlockConditionType::Always: return true;
        case FeatureUnlockConditionType::LevelReached: return level >= row.ConditionValue;
        case FeatureUnlockConditionType::TutorialCompleted:
            return save && save->HasCompletedTutorial(row.ConditionValue);
        case FeatureUnlockConditionType::RegionUnlocked: return save && save->HasUnlockedRegion(row.ConditionValue);
    }
    Log::Warning("[FeatureUnlockLogic] Unsupported condition type: {}", row.ConditionType);
    return false;
}

ProcessState<std::uint64_t> openedForRun;

}  // namespace

QM_RULE_OBJECT(FeatureUnlockLogic, FeatureUnlock);

void FeatureUnlockLogic::Initialize() {
    if (!_rows.empty()) return;
    if (!GameDataContainer::IsInitialized())
        return Log::Warning("[FeatureUnlockLogic] GameDataContainer is not initialized.");
    _rows = GameDataContainer::FeatureUnlocksByFeature().Values();
    if (_rows.empty()) return Log::Warning("[FeatureUnlockLogic] Progression unlock data is empty.");
    RefreshUnlockedFeatures();
}

void FeatureUnlockLogic::RefreshUnlockedFeatures() {
    PlayerSaveData* save = FindCurrentSave();
    if (_rows.empty() || !save) return;
    Follow(*save);
    save->InitializeRuntimeState();

    // Read before the listeners run. If one of them changes the save, the stored revision is
    // already out of date and the next query refreshes again.
    const std::uint64_t revision = save->Revision();
    bool hasChanged = false;
    for (const FeatureUnlockData& row : _rows) {
        const bool isOpen = IsSatisfied(row, save, save->Level());
        if (isOpen == ((_unlockedFeatures & BitOf(row.Feature)) != 0)) continue;
        // Flipped before the event, so a listener that asks finds the feature open and a nested
        // refresh does not announce it twice.
        _unlockedFeatures ^= BitOf(row.Feature);
        hasChanged = true;
        if (isOpen) OnFeatureUnlocked.Raise(row.Feature);
    }
    // Only now, so that a listener above who asks about a later row gets it evaluated first.
    _refreshedRevision = revision;
    if (hasChanged) OnFeatureUnlockStateChanged.Raise();
}

void FeatureUnlockLogic::Follow(const PlayerSaveData& liveSave) {
    // Stores the new pointer and tests the old one in one step, so repeated refreshes of one save
    // subscribe once.
    if (std::exchange(_followedSave, &liveSave) == &liveSave) return;
    SaveDataController::Notifier()->OnChanged.Subscribe(this, &FeatureUnlockLogic::RefreshUnlockedFeatures);
}

bool FeatureUnlockLogic::IsFeatureUnlocked(FeatureType feature) {
    if (const auto* save = FindCurrentSave(); save && save->Revision() != _refreshedRevision) RefreshUnlockedFeatures();
    return ((_unlockedFeatures | *openedForRun) & BitOf(feature)) != 0;
}

bool FeatureUnlockLogic::IsFeatureUnlockedAtLevel(FeatureType feature, int playerLevel) const {
    // Swaps in the level alone: tutorial and region conditions still use the live save, and
    // features opened for the run are not counted.
    const auto row = std::ranges::find(_rows, feature, &FeatureUnlockData::Feature);
    return row != _rows.end() && IsSatisfied(*row, FindCurrentSave(), playerLevel);
}

bool FeatureUnlockLogic::IsFeatureUnlockedFor(FeatureType feature, const PlayerSaveData& save) {
    const auto* row = GameDataContainer::FeatureUnlocksByFeature().Find(feature);
    return (*openedForRun & BitOf(feature)) != 0 || (row && IsSatisfied(*row, &save, save.Level()));
}

bool FeatureUnlockLogic::IsClosedForConstruction(FeatureType feature) {
    if (!GameDataContainer::IsInitialized()) return false;
    const auto* row = GameDataContainer::FeatureUnlocksByFeature().Find(feature);
    return row && row->ConditionType == FeatureUnlockConditionType::LevelReached &&
           row->ConditionValue >= ClosedForConstructionLevel;
}

void FeatureUnlockLogic::OpenForRun(FeatureType feature) {
    *openedForRun |= BitOf(feature);
}

bool IsUnlocked(FeatureType feature) {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(feature);
}

}  // namespace qm
