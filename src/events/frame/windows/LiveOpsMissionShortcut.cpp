/*
 * Answers whether a mission row's shortcut can be followed and which feature blocks it, and
 * carries out the jump. FeatureOf maps a place to its feature, and both queries build on that
 * mapping. Go does not consult them, so a caller that needs the check asks IsAvailable first.
 */
#include "events/frame/windows/LiveOpsMissionShortcut.h"

#include "data/savedata/SaveDataController.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/puzzle/CorePlayEntry.h"

namespace qm::LiveOpsMissionShortcuts {
namespace {

/// The feature that opens the place; none for the level, which is always there to play.
std::optional<FeatureType> FeatureOf(LiveOpsMissionShortcut shortcut) {
    switch (shortcut) {
        case LiveOpsMissionShortcut::CorePlay: return std::nullopt;
        case LiveOpsMissionShortcut::WinStreak: return FeatureType::WinStreak;
        case LiveOpsMissionShortcut::MoleWorkshop: return FeatureType::MoleWorkshop;
        case LiveOpsMissionShortcut::CatPlay: return FeatureType::CatPlay;
        case LiveOpsMissionShortcut::FeedingStation: return FeatureType::Feeding;
    }
    return std::nullopt;
}

}  // namespace

bool IsAvailable(LiveOpsMissionShortcut shortcut) {
    if (shortcut == LiveOpsMissionShortcut::CorePlay) return CorePlayEntry::CanEnter();
    // CorePlay has returned above and each other enumerator maps to a feature, so the optional
    // holds a value here.
    if (!IsUnlocked(*FeatureOf(shortcut))) return false;
    if (shortcut != LiveOpsMissionShortcut::WinStreak) return true;
    // An open pond between two streaks leads nowhere.
    SaveDataController* controller = SaveDataController::Find();
    // The streak's state is worked out from the player's data, so without a save controller the
    // pond counts as unavailable.
    if (!controller) return false;
    const WinStreakState state = GameLogic::WinStreak().GetState(controller->PlayerData());
    return state == WinStreakState::Ready || state == WinStreakState::Active;
}

std::optional<FeatureType> LockedFeature(LiveOpsMissionShortcut shortcut) {
    const std::optional<FeatureType> feature = FeatureOf(shortcut);
    if (!feature || IsUnlocked(*feature)) return std::nullopt;
    // A locked feature with no message to show is reported as none. An empty result therefore does
    // not prove that the place is open; IsAvailable answers that.
    if (FeatureUnlockGuideText::GetUnlockRequiredMessage(*feature).empty()) return std::nullopt;
    return feature;
}

void Go(LiveOpsMissionShortcut shortcut) {
    switch (shortcut) {
        // The outcome is not passed on: Go returns nothing, so its caller cannot tell whether the
        // level was entered.
        case LiveOpsMissionShortcut::CorePlay: CorePlayEntry::TryEnterAsync().Forget(); return;
        case LiveOpsMissionShortcut::WinStreak:
            TownFacilityEntry::FocusTileObject(GameConstants::WinStreakPondTileObjectId);
            TownFacilityEntry::OpenWinStreak();
            return;
        case LiveOpsMissionShortcut::MoleWorkshop:
            TownFacilityEntry::FocusTileObject(GameConstants::MoleWorkshopTileObjectId);
            TownFacilityEntry::OpenMoleWorkshop();
            return;
        case LiveOpsMissionShortcut::CatPlay:
            // Without a UI manager the request is dropped. This place has no tile object to focus
            // first, unlike the three that go through TownFacilityEntry.
            if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::CatPlayAction, true, false).Forget();
            return;
        case LiveOpsMissionShortcut::FeedingStation:
            TownFacilityEntry::FocusTileObject(GameConstants::FeedingStationTileObjectId);
            TownFacilityEntry::OpenFeedingStation();
            return;
    }
}

}  // namespace qm::LiveOpsMissionShortcuts
