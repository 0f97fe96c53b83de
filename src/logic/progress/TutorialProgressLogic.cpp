/*
 * Answers whether each tutorial applies now and records its completion. The queries combine the
 * save's completion marks with levels, coins, unlocked features and the game tables, so an answer
 * can change from call to call. Completions go through TryMarkTutorialCompleted, which writes to
 * the save and raises OnTutorialCompleted. Initialize first brings the loaded save into line and
 * then listens for feature unlocks; RefreshBootstrapData can also be run alone. The first-launch
 * flags live in this object and not in the save, so a new run starts without them.
 */
#include "logic/progress/TutorialProgressLogic.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/RegionData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/gamedata/rows/TutorialData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "logic/GameConstants.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/IArrowSessionInfo.h"
#include "logic/progress/RegionUnlockLogic.h"

namespace qm {
namespace {

using namespace GameConstants;

constexpr int FirstLevelTypeIndex = 9000;

bool IsOnSale(int shopProductIndex) {
    return GameDataContainer::ShopProductsByIndex().Contains(shopProductIndex);
}

// Also false for a null session, which lets callers read the session after this test.
bool IsMainLevel(const IArrowSessionInfo* session) {
    return session && session->EntryType() == ArrowSessionEntryType::Level;
}

/// The first level offers the starter cat, so a launch that quit halfway must not leave the player owning it.
bool RemoveStarterCat(PlayerSaveData& save) {
    const auto isStarter = [](const auto& cat) { return cat->CatId == TutorialStarterCatId; };
    const auto bringsStarter = [](const auto& reward) {
        return reward->Is(GameItemType::Cat) && reward->Index == TutorialStarterCatId;
    };
    // The starter may sit in any of three lists, and each is cleared; the counts are summed to
    // tell whether anything changed.
    auto removed = std::erase_if(save.Cats(), isStarter);
    removed += std::erase_if(save.PendingRewards(), bringsStarter);
    removed += std::erase(save.CatsDomain().AdoptCatAtLeastOnce(), TutorialStarterCatId);
    return removed > 0;
}

}  // namespace

QM_RULE_OBJECT(TutorialProgressLogic, TutorialProgress);

void TutorialProgressLogic::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    RefreshBootstrapData();
    GameLogic::FeatureUnlock().OnFeatureUnlocked.Subscribe(this, &TutorialProgressLogic::HandleFeatureUnlocked);
}

void TutorialProgressLogic::RefreshBootstrapData() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    save->InitializeRuntimeState();
    // A progress that could not be read starts again at level 1 with the first launch ahead, but the town's cats
    // were kept whole: the starter among them is the player's own, not a leftover of a first launch cut short.
    const SaveDataController* controller = SaveDataController::Find();
    const bool hasLostProgress = controller && controller->HasLostOnLoad(SaveDomain::Progress);
    // RemoveStarterCat stands last because it changes the save: it runs only after the other tests
    // have passed. A missing controller counts as nothing lost.
    if (!hasLostProgress && IsFirstLaunchTutorialActive() && save->Level() == 1 && RemoveStarterCat(*save)) {
        save->MarkDirty();
    }
    CompleteOutgrownTutorials(*save);
}

// Marks what the save shows the player has already done: a shop purchase, an open region other
// than 0, or a level past the target. It can run at every load, as a tutorial already marked stays
// as it is.
void TutorialProgressLogic::CompleteOutgrownTutorials(const PlayerSaveData& save) {
    if (std::ranges::any_of(save.Shop().ShopSaveDataList(),
                            [](const auto& record) { return record->PurchaseCount > 0; })) {
        TryMarkTutorialCompleted(TutorialUseShopHeartIndex);
    }
    if (std::ranges::any_of(save.Town().UnlockedRegionIndices(), [](int region) { return region != 0; })) {
        TryMarkTutorialCompleted(TutorialRegionUnlockIndex);
    }
    // At the target level itself the tutorial still applies. Past it, IsLevel3EntryTutorialActive
    // no longer holds, so without this the tutorial would stay pending and hold up
    // GetNextPendingTutorialIndex.
    if (save.Level() > TutorialLevel3EntryTargetLevel) TryMarkTutorialCompleted(TutorialLevel3EntryIndex);
    SkipFacilityTutorialForPeddler();
}

void TutorialProgressLogic::SkipFacilityTutorialForPeddler() {
    // Buying from the peddler teaches placing too, and two guides must not point at once.
    if (IsPeddlerBuyTutorialActive() || IsTutorialCompleted(TutorialPeddlerBuyIndex)) {
        TryMarkTutorialCompleted(TutorialInstallFacilityIndex);
    }
}

void TutorialProgressLogic::HandleFeatureUnlocked(FeatureType feature) {
    if (feature == FeatureType::Peddler) SkipFacilityTutorialForPeddler();
}

// Without a save nothing counts as completed, so IsTutorialPending holds for every index from 1
// up. That is why GetNextPendingTutorialIndex checks for a save first.
bool TutorialProgressLogic::IsTutorialCompleted(int tutorialIndex) const {
    const auto* save = FindCurrentSave();
    return save && save->HasCompletedTutorial(tutorialIndex);
}

// Refuses an index below 1, a missing save, and an index that a filled table lacks; an empty table
// rejects none.
bool TutorialProgressLogic::TryMarkTutorialCompleted(int tutorialIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (tutorialIndex <= 0 || !save) return false;
    if (const auto& table = GameDataContainer::TutorialsByIndex(); !table.empty() && !table.Contains(tutorialIndex)) {
        Log::Warning("[TutorialProgressLogic] Unknown tutorial index: {}", tutorialIndex);
        return false;
    }
    if (!save->Progress().TryMarkTutorialCompleted(tutorialIndex)) return false;
    // Raised after the mark is set, so a listener that asks about this tutorial finds it
    // completed, and not raised when the save refuses the mark.
    OnTutorialCompleted.Raise(tutorialIndex);
    return true;
}

int TutorialProgressLogic::GetNextPendingTutorialIndex() const {
    if (!FindCurrentSave()) return 0;
    int lowest = 0;
    // The whole table is searched, whatever its order: with 7, 2 and 4 pending, lowest goes to 7,
    // then 2, and stays there. Only completion is asked, not whether a tutorial could be shown
    // now.
    for (const auto& [index, row] : GameDataContainer::TutorialsByIndex()) {
        if ((lowest == 0 || index < lowest) && IsTutorialPending(index)) lowest = index;
    }
    return lowest;
}

// The lower bound keeps 0, the answer for none pending, from matching an index of 0.
bool TutorialProgressLogic::IsCurrentTutorialActive(int tutorialIndex) const {
    return tutorialIndex >= 1 && tutorialIndex == GetNextPendingTutorialIndex();
}

bool TutorialProgressLogic::IsFirstLaunchTutorialActive() const {
    return IsTutorialPending(TutorialFirstLaunchIndex);
}

bool TutorialProgressLogic::TryCompleteFirstLaunchTutorial() {
    if (!TryMarkTutorialCompleted(TutorialFirstLaunchIndex)) return false;
    _isFirstLaunchCorePlayStarted = false;
    return true;
}

// From here ShouldBlockTownTapInteractions gives false, though the first-launch tutorial is still
// pending.
void TutorialProgressLogic::NotifyFirstLaunchCorePlayStarted() {
    if (IsFirstLaunchTutorialActive()) _isFirstLaunchCorePlayStarted = true;
}

bool TutorialProgressLogic::ShouldIgnoreLevelCoreCollision(const IArrowSessionInfo* session) const {
    return IsFirstLaunchTutorialActive() && IsMainLevel(session) && session->LevelTypeIndex() == FirstLevelTypeIndex;
}

// The flag is used up only while the first-launch tutorial is active, as && skips the exchange
// otherwise.
bool TutorialProgressLogic::ShouldClearMainOnFirstLaunchEntry() {
    return IsFirstLaunchTutorialActive() && !std::exchange(_hasClearedMainOnFirstLaunchEntry, true);
}

bool TutorialProgressLogic::TryCompleteMainPlayButtonTutorial() {
    return TryMarkTutorialCompleted(TutorialMainPlayButtonIndex);
}

bool TutorialProgressLogic::IsLevel3EntryTutorialActive() const {
    const auto* save = FindCurrentSave();
    return IsTutorialPending(TutorialLevel3EntryIndex) && save && save->Level() == TutorialLevel3EntryTargetLevel;
}

bool TutorialProgressLogic::TryCompleteLevel3EntryTutorial() {
    return IsLevel3EntryTutorialActive() && TryMarkTutorialCompleted(TutorialLevel3EntryIndex);
}

bool TutorialProgressLogic::IsPinchZoomTutorialActive() const {
    return IsTutorialPending(TutorialPinchZoomIndex);
}

bool TutorialProgressLogic::ShouldShowPinchZoomTutorial(const IArrowSessionInfo* session) const {
    return IsPinchZoomTutorialActive() && IsMainLevel(session) && session->DifficultyType() == DifficultyType::Hard;
}

bool TutorialProgressLogic::TryCompletePinchZoomTutorial(const IArrowSessionInfo* session) {
    return ShouldShowPinchZoomTutorial(session) && TryMarkTutorialCompleted(TutorialPinchZoomIndex);
}

bool TutorialProgressLogic::IsRegionUnlockTutorialActive() const {
    return IsTutorialPending(TutorialRegionUnlockIndex);
}

// Coins are held against a fixed minimum and not the offered region's price. Region 0 is a valid
// index, so the test is for 0 or more, with -1 meaning no offer.
bool TutorialProgressLogic::ShouldShowRegionUnlockTutorial() const {
    const auto* save = FindCurrentSave();
    return IsRegionUnlockTutorialActive() && save && save->Level() >= TutorialRegionUnlockMinLevel &&
           save->Coin() >= TutorialRegionUnlockMinCoin && GetCheapestUnlockableRegionIndex(*save) >= 0;
}

// Doesn't repeat the tests of ShouldShowRegionUnlockTutorial: buying the region spends its cost
// and changes the offer, so they may no longer hold by then.
bool TutorialProgressLogic::TryCompleteRegionUnlockTutorial() {
    return TryMarkTutorialCompleted(TutorialRegionUnlockIndex);
}

int TutorialProgressLogic::GetCheapestUnlockableRegionIndex(const PlayerSaveData& save) const {
    const RegionData* offered = GameLogic::RegionUnlock().GetCheapestUnlockableRegion(save);
    return offered ? offered->Index : -1;
}

bool TutorialProgressLogic::IsStrayFeedButtonTutorialActive() const {
    return IsTutorialPending(TutorialStrayFeedButtonIndex);
}

bool TutorialProgressLogic::TryCompleteStrayFeedButtonTutorial() {
    return TryMarkTutorialCompleted(TutorialStrayFeedButtonIndex);
}

bool TutorialProgressLogic::IsFarmFeedFindButtonTutorialActive() const {
    return IsTutorialPending(TutorialFarmFeedFindButtonIndex);
}

bool TutorialProgressLogic::TryCompleteFarmFeedFindButtonTutorial() {
    return TryMarkTutorialCompleted(TutorialFarmFeedFindButtonIndex);
}

// An entry with a count of 0 is not an owned costume, so at least one must have 1 or more.
bool TutorialProgressLogic::IsEquipCostumeTutorialActive() const {
    const auto* save = FindCurrentSave();
    return IsTutorialPending(TutorialEquipCostumeIndex) && save &&
           std::ranges::any_of(save->CatsDomain().CatSkin(), [](const auto& owned) { return owned.second >= 1; });
}

bool TutorialProgressLogic::TryCompleteEquipCostumeTutorial() {
    return IsEquipCostumeTutorialActive() && TryMarkTutorialCompleted(TutorialEquipCostumeIndex);
}

bool TutorialProgressLogic::IsShopTutorialActive() const {
    return IsTutorialPending(TutorialUseShopHeartIndex) && IsUnlocked(FeatureType::Shop);
}

bool TutorialProgressLogic::TryCompleteShopTutorial() {
    return IsShopTutorialActive() && TryMarkTutorialCompleted(TutorialUseShopHeartIndex);
}

// Needs the shop open and the cushion's row in the table, so the guide doesn't ask for a product
// that isn't there.
bool TutorialProgressLogic::IsInstallFacilityTutorialActive() const {
    return IsTutorialPending(TutorialInstallFacilityIndex) && IsUnlocked(FeatureType::Shop) &&
           IsOnSale(TutorialFreeCushionShopProductIndex);
}

bool TutorialProgressLogic::TryCompleteInstallFacilityTutorial() {
    return IsInstallFacilityTutorialActive() && TryMarkTutorialCompleted(TutorialInstallFacilityIndex);
}

bool TutorialProgressLogic::IsBuyCostumeTutorialActive() const {
    return IsTutorialPending(TutorialBuyCostumeIndex) && IsUnlocked(FeatureType::CatSkin) &&
           IsOnSale(TutorialFreeCostumeShopProductIndex);
}

bool TutorialProgressLogic::TryCompleteBuyCostumeTutorial() {
    return IsBuyCostumeTutorialActive() && TryMarkTutorialCompleted(TutorialBuyCostumeIndex);
}

// A price of 500 becomes 0 for the costume or the cushion while its tutorial is active, and is 500
// again once that is completed. Callers must therefore take the price before they complete the
// tutorial.
int TutorialProgressLogic::ResolveShopPriceAmount(int shopProductIndex, int defaultAmount) const {
    const bool isFree = (shopProductIndex == TutorialFreeCostumeShopProductIndex && IsBuyCostumeTutorialActive()) ||
                        (shopProductIndex == TutorialFreeCushionShopProductIndex && IsInstallFacilityTutorialActive());
    return isFree ? 0 : defaultAmount;
}

bool TutorialProgressLogic::IsPeddlerBuyTutorialActive() const {
    return IsTutorialPending(TutorialPeddlerBuyIndex) && IsUnlocked(FeatureType::Peddler);
}

bool TutorialProgressLogic::TryCompletePeddlerBuyTutorial() {
    return IsPeddlerBuyTutorialActive() && TryMarkTutorialCompleted(TutorialPeddlerBuyIndex);
}

// Until the purchase tutorial is completed this stays false, so the two peddler guides are never
// active together.
bool TutorialProgressLogic::IsPeddlerResellTutorialActive() const {
    return IsTutorialPending(TutorialPeddlerResellIndex) && IsTutorialCompleted(TutorialPeddlerBuyIndex) &&
           IsUnlocked(FeatureType::Peddler);
}

bool TutorialProgressLogic::TryCompletePeddlerResellTutorial() {
    return IsPeddlerResellTutorialActive() && TryMarkTutorialCompleted(TutorialPeddlerResellIndex);
}

}  // namespace qm
