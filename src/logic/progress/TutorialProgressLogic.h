#pragma once

#include <functional>
#include <memory>

#include "core/Event.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "logic/RuleObject.h"

namespace qm {

class IArrowSessionInfo;
class PlayerSaveData;
struct CatSaveRecord;

/// When each of the thirteen tutorials applies and when it is done; screens only ask and report. A completed tutorial
/// never applies, and each TryComplete... completes its tutorial only while it applies.
class TutorialProgressLogic final : public RuleObject {
public:
    Event<int> OnTutorialCompleted;
    /// How a cat joins the town. Set at start-up, since the cat rules are in another registry.
    std::function<bool(PlayerSaveData&, std::shared_ptr<CatSaveRecord>)> AddOwnedCatFunc;

    void Initialize();
    /// Readies a new player's save for the first level, and completes the tutorials that an old one has outgrown.
    void RefreshBootstrapData();

    bool IsTutorialCompleted(int tutorialIndex) const;
    bool IsTutorialPending(int tutorialIndex) const {
        return tutorialIndex >= 1 && !IsTutorialCompleted(tutorialIndex);
    }
    bool TryMarkTutorialCompleted(int tutorialIndex);
    /// The lowest that is not completed; 0 for none.
    int GetNextPendingTutorialIndex() const;
    bool IsTutorialInProgress() const { return GetNextPendingTutorialIndex() > 0; }
    bool IsCurrentTutorialActive(int tutorialIndex) const;

    // The first launch: the town is out of reach until the first level has been entered.
    bool IsFirstLaunchTutorialActive() const;
    bool TryCompleteFirstLaunchTutorial();
    void NotifyFirstLaunchCorePlayStarted();
    bool IsFirstLaunchCorePlayStarted() const { return IsFirstLaunchTutorialActive() && _isFirstLaunchCorePlayStarted; }
    bool ShouldBlockTownTapInteractions() const {
        return IsFirstLaunchTutorialActive() && !_isFirstLaunchCorePlayStarted;
    }
    bool CanInteractWithNonNatureCatDuringFirstLaunch() const { return !ShouldBlockTownTapInteractions(); }
    bool ShouldDisableCorePlayBackButton() const { return IsFirstLaunchTutorialActive(); }
    bool ShouldIgnoreLevelCoreCollision(const IArrowSessionInfo* session) const;
    /// True once a run.
    bool ShouldClearMainOnFirstLaunchEntry();
    bool HasClearedMainOnFirstLaunchEntry() const { return _hasClearedMainOnFirstLaunchEntry; }

    // The puzzle.
    bool TryCompleteMainPlayButtonTutorial();
    bool IsLevel3EntryTutorialActive() const;
    bool TryCompleteLevel3EntryTutorial();
    bool IsPinchZoomTutorialActive() const;
    bool ShouldShowPinchZoomTutorial(const IArrowSessionInfo* session) const;
    bool TryCompletePinchZoomTutorial(const IArrowSessionInfo* session);

    // The town.
    bool IsRegionUnlockTutorialActive() const;
    bool ShouldShowRegionUnlockTutorial() const;
    bool TryCompleteRegionUnlockTutorial();
    /// -1 when no region is on offer.
    int GetCheapestUnlockableRegionIndex(const PlayerSaveData& save) const;
    bool IsStrayFeedButtonTutorialActive() const;
    bool TryCompleteStrayFeedButtonTutorial();
    bool IsFarmFeedFindButtonTutorialActive() const;
    bool TryCompleteFarmFeedFindButtonTutorial();
    bool IsEquipCostumeTutorialActive() const;
    bool TryCompleteEquipCostumeTutorial();

    // The shop and the peddler.
    bool IsShopTutorialActive() const;
    bool TryCompleteShopTutorial();
    bool IsInstallFacilityTutorialActive() const;
    bool TryCompleteInstallFacilityTutorial();
    bool IsBuyCostumeTutorialActive() const;
    bool TryCompleteBuyCostumeTutorial();
    /// What a tutorial asks the player to buy is free.
    int ResolveShopPriceAmount(int shopProductIndex, int defaultAmount) const;
    bool IsPeddlerBuyTutorialActive() const;
    bool TryCompletePeddlerBuyTutorial();
    bool IsPeddlerResellTutorialActive() const;
    bool TryCompletePeddlerResellTutorial();

    // There is no such tutorial any more.
    bool IsNewCatNotificationTutorialActive() const { return false; }
    bool TryCompleteNewCatNotificationTutorial() { return false; }

private:
    void CompleteOutgrownTutorials(const PlayerSaveData& save);
    void SkipFacilityTutorialForPeddler();
    void HandleFeatureUnlocked(FeatureType feature);

    bool _isInitialized = false;
    bool _hasClearedMainOnFirstLaunchEntry = false;
    bool _isFirstLaunchCorePlayStarted = false;
};

}  // namespace qm
