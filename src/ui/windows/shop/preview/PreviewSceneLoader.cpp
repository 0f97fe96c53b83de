/*
 * Loads and unloads a named scene on request; while the wait for a load runs, Request and Release
 * just flip `_isWanted`, which LoadAsync reads once the wait ends.
 */
#include "ui/windows/shop/preview/PreviewSceneLoader.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"

namespace qm {

QM_COMPONENT(PreviewSceneLoader);

void PreviewSceneLoader::Request() {
    _isWanted = true;
    if (!_isLoading) LoadAsync().Forget();
}

void PreviewSceneLoader::Release() {
    _isWanted = false;
    if (_scene && _scene->IsLoaded()) Scenes::Unload(std::exchange(_scene, nullptr));
}

void PreviewSceneLoader::Bind(Fields& fields) {
    fields.Value("_sceneName", _sceneName);
}

Task<> PreviewSceneLoader::LoadAsync() {
    if (!Scenes::Find(_sceneName) && !Scenes::LoadAsync(_sceneName)) co_return;
    _scene = Scenes::Find(_sceneName);
    if (!_scene->IsLoaded()) {
        _isLoading = true;
        co_await WaitWhile([scene = _scene] { return scene && !scene->IsLoaded(); });
        _isLoading = false;
    }
    // A Release made during the wait skipped the unload, as the scene was not loaded yet, so it is
    // carried out here.
    if (!_isWanted) {
        Release();
    } else if (_scene) {
        OnReady.Raise(*_scene);
    }
}

}  // namespace qm
