/*
 * Tells a current load from an outdated one by comparing the handle it began with to the one that
 * the shared `Showing` holds when the load ends.
 */
#include "ui/stack/WindowScene.h"

#include <utility>

#include "core/async/Combinators.h"
#include "engine/scene/Scene.h"

namespace qm {

Task<std::optional<Handle<Scene>>> WindowScene::LoadAsync() {
    Unload();
    return LoadAsync(_showing);
}

Task<std::optional<Handle<Scene>>> WindowScene::LoadAsync(std::shared_ptr<Showing> showing) {
    const auto load = Scenes::LoadAsync(showing->Name);
    if (!load) co_return Handle<Scene>();
    const Handle<Scene> scene = load->Target;
    showing->Scene = scene;
    co_await WhenDone(load->Completion);
    if (showing->Scene == scene) co_return scene && scene->IsLoaded() ? scene : nullptr;
    // A showing that has ended, or that a newer one has replaced, leaves nothing behind.
    if (scene && scene->IsLoaded()) Scenes::Unload(scene);
    co_return std::nullopt;
}

void WindowScene::Unload() {
    // Emptied first, so that a load still on its way no longer finds its own handle there and
    // removes its copy itself.
    const Handle<Scene> scene = std::exchange(_showing->Scene, nullptr);
    if (scene && scene->IsLoaded()) Scenes::Unload(scene);
}

}  // namespace qm
