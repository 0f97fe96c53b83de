#pragma once

#include <string_view>

#include "engine/scene/Scene.h"

/// The engine's scenes by name. But for `IsSceneLoaded`, all throw ArgumentError for a blank name.
namespace qm::SceneManagerHelper {

void RequireSceneName(std::string_view sceneName);
/// False while the scene is still on its way.
bool IsSceneLoaded(std::string_view sceneName);
/// None when no such scene is open.
Handle<Scene> GetSceneByName(std::string_view sceneName);
void SetActiveScene(std::string_view sceneName);
void MoveSceneObjectToScene(SceneObject& object, std::string_view sceneName);

}  // namespace qm::SceneManagerHelper
