#include <limits>
#include <utility>

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneName.h"
#include "puzzle/catplay/CatPlayActionSceneCoordinator.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/flows/CatPlayPartner.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/touch/TownCatInputHandler.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

constexpr int MaxLooksForWindow = 120;

Task<Handle<PlayArrowCoreWindow>> WaitForPlayArrowCoreWindowAsync() {
    for (int look = 0; look < MaxLooksForWindow; ++look) {
        const auto window =
            UIManager::HasInstance() ? UIManager::Instance()->GetWindowInStack(WindowIds::PlayArrowCore) : nullptr;
        if (window) co_return window.As<PlayArrowCoreWindow>();
        co_await NextFrame();
    }
    co_return nullptr;
}

}  // namespace

void TownCatInputHandler::EnterCatPlayAction(std::string catInstanceId, int actionId) {
    // Nor while a level, or a mode of the town, is on its way in: the two would share one puzzle screen.
    if (Scenes::Find(SceneName::Arrow) || ModeEntry::IsStarting()) return;
    EnterCatPlayActionAsync(std::move(catInstanceId), actionId).Forget();
}

Task<> TownCatInputHandler::EnterCatPlayActionAsync(std::string catInstanceId, int actionId) {
    const CatPlayActionData* action = GameDataContainer::CatPlayActionsByIndex().Find(actionId);
    if (!action) co_return Log::Warning("[TownCatInputHandler] CatPlayActionData not found for actionId={}", actionId);
    // Held until the board is bound to the window or dropped.
    const ModeEntry::Start start = ModeEntry::TryStart();

    const std::string sessionKey = fmt::format("catplay_{}_{}", catInstanceId, actionId);
    ArrowSessionContext::SetPending({.LevelTypeIndex = action->LevelTypeIndex,
                                     .Seed = Random::Shared().Range(1, std::numeric_limits<int>::max()),
                                     .EntryType = ArrowSessionEntryType::CatPlayAction,
                                     .SessionKey = sessionKey,
                                     .CatPlayActionId = actionId});
    if (UIManager::HasInstance()) {
        const auto ui = UIManager::Instance();
        co_await ui->PopIfTop(WindowIds::CoreTutorial);
        co_await ui->Push(WindowIds::PlayArrowCore);
    }
    const auto load = Scenes::LoadAsync(SceneName::Arrow);
    co_await load->Completion;

    const auto window = co_await WaitForPlayArrowCoreWindowAsync();
    if (!IsAlive()) co_return;
    const ArrowScene scene = ArrowSessionManager::PrepareArrowScene();
    // A window that went while the board loaded, as under a mode that the town opened meanwhile, is gone for good.
    if (!window || !window->IsVisible()) {
        // Only the window ends a play: without it the cat would be held, and the puzzle barred, for good.
        Log::Warning("[TownCatInputHandler] PlayArrowCoreWindow bind skipped because window was not ready.");
        if (const auto orphan = Scenes::Find(SceneName::Arrow)) Scenes::Unload(orphan);
        co_return;
    }
    if (!scene.Camera) co_return;

    scene.CatPlay->ActivateMode(actionId, action, scene.GameController);
    CatPlayPartner::TryEnterCatPlayActionState(_catLifecycleSystem, catInstanceId, actionId);
    window->SetCatPlayActionContext(catInstanceId);
    window->GetComponent<IArrowSceneHost>()->BindArrowScene(scene, sessionKey);
    if (const auto cat = CatPlayPartner::ResolveCatTransform(_catLifecycleSystem, catInstanceId)) {
        _townCameraController->FocusOnKeepingViewportY(cat);
    }
}

}  // namespace qm
