/*
 * Finds the engine's open scenes by name and turns a failed lookup into an error. The functions
 * that need a scene go through `RequireScene`, which rejects a blank name first and a name without
 * a scene second.
 */
#include "framework/scenes/SceneManagerHelper.h"

#include "core/text/Strings.h"

namespace qm::SceneManagerHelper {
namespace {

Handle<Scene> RequireScene(std::string_view sceneName) {
    const Handle<Scene> scene = GetSceneByName(sceneName);
    if (!scene) throw ArgumentError(fmt::format("Scene '{}' is not valid", sceneName));
    return scene;
}

}  // namespace

void RequireSceneName(std::string_view sceneName) {
    if (IsBlank(sceneName)) throw ArgumentError("Scene name cannot be null or empty");
}

// Asks the engine directly, without the check for a blank name, and a scene that is not found
// counts as not loaded.
bool IsSceneLoaded(std::string_view sceneName) {
    const Handle<Scene> scene = Scenes::Find(sceneName);
    return scene && scene->IsLoaded();
}

Handle<Scene> GetSceneByName(std::string_view sceneName) {
    RequireSceneName(sceneName);
    return Scenes::Find(sceneName);
}

// A scene that is open but still loading passes `RequireScene`, hence the second check.
void SetActiveScene(std::string_view sceneName) {
    const Handle<Scene> scene = RequireScene(sceneName);
    if (!scene->IsLoaded()) throw InvalidOperationError(fmt::format("Scene '{}' is not loaded", sceneName));
    Scenes::SetActive(scene);
}

void MoveSceneObjectToScene(SceneObject& object, std::string_view sceneName) {
    object.MoveToScene(*RequireScene(sceneName));
}

}  // namespace qm::SceneManagerHelper
