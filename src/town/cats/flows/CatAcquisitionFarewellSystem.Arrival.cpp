#include <array>
#include <optional>
#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/SaveDataController.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/cats/CatNames.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/spectate/ISpectateModeControl.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/stack/UIManager.h"
#include "ui/text/CatNameInputRules.h"
#include "ui/windows/cats/CatGreetingWindows.h"

namespace qm {
namespace {

constexpr float FocusViewportY = 0.45f;
constexpr float FocusOrthoSize = 3.5f;
/// How long a new cat stays where it was welcomed once the welcome is over.
constexpr float NewCatStaysSeconds = 4;
/// Longer than any naming and welcome; the end of the arrival cuts it to the stay above.
constexpr float GreetedCatStaysSeconds = 3600;

/// Who the cat is, without its costumes, its mood or the favourite's mark.
std::shared_ptr<CatSaveRecord> CloneCatSaveData(const CatSaveRecord& source) {
    const auto clone = std::make_shared<CatSaveRecord>(source.CatId);
    clone->CatInstanceId = source.CatInstanceId;
    clone->CatName = source.CatName;
    clone->CoinTotal = source.CoinTotal;
    clone->BodyShape = source.BodyShape;
    clone->TailLength = source.TailLength;
    clone->EnsureDefaults();
    return clone;
}

void PlayAdoptFirework(const Handle<CatBehaviorController>& cat) {
    if (!cat) return;
    PlaySfx("Cat/sfx_cat_invite");
    TownWorldParticleSystem::FindOrCreateInstance()->PlayFirework(cat->Object().Position());
}

void ApplyName(const std::shared_ptr<CatSaveRecord>& record, std::string_view typedName) {
    // The save that she joined, unless another has taken its place meanwhile: that one is not hers to name in.
    PlayerSaveData* save = FindCurrentSave();
    if (!save || save->GetCatByInstanceId(record->CatInstanceId) != record) return;
    std::string name = CatNameInputRules::Normalize(typedName);
    if (name.empty()) name = CatNameInputRules::Normalize(SuggestCatName(*save, *record));
    if (name == record->CatName) return;
    record->CatName = std::move(name);
    save->MarkDirty();
    // The welcome that follows shows her by this name.
    if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();
}

/// Waits for a dialog's answer, or for the dialog to be closed without one.
Task<> WaitWhileOpen(std::string windowId, std::function<bool()> isAnswered) {
    return WaitUntil([windowId = std::move(windowId), isAnswered = std::move(isAnswered)] {
        return isAnswered() || !UIManager::HasInstance() || !UIManager::Instance()->IsWindowInStack(windowId);
    });
}

Task<Handle<WelcomCatWindow>> OpenWelcomeWindow(std::shared_ptr<CatSaveRecord> record, bool isRescue) {
    if (!UIManager::HasInstance()) co_return nullptr;
    const auto window = co_await UIManager::Instance()->Push<WelcomCatWindow>(WindowIds::WelcomCat);
    if (!window) co_return nullptr;
    window->SetCatName(GetCatName(*record));
    window->SetCatSpeciesName(GetCatName(record->CatId));
    window->SetIsNew(!isRescue);
    window->SetIsRescue(isRescue);
    co_return window;
}

}  // namespace

Task<bool> CatAcquisitionFarewellSystem::BeginResultAdoptionSequenceAsync(CatSaveRecord catSaveData,
                                                                          JoinStep onJoined) {
    const HeldSave joined = HeldSave::Current();
    if (IsGateHeld()) {
        Log::Info("[CatAcquisitionFarewellSystem] The gate is held for a journey; cat {} is asked in again at home.",
                  catSaveData.CatId);
        co_return false;
    }
    if (IsActionRunning() || !_catLifecycleSystem || !joined.IsCurrent()) co_return false;
    const Record adopted = CloneCatSaveData(catSaveData);
    if (!GameplayLogic::CatSpawn().TryAddOwnedCat(*joined.Find(), adopted)) co_return false;
    if ((!onJoined || onJoined()) && co_await BeginOwnedCatArrivalSequenceAsync(adopted)) co_return true;

    // Out of the save that she joined; one that has taken its place never held her.
    PlayerSaveData* save = joined.Find();
    if (save && GameplayLogic::CatSpawn().TryRemoveOwnedCatByInstanceId(*save, adopted->CatInstanceId) &&
        _catLifecycleSystem)
        _catLifecycleSystem->TryDespawnCat(adopted->CatInstanceId, false);
    co_return false;
}

ScopeGuard CatAcquisitionFarewellSystem::HoldGate() {
    ++_gateHolds;
    return ScopeGuard([self = Handle<CatAcquisitionFarewellSystem>(this)] {
        if (self) --self->_gateHolds;
    });
}

Task<bool> CatAcquisitionFarewellSystem::BeginRescueArrivalSequenceAsync(std::string catInstanceId) {
    if (IsActionRunning() || catInstanceId.empty()) co_return false;
    const Record record = TryGetOwnedCatSaveData(catInstanceId);
    if (!record) {
        Log::Warning("[CatAcquisitionFarewellSystem] 재회 대상이 Cats 에 없습니다. InstanceId={}", catInstanceId);
        co_return false;
    }
    if (!_catLifecycleSystem) co_return false;
    if (_catLifecycleSystem->TryGetSpawnedCat(catInstanceId)) _catLifecycleSystem->TryDespawnCat(catInstanceId, false);
    const Cat cat = _catLifecycleSystem->TrySpawnOwnedCat(*record);
    if (!cat) co_return false;
    co_return co_await RunArrivalSequenceAsync(record, cat, Greeting::Reunion);
}

Task<bool> CatAcquisitionFarewellSystem::BeginOwnedCatArrivalSequenceAsync(Record catSaveData) {
    if (IsActionRunning() || !catSaveData || !_catLifecycleSystem) co_return false;
    const Cat cat = _catLifecycleSystem->TrySpawnOwnedCat(*catSaveData);
    if (!cat) co_return false;
    co_return co_await RunArrivalSequenceAsync(catSaveData, cat, Greeting::Naming);
}

void CatAcquisitionFarewellSystem::PrepareArrivalStartCameraFocus() {
    if (!_townCameraController) return;
    if (!_adoptCameraPreviewAnchor) _adoptCameraPreviewAnchor = SceneObject::Create("AdoptCameraPreviewAnchor", this);
    _adoptCameraPreviewAnchor->SetPosition(GetOutsideWaitWorldPosition());
    _townCameraController->FocusOn(_adoptCameraPreviewAnchor, FocusViewportY);
}

Task<bool> CatAcquisitionFarewellSystem::RunArrivalSequenceAsync(Record record, Cat cat, Greeting greeting) {
    try {
        // However the walk ends, the cat is not left frozen outside.
        ScopeGuard walkEnd([this, cat] { ReturnToTownLife(cat); });
        TakeOutOfTownLife(*cat, GetOutsideWaitWorldPosition());
        BeginArrival(cat);
        const std::array walks{
            Walk{.Destination = GetEntryWorldPosition(), .Speed = _outsideMoveSpeed, .IsOutside = true},
            Walk{GetEntryInsideNavWorldPosition(), _insideMoveSpeed, Fade::None, _insideArrivalDistance,
                 _insideMoveTimeoutSeconds}};
        for (const Walk& walk : walks) co_await MoveWithTween(cat, walk);
        walkEnd.Run();
        if (cat && _isArrivalRunning) {
            // Named and welcomed where it came in, clear of the gate, which is drawn over the town's cats.
            cat->StayAWhile(GreetedCatStaysSeconds);
            co_await GreetAsync(record, cat, greeting);
            co_return true;
        }
    } catch (const std::exception& error) {
        if (_enableDebugLog) Log::Exception(error);
    }
    EndArrival();
    co_return false;
}

void CatAcquisitionFarewellSystem::BeginArrival(const Cat& cat) {
    _isArrivalRunning = true;
    _arrivingCat = cat;
    if (const auto spectate = SceneServices::TryGet<ISpectateModeControl>()) spectate->CancelForExternalFocus();
    if (_townCameraController) {
        _townCameraController->SetExternalInputLocked(true);
        _townCameraController->FocusOn(cat, FocusViewportY);
        _townCameraController->SetOrthoSize(FocusOrthoSize, true);
    }
    _arrivalPointerLock = LockTownPointer();
    _arrivalHiddenMainWindow = HideMainWindow();
}

void CatAcquisitionFarewellSystem::EndArrival() {
    if (!std::exchange(_isArrivalRunning, false)) return;
    if (_townCameraController) {
        // The new cat goes into town life and may walk off at once: the camera rests where it stops.
        _townCameraController->FocusOffOnceSettled();
        _townCameraController->SetExternalInputLocked(false);
    }
    _arrivalPointerLock.Run();
    _arrivalHiddenMainWindow.Run();
    if (_townRuntimeSet && IsActiveAndEnabled()) _townRuntimeSet->ActivateCatsAfterInviteFlow();
    // The new cat stays a moment where the player was shown it, whole in the view where the camera rests.
    if (_arrivingCat) _arrivingCat->StayAWhile(NewCatStaysSeconds);
    _arrivingCat = nullptr;
}

Task<> CatAcquisitionFarewellSystem::GreetAsync(Record record, Cat cat, Greeting greeting) {
    // The main window may have come back during the walk.
    if (ScopeGuard hidden = HideMainWindow()) {
        _arrivalHiddenMainWindow.Dismiss();
        _arrivalHiddenMainWindow = std::move(hidden);
    }
    if (greeting == Greeting::Reunion) {
        PlayAdoptFirework(cat);
        AwaitWelcome(co_await OpenWelcomeWindow(record, true));
        co_return;
    }
    Handle<NamingCatWindow> window;
    if (UIManager::HasInstance()) window = co_await UIManager::Instance()->Push<NamingCatWindow>(WindowIds::NamingCat);
    AwaitName(window, record, cat);
}

Routine CatAcquisitionFarewellSystem::AwaitName(Handle<NamingCatWindow> window, Record record, Cat cat) {
    const ScopeGuard end([this] { EndArrival(); });
    const auto name = std::make_shared<std::optional<std::string>>();
    if (window) {
        window->SetCatName(SuggestCatName(CurrentSave(), *record));
        const Subscription confirm = window->OnConfirmClicked.Watch([name](const std::string& text) { *name = text; });
        co_await WaitWhileOpen(WindowIds::NamingCat, [name] { return name->has_value(); });
    }
    PlayAdoptFirework(cat);
    if (!*name) co_return;

    ApplyName(record, **name);
    const auto welcome = co_await OpenWelcomeWindow(record, false);
    co_await UIManager::Instance()->RemoveWindow(WindowIds::NamingCat, !welcome);
    co_await AwaitWelcome(welcome);
}

Routine CatAcquisitionFarewellSystem::AwaitWelcome(Handle<WelcomCatWindow> window) {
    const ScopeGuard end([this] { EndArrival(); });
    if (!window) co_return;
    const auto isConfirmed = std::make_shared<bool>(false);
    const Subscription confirm = window->OnConfirmClicked.Watch([isConfirmed] { *isConfirmed = true; });
    co_await WaitWhileOpen(WindowIds::WelcomCat, [isConfirmed] { return *isConfirmed; });
    if (!*isConfirmed) co_return;

    // The main window is shown afresh, so that it goes on to whatever else has been waiting.
    const auto ui = UIManager::Instance();
    co_await ui->Clear();
    if (ui->GetTopWindowId() != WindowIds::Main) co_await ui->Push(WindowIds::Main);
}

}  // namespace qm
