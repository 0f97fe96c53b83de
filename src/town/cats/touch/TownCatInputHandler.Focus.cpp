/*
 * Brings the camera and the CatFocus window to one cat, steps between the owned cats, and lets go
 * again. A tap or a request by id moves the camera and goes through ShowCatFocusWindowAsync, which
 * notes the id, pushes the window if need be and hooks up its buttons. These lead back here, to a
 * neighbouring cat or to the farewell. They go by _focusedCatInstanceId, which is therefore set
 * before the window is awaited.
 */
#include <algorithm>
#include <utility>

#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/sessions/ArrowGameSession.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/touch/TownCatInputHandler.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/scene/TownRenderContext.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/cats/CatFocusWindow.h"

namespace qm {
namespace {

// One of the three signs is enough. A pending session counts, so that a level still on its way
// already holds off the focus.
bool IsPuzzleUp() {
    return Scenes::Find(SceneName::Arrow) || ArrowSessionContext::HasPending() ||
           UIManager::IsTopWindow(WindowIds::PlayArrowCore);
}

}  // namespace

// True means that a cat was hit, even if it did no more than play its punch. While taps are
// blocked there is no sound either. Until the main play button tutorial is completed, the sound
// and the punch are all that a tap gives.
bool TownCatInputHandler::TryHandleCatTap(Vec3 worldPosition, Handle<TownCameraController> camera) {
    const auto cat = FindCatAt(worldPosition);
    if (!cat) return false;

    const auto& tutorial = GameLogic::TutorialProgress();
    const bool isBlocked = tutorial.ShouldBlockTownTapInteractions();
    if (!isBlocked) PlayCatSelectSfx(*cat);
    if (isBlocked || !tutorial.IsTutorialCompleted(GameConstants::TutorialMainPlayButtonIndex)) {
        cat->PlayTapPunch();
        return true;
    }
    if (camera) camera->FocusOn(cat, GameConstants::CatFocusViewportY);
    if (TownRenderContext::IsInteractiveContext()) ShowCatFocusWindowAsync(cat).Forget();
    return true;
}

Task<> TownCatInputHandler::FocusOwnedCatAsync(std::string catInstanceId) {
    const auto cat = _catLifecycleSystem->TryGetSpawnedCat(catInstanceId);
    if (!cat) co_return;
    PlayCatSelectSfx(*cat);
    _townCameraController->FocusOn(cat, GameConstants::CatFocusViewportY);
    co_await ShowCatFocusWindowAsync(cat);
}

Task<> TownCatInputHandler::ShowCatFocusWindowAsync(Handle<Cat> cat) {
    const auto catInstanceId = _catLifecycleSystem->TryGetCatInstanceId(*cat);
    // A cat tapped while a level is opening would put its window over the board, where nothing closes it.
    if (!catInstanceId || !UIManager::HasInstance() || IsPuzzleUp()) co_return;
    _focusedCatInstanceId = *catInstanceId;

    const auto ui = UIManager::Instance();
    // A window that is already on top is kept and bound to the new cat, as when the player steps
    // from cat to cat.
    if (!UIManager::IsTopWindow(WindowIds::CatFocus)) co_await ui->Push(WindowIds::CatFocus, true, true);
    // This component, the UI or the cat may be gone after the wait, so each is tested again before
    // use. The binding goes by the copied id and does not need the cat.
    if (!IsActiveAndEnabled() || !ui) co_return;
    const auto window = ui->GetWindowInStack(WindowIds::CatFocus).As<CatFocusWindow>();
    if (!window) co_return;
    BindCatFocusWindow(window);
    window->TryBindByCatInstanceId(*catInstanceId);
    if (cat) cat->PlayTapPunch();
}

void TownCatInputHandler::BindCatFocusWindow(Handle<CatFocusWindow> window) {
    // Without this, a window that is bound again would carry each handler twice.
    UnbindCatFocusWindow();
    _boundCatFocusWindow = window;
    window->OnAbandonClicked.Subscribe(this, [this] { OpenFarewellAsync().Forget(); });
    window->OnLeftClicked.Subscribe(this, [this] { MoveCatFocusByOwnedIndex(-1); });
    window->OnRightClicked.Subscribe(this, [this] { MoveCatFocusByOwnedIndex(1); });
    window->OnShown.Subscribe(this, &TownCatInputHandler::HandleCatFocusShown);
}

void TownCatInputHandler::UnbindCatFocusWindow() {
    const auto window = std::exchange(_boundCatFocusWindow, {});
    if (!window) return;
    window->OnAbandonClicked.Unsubscribe(this);
    window->OnLeftClicked.Unsubscribe(this);
    window->OnRightClicked.Unsubscribe(this);
    window->OnShown.Unsubscribe(this);
}

void TownCatInputHandler::MoveCatFocusByOwnedIndex(int direction) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    const auto ids = GameplayLogic::CatSpawn().CollectOwnedCatInstanceIds(*save);
    const auto count = std::ssize(ids);
    const auto position = std::ranges::find(ids, _focusedCatInstanceId) - ids.begin();
    // An id that is not in the list gives position == count, and so does an empty list, which thus
    // returns before the remainder could divide by zero.
    if (position == count) return;
    for (int step = 1; step < count; ++step) {
        // Adding count keeps the sum positive on a step to the left. With 3 cats, position 0 and
        // direction -1, step 1 gives (0 + 3 - 1) % 3 = 2, the last cat. If that one is not in the
        // town, step 2 gives 1. Step stays below count, so the search never comes round to the cat
        // it began with.
        const std::string& id = ids[(position + count + step * direction) % count];
        if (_catLifecycleSystem->TryGetSpawnedCat(id)) return FocusOwnedCatAsync(id).Forget();
    }
}

void TownCatInputHandler::HandleCatFocusShown() {
    const auto cat = _catLifecycleSystem->TryGetSpawnedCat(_focusedCatInstanceId);
    if (!cat || _isCatDragActive) return;
    const auto followed = _townCameraController->FocusTarget();
    // The camera is taken only if it follows nothing or this very cat. A view that follows
    // something else is left as it is.
    if (!followed || followed.Get() == &cat->Object()) {
        _townCameraController->FocusOn(cat, GameConstants::CatFocusViewportY);
    }
}

Task<> TownCatInputHandler::OpenFarewellAsync() {
    // Taking the id out makes a second click find it empty and stop, and the local copy lasts
    // through the wait below.
    const std::string catInstanceId = std::exchange(_focusedCatInstanceId, {});
    if (catInstanceId.empty()) co_return;
    co_await UIManager::Instance()->PopIfTop(WindowIds::CatFocus);
    if (const auto farewell = Scenes::FindComponent<CatAcquisitionFarewellSystem>()) {
        farewell->TryOpenAbandonWindowByCatInstanceId(catInstanceId);
    }
}

bool TownCatInputHandler::TryClearFocus(Handle<TownCameraController> camera) {
    const auto adoption = SceneServices::TryGet<ICatAcquisitionFlow>();
    // A puzzle or a running adoption leaves the focus untouched and answers false. Otherwise the
    // answer is true, even if there was nothing to clear.
    if (IsPuzzleUp() || (adoption && adoption->IsAcquisitionSequenceActive())) return false;
    if (camera && camera->IsFocusing()) camera->FocusOff();

    const auto window = UIManager::HasInstance() ? UIManager::Instance()->GetWindow(WindowIds::CatFocus) : nullptr;
    if (window && window->IsVisible()) {
        _focusedCatInstanceId.clear();
        UIManager::Instance()->PopIfTop(WindowIds::CatFocus).Forget();
    }
    return true;
}

}  // namespace qm
