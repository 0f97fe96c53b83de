/*
 * Loads and unloads the "TownSim" scene through the loading manager, asking first whether it is
 * loaded, so that a repeated call ends at once.
 */
#include "town/scene/TownSimSceneController.h"

#include <algorithm>

#include "core/Log.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneName.h"

namespace qm::TownSimSceneController {

bool IsLoaded() {
    const auto scene = Scenes::Find(SceneName::TownSim);
    return scene && scene->IsLoaded();
}

Task<> LoadAsync() {
    if (IsLoaded()) co_return;
    // A scene that the build does not list gives a warning, and the caller goes on without it.
    if (std::ranges::count(Scenes::Available(), SceneName::TownSim) == 0) {
        Log::Warning(
            "[TownSimSceneController] 'TownSim' 씬이 Build Settings에 없어 로드를 건너뜁니다. (씬 authoring 대기)");
        co_return;
    }
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(SceneName::TownSim);
}

Task<> UnloadAsync() {
    if (IsLoaded()) co_await SceneLoadingManager::Instance()->UnloadSceneAsync(SceneName::TownSim);
}

}  // namespace qm::TownSimSceneController
