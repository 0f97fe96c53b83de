/*
 * Gives the bottom bar's buttons their clicks, icons and texts on top of `MainBottomBarButton`.
 * Overrides of `Refresh` and `Bind` call the base first and then handle their own parts. A click
 * on an unlocked button opens its window. The owned-cat button also keeps a count and capacity
 * taken from the save, which a watch set up in `OnEnable` renews.
 */
#include "ui/bottombar/BottomButtons.h"

#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/OwnedCatCountText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

namespace qm {

QM_COMPONENT(ShopBottomButton);
QM_COMPONENT(OwnedCatBottomButton);
QM_COMPONENT(CatPlayActionBottomButton);
QM_COMPONENT(FriendBottomButton);

namespace {

constexpr int EquipCostumeTutorialIndex = 11;

}  // namespace

void ShopBottomButton::Refresh() {
    MainBottomBarButton::Refresh();
    // The save is tested first, so the unlock is not asked about without one and the default icon
    // shows.
    const bool hasPeddler = FindCurrentSave() && GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Peddler);
    SetActive(_defaultIconObject, !hasPeddler);
    SetActive(_peddlerIconObject, hasPeddler);
}

void ShopBottomButton::OnUnlockedClicked() {
    PushWindow(WindowIds::Shop, true);
}

void ShopBottomButton::Bind(Fields& fields) {
    MainBottomBarButton::Bind(fields);
    fields.Optional("_defaultIconObject", _defaultIconObject);
    fields.Optional("_peddlerIconObject", _peddlerIconObject);
}

void OwnedCatBottomButton::Refresh() {
    MainBottomBarButton::Refresh();
    const auto& arrow = _equipCostumeTutorialArrowIndicator;
    if (!arrow) return;
    arrow->SetTargetTutorialIndex(EquipCostumeTutorialIndex);
    // The arrow needs both an unlocked button and an active costume tutorial. It is set on each
    // refresh, so it also goes away when either ends.
    arrow->SetContextVisible(IsFeatureUnlocked() && GameLogic::TutorialProgress().IsEquipCostumeTutorialActive());
}

OwnedCatBottomButton::Census OwnedCatBottomButton::TakeCensus() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return {};
    const CatSpawnLogic& cats = GameplayLogic::CatSpawn();
    return {cats.GetOwnedCatCount(*save), cats.GetTotalCatCapacity(*save)};
}

void OwnedCatBottomButton::OnUnlockedClicked() {
    OwnedCatContextWindow::OpenFirstUnlockedTabAsync({}).Forget();
}

std::string OwnedCatBottomButton::GetUnlockedStatusText() const {
    // A negative capacity is shown as 0.
    return OwnedCatCountText::Format(_census.Count, std::max(_census.Capacity, 0));
}

void OwnedCatBottomButton::Bind(Fields& fields) {
    MainBottomBarButton::Bind(fields);
    fields.Optional("_equipCostumeTutorialArrowIndicator", _equipCostumeTutorialArrowIndicator);
}

void OwnedCatBottomButton::OnEnable() {
    // Taken at once, so the text has its numbers without waiting for a change. Without a notifier,
    // they stay as they are until the button is next enabled.
    _census = TakeCensus();
    if (SaveDataNotifier* notifier = SaveDataController::Notifier()) {
        const auto census = [](const PlayerSaveData&) { return TakeCensus(); };
        _capacityWatch = notifier->Watch(census, [this](Census, Census now) {
            // Stored before the refresh, because `GetUnlockedStatusText` reads `_census` and would
            // otherwise give the old numbers.
            _census = now;
            Refresh();
        });
    }
}

void CatPlayActionBottomButton::OnUnlockedClicked() {
    PushWindow(WindowIds::CatPlayAction);
}

void FriendBottomButton::OnUnlockedClicked() {
    PushWindow(WindowIds::Friend);
}

std::string FriendBottomButton::GetUnlockGuideText() const {
    return Localize("UI/TownHall/Title");
}

}  // namespace qm
