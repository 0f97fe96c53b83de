#include "app/boot/GameRestart.h"

#include "app/sound/SoundManager.h"
#include "app/time/TimeManager.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/SaveDataController.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/scenes/SceneManagerHelper.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

ProcessState<bool> isRestartPending;

template <class Manager>
void ResetIfPresent() {
    if (Manager::HasInstance()) Manager::Instance()->ResetForRestart();
}

Task<> RestartAfterBootAsync() {
    if (std::exchange(*isRestartPending, true)) co_return;
    co_await WaitWhile(GameRestart::IsBootSceneLoaded);
    *isRestartPending = false;
    GameRestart::RestartToBoot();
}

}  // namespace

bool GameRestart::IsBootSceneLoaded() {
    return SceneManagerHelper::IsSceneLoaded(SceneName::Boot);
}

void GameRestart::RestartToBoot() {
    if (IsBootSceneLoaded()) return RestartAfterBootAsync().Forget();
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
