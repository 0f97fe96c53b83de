#include "ui/windows/puzzle/CorePlayEntry.h"

#include <utility>

#include "engine/scene/Scene.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "ui/stack/UIManager.h"

namespace qm::CorePlayEntry {
namespace {

/// Also while it is loading.
bool IsBoardOpen() {
    return static_cast<bool>(Scenes::Find(SceneName::Arrow));
}

Task<bool> EnterAsync(std::function<void()> onEnteredBeforePush) {
    GameLogic::TutorialProgress().NotifyFirstLaunchCorePlayStarted();
    if (!ArrowSessionManager::TryEnterLevelFromCurrentProgress()) co_return false;
    if (onEnteredBeforePush) onEnteredBeforePush();
    if (!UIManager::HasInstance()) co_return true;

    const auto ui = UIManager::Instance();
    co_await ui->PopIfTop(WindowIds::CoreTutorial);
    co_await ui->Push(WindowIds::PlayArrowCore);
    co_return true;
}

}  // namespace

bool CanEnter() {
    return !GameLogic::TutorialProgress().IsFirstLaunchTutorialActive() &&
           GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CorePlay) && !IsBoardOpen();
}

Task<bool> TryEnterAsync(std::function<void()> onEnteredBeforePush) {
    co_return CanEnter() && co_await EnterAsync(std::move(onEnteredBeforePush));
}

Task<bool> TryEnterFirstLevelAsync() {
    co_return !IsBoardOpen() && co_await EnterAsync({});
}

}  // namespace qm::CorePlayEntry
