#include "app/boot/GameRestart.h"

#include "app/sound/SoundManager.h"
#include "app/time/TimeManager.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneLoaderSettings.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/rank/TownRankWindow.h"

namespace qm {
namespace {

ProcessState<bool> isRestartPending;

template <class Manager>
void ResetIfPresent() {
    if (Manager::HasInstance()) Manager::Instance()->ResetForRestart();
}

/// A scene on its way in or out as the game starts over would arrive in the new boot, in the way of the town it builds.
bool IsSceneWorkUnderWay() {
    return SceneLoadingManager::HasInstance() && !SceneLoadingManager::Instance()->IsIdle();
}

bool MustRestartLater() {
    return GameRestart::IsBootSceneLoaded() || IsSceneWorkUnderWay();
}

Task<> RestartLaterAsync() {
    if (std::exchange(*isRestartPending, true)) co_return;
    co_await WaitWhile(GameRestart::IsBootSceneLoaded);
    // The loader gives up on its own after its time limit; one that is stuck past it keeps no restart waiting.
    for (float waited = 0; IsSceneWorkUnderWay() && waited < SceneLoaderSettings::Instance().TimeoutSeconds;
         waited += Time::UnscaledDelta()) {
        co_await NextFrame();
    }
    *isRestartPending = false;
    if (GameRestart::IsBootSceneLoaded()) co_return GameRestart::RestartToBoot();
    GameRestart::RunBootAgain();
}

}  // namespace

bool GameRestart::IsBootSceneLoaded() {
    return SceneManagerHelper::IsSceneLoaded(SceneName::Boot);
}

void GameRestart::RestartToBoot() {
    if (MustRestartLater()) return RestartLaterAsync().Forget();
    RunBootAgain();
}

void GameRestart::RunBootAgain() {
    // The scenes go first, while the rules and tables that they use as they close are still there. The new boot takes
    // its first step on the next frame.
    Scenes::Load(SceneName::Boot, LoadSceneMode::Single);
    ResetManagersForRestart();
}

void GameRestart::ResetManagersForRestart() {
    ResetIfPresent<UIManager>();
    ModeEntry::ResetForRestart();
    TownRankWindow::ResetVisitsForRestart();
    ResetIfPresent<CollectEffectManager>();
    GameplayLogic::Dispose();
    GameLogic::Dispose();
    GameDataContainer::Reset();
    PendingCatAdoptSession::Clear();
    ResetIfPresent<SaveDataController>();
    ResetIfPresent<TimeManager>();
    ResetIfPresent<SoundManager>();
}

}  // namespace qm
