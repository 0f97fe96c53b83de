#include "ui/windows/puzzle/CorePlayEntry.h"

#include <utility>

#include "engine/scene/Scene.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"

namespace qm::CorePlayEntry {
namespace {

/// Also while it is loading, and while a toy game or another mode is on its way in.
bool IsBoardOpen() {
    return Scenes::Find(SceneName::Arrow) || ModeEntry::IsStarting();
}

/// The naming and welcome that end it clear the stack, and would take a level that started meanwhile with them.
bool IsCatArriving() {
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    return arrivals && arrivals->IsAcquisitionSequenceActive();
}

Task<bool> EnterAsync(std::function<void()> onEnteredBeforePush) {
    GameLogic::TutorialProgress().NotifyFirstLaunchCorePlayStarted();
    // The level's start is held from here until its board is bound to the window or dropped.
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
           GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CorePlay) && !IsBoardOpen() && !IsCatArriving();
}

Task<bool> TryEnterAsync(std::function<void()> onEnteredBeforePush) {
    co_return CanEnter() && co_await EnterAsync(std::move(onEnteredBeforePush));
}

Task<bool> TryEnterFirstLevelAsync() {
    co_return !IsBoardOpen() && co_await EnterAsync({});
}

}  // namespace qm::CorePlayEntry
