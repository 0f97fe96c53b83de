/*
 * Lets the player send an owned cat away for a gem, walks it out through the gate and shows a
 * farewell card. Control runs from the question window to HandleAbandonClicked, which pays the
 * reward and starts the _farewell routine. That routine moves the cat with the same tween walks
 * and guards as the rest of the class, and removes it from the save only after the walk.
 * IsActionRunning covers _farewell, so a second departure cannot start during the first. The
 * question itself sits in _abandonQuestion, which does not count as a running action.
 */
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"
#include "core/Log.h"
#include "engine/render/image/Sprite.h"
#include "engine/tasks/Waits.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/cats/AbandonCatWindow.h"
#include "ui/windows/cats/CatGreetingWindows.h"

namespace qm {
namespace {

constexpr GameItem TravelReward{GameItemType::Gem, CatAcquisitionFarewellSystem::AbandonTravelGemRewardAmount};

// The collect effect plays only after the gem has been booked, so a refused grant shows nothing. A
// scene without an effect manager still pays.
void GrantAbandonTravelReward(Vec2 effectOrigin) {
    if (!GameLogic::Reward().EarnGameItem(TravelReward, GameItemSource::CatFarewell))
        return Log::Error("[CatAcquisitionFarewell] Failed to grant the travel reward gem.");
    if (CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect(TravelReward, effectOrigin);
}

/// Gives the record that has left the save; a blank one when the cat was not owned.
CatSaveRecord RemoveFromSave(const std::string& catInstanceId) {
    const auto removed = GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(CurrentSave(), catInstanceId);
    if (!removed) return CatSaveRecord();
    GameLogic::Reward().NotifySpent({GameItemType::Cat, 1, removed->CatId}, GameItemSource::CatFarewell);
    return *removed;
}

// Takes the record by value because the cat has left the save by now and the card still needs its
// name, skins and shape. The task ends once the card is filled, not when the player closes it.
Task<> OpenFarewellWindow(CatSaveRecord cat) {
    const auto ui = UIManager::Instance();
    const auto window = co_await ui->Push<FarewellCatWindow>(WindowIds::FarewellCat);
    if (!window) co_return;
    window->ApplyAbandonLocalizedTexts(GetCatName(cat));
    window->SetCat(cat.CatId, CatSkinLogic::GetAllEquippedSkinIds(cat), cat.BodyShape, cat.TailLength);
    // The UI manager is the subscription key, so removing it first leaves one confirm handler even
    // if the window already carried one.
    window->OnConfirmClicked.Unsubscribe(ui.Get());
    window->OnConfirmClicked.Subscribe(ui.Get(), [ui] { ui->PopIfTop(WindowIds::FarewellCat).Forget(); });
}

}  // namespace

// The record supplies the name and picture while the spawned cat does the walking, so both must
// exist. True means that the question was started, not that the player agreed.
bool CatAcquisitionFarewellSystem::TryOpenAbandonWindowByCatInstanceId(const std::string& catInstanceId) {
    if (IsActionRunning() || !UIManager::HasInstance() || !_catLifecycleSystem) return false;
    const Record record = TryGetOwnedCatSaveData(catInstanceId);
    const Cat cat = _catLifecycleSystem->TryGetSpawnedCat(catInstanceId);
    if (!record || !cat) return false;
    _abandonQuestion.Stop();
    _abandonQuestion = OpenAbandonWindowAsync(record, cat);
    return true;
}

Routine CatAcquisitionFarewellSystem::OpenAbandonWindowAsync(Record record, Cat cat) {
    const auto ui = UIManager::Instance();
    const auto window = co_await ui->Push<AbandonCatWindow>(WindowIds::AbandonCat);
    if (!window) co_return;
    window->SetCatName(GetCatName(*record));
    window->SetAbandonRewardText(Localize("UI/AbandonCat/AbandonReward", {{"VALUE", TravelReward.ToString()}}));
    window->SetCatSprite(GameItemLogic::GetSprite(GameItemType::Cat, record->CatId));

    // Both subscriptions are locals of this routine. The wait at the end keeps them alive until
    // the window leaves the stack, and without it the buttons would lose their handlers at once.
    const Subscription abandon = window->OnAbandonClicked.Watch(
        [this, window, cat, record] { HandleAbandonClicked(*window, cat, record->CatInstanceId); });
    const Subscription close = window->OnCloseClicked.Watch([camera = _townCameraController] {
        if (camera && camera->IsFocusing()) camera->FocusOff();
    });
    co_await WaitWhile([ui] { return ui && ui->IsWindowInStack(WindowIds::AbandonCat); });
}

void CatAcquisitionFarewellSystem::HandleAbandonClicked(const AbandonCatWindow& window, const Cat& cat,
                                                        const std::string& catInstanceId) {
    // Conditions are tested again on the click, because an arrival may have begun or the cat may
    // have gone while the question stood open. The check for several owned cats keeps the last one
    // from being sent away.
    if (IsActionRunning() || !cat || !GameplayLogic::CatSpawn().HasMultipleOwnedCats(CurrentSave())) return;
    GrantAbandonTravelReward(window.AbandonRewardEffectOrigin());
    _farewell = BeginFarewellAsync(cat, catInstanceId);
}

// The id is copied into the routine since the caller's string belongs to the click handler's
// record, and the first step closes that window. The guards are locals, so the main window,
// pointer and camera panning stay withheld across every wait and come back in reverse order when
// the routine ends.
Routine CatAcquisitionFarewellSystem::BeginFarewellAsync(Cat cat, std::string catInstanceId) {
    co_await UIManager::Instance()->PopIfTop(WindowIds::AbandonCat);
    const ScopeGuard hiddenMainWindow = HideMainWindow();
    const ScopeGuard pointerLock = LockTownPointer();
    if (_townCameraController) _townCameraController->SetPanInputLocked(true);
    const ScopeGuard panLock([camera = _townCameraController] {
        if (camera) camera->SetPanInputLocked(false);
    });

    TakeOutOfTownLife(*cat, GetEntryInsideNavWorldPosition());
    co_await MoveWithTween(cat, {GetEntryWorldPosition(), _outsideMoveSpeed});
    // The fade follows time, not distance: with a fade of 0.35 seconds and a walk of 2 seconds,
    // the cat is invisible well before it stops.
    co_await MoveWithTween(cat, {.Destination = GetOutsideSpawnWorldPosition(),
                                 .Speed = _outsideMoveSpeed,
                                 .Fading = Fade::Out,
                                 .IsOutside = true});

    // The removed record is kept first, as the farewell card is built from it after both the save
    // and the town have lost the cat.
    const CatSaveRecord departed = RemoveFromSave(catInstanceId);
    _catLifecycleSystem->TryDespawnCat(catInstanceId, false);
    co_await OpenFarewellWindow(departed);
}

}  // namespace qm
