/*
 * Opens, fills, activates and closes scenes, all through one shared record. A load first lists the
 * scene as not loaded, then Activate marks it loaded, fills it from its template and raises the
 * event; the asynchronous form only puts waits between these steps. Unload closes the scene, takes
 * it off the list and passes the active role on if it fell vacant. The persistent scene is kept
 * apart from the list, so loads in Single mode do not touch it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <ranges>

#include "core/ProcessState.h"
#include "engine/Resources.h"
#include "engine/scene/Scheduler.h"
#include "engine/tasks/Waits.h"
#include "engine/templates/ObjectBuilder.h"
#include "engine/templates/Template.h"

namespace qm {
namespace {

const std::string SceneFolder = "Scenes/";

// Open and Persistent own their scenes. Active is only a handle, so it turns false by itself when
// its scene closes.
struct OpenScenes {
    std::vector<std::shared_ptr<Scene>> Open;
    std::shared_ptr<Scene> Persistent;
    Handle<Scene> Active;
    Event<Handle<Scene>, LoadSceneMode> OnLoaded;
    Event<const std::string&> OnUnloaded;
    Event<Handle<Scene>, Handle<Scene>> OnActiveChanged;
};

ProcessState<OpenScenes> scenes;

// Both kinds of load must pass here before opening anything, because Activate dereferences the
// template without testing it.
bool CheckAvailable(const std::string& name) {
    if (Template::Load(SceneFolder + name)) return true;
    Log::Error("[Scenes] There is no scene '{}'", name);
    return false;
}

// If the scene has gone by the next frame, Unload does nothing and the operation still ends at 1.
Task<> RunUnload(Handle<Scene> scene, std::shared_ptr<SceneOperation> operation) {
    co_await NextFrame();
    Scenes::Unload(scene);
    operation->Progress = 1;
}

}  // namespace

std::vector<Handle<SceneObject>> Scene::Roots() const {
    std::vector<Handle<SceneObject>> roots;
    for (const auto& root : _roots) roots.emplace_back(root.get());
    return roots;
}

void Scene::Close() {
    _isLoaded = false;
    const auto isStanding = [](const auto& root) { return !root->_isBeingDestroyed; };
    // The search restarts after each root, since destroying one runs callbacks that may change the
    // list and invalidate an iterator. Roots already being destroyed are passed over, or the loop
    // could pick the same one forever.
    for (auto next = std::ranges::find_if(_roots, isStanding); next != _roots.end();
         next = std::ranges::find_if(_roots, isStanding)) {
        (*next)->DestroyNow();
    }
    EndLife();
}

Event<Handle<Scene>, LoadSceneMode>& Scenes::OnLoaded() {
    return scenes->OnLoaded;
}

Event<const std::string&>& Scenes::OnUnloaded() {
    return scenes->OnUnloaded;
}

Event<Handle<Scene>, Handle<Scene>>& Scenes::OnActiveChanged() {
    return scenes->OnActiveChanged;
}

std::vector<std::string> Scenes::Available() {
    auto names = Resources::List(SceneFolder, ".xml");
    // Cuts the folder's length from the front, so "Scenes/Town" becomes "Town".
    for (std::string& name : names) name.erase(0, SceneFolder.size());
    return names;
}

std::vector<Handle<Scene>> Scenes::All() {
    std::vector<Handle<Scene>> all;
    for (const auto& scene : scenes->Open) all.emplace_back(scene.get());
    return all;
}

Handle<Scene> Scenes::Find(std::string_view name) {
    const auto found = std::ranges::find(scenes->Open, name, &Scene::Name);
    return found == scenes->Open.end() ? nullptr : found->get();
}

// Made on first demand, and made afresh if asked for again after Clear.
Handle<Scene> Scenes::Persistent() {
    if (!scenes->Persistent) {
        scenes->Persistent = std::make_shared<Scene>("Persistent");
        scenes->Persistent->_isLoaded = true;
    }
    return scenes->Persistent.get();
}

Handle<Scene> Scenes::Active() {
    return scenes->Active ? scenes->Active : Persistent();
}

// The new scene is in place before the event, so listeners that call Active already see it.
// Setting the same scene again raises nothing.
void Scenes::SetActive(Handle<Scene> scene) {
    const Handle<Scene> previous = std::exchange(scenes->Active, scene);
    if (previous != scene) Guarded([&] { OnActiveChanged().Raise(previous, scene); });
}

// Names need not be unique: each call adds another scene, still marked as not loaded.
Handle<Scene> Scenes::Open(std::string name) {
    return scenes->Open.emplace_back(std::make_shared<Scene>(std::move(name))).get();
}

// Needs no template and raises no OnLoaded. The scene becomes active only when no other is.
Handle<Scene> Scenes::CreateEmpty(std::string name) {
    const Handle<Scene> scene = Open(std::move(name));
    scene->_isLoaded = true;
    if (!scenes->Active) SetActive(scene);
    return scene;
}

Handle<Scene> Scenes::Load(std::string name, LoadSceneMode mode) {
    if (!CheckAvailable(name)) return nullptr;
    const Handle<Scene> scene = Open(std::move(name));
    Activate(scene, mode);
    return scene;
}

std::shared_ptr<SceneOperation> Scenes::LoadAsync(std::string name, LoadSceneMode mode) {
    if (!CheckAvailable(name)) return nullptr;
    const auto operation = std::make_shared<SceneOperation>();
    operation->Target = Open(std::move(name));
    operation->Completion = RunLoad(operation->Target, mode, operation);
    return operation;
}

Task<> Scenes::RunLoad(Handle<Scene> scene, LoadSceneMode mode, std::shared_ptr<SceneOperation> operation) {
    co_await NextFrame();
    operation->Progress = 0.9f;
    co_await WaitUntil([operation] { return operation->AllowActivation; });
    // The scene may have been unloaded during the waits; then nothing is built, though Progress
    // still reaches 1.
    if (scene) Activate(scene, mode);
    operation->Progress = 1;
}

void Scenes::Activate(Handle<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // All returns a copy, so Unload can shrink the list during this loop. A callback may have
        // unloaded a later entry, hence the test of the handle. The new scene is not marked loaded
        // yet and so is spared, as are others still on their way.
        for (const auto& other : All()) {
            if (other && other->IsLoaded()) Unload(other);
        }
    }
    // Marked loaded and, if need be, made active before it is filled, so code that runs while its
    // objects are built finds it in that state.
    scene->_isLoaded = true;
    if (!scenes->Active) SetActive(scene);
    ObjectBuilder::Populate(*scene, *Template::Load(SceneFolder + scene->Name()));
    Guarded([&] { OnLoaded().Raise(scene, mode); });
}

void Scenes::Unload(Handle<Scene> scene) {
    if (!scene) return;
    // Shared ownership keeps the scene's memory and name usable for the event below, after the
    // list has dropped it.
    const auto owned = SharedFrom(scene.Get());
    Scheduler::KeepUntilFrameEnds(owned);
    owned->Close();
    std::erase(scenes->Open, owned);

    // The heir is the earliest opened scene that is loaded. With A active and B loaded, unloading
    // A makes B active; with none left, Active falls back to the persistent scene.
    const auto heir = std::ranges::find_if(scenes->Open, &Scene::IsLoaded);
    if (!scenes->Active && heir != scenes->Open.end()) SetActive(heir->get());
    Guarded([&] { OnUnloaded().Raise(owned->Name()); });
}

std::shared_ptr<SceneOperation> Scenes::UnloadAsync(std::string_view name) {
    const Handle<Scene> scene = Find(name);
    // Scenes on their way do not count: with "Town" loaded and "Shop" still loading, the count is
    // 1 and "Town" is refused.
    if (!scene || !scene->IsLoaded() || std::ranges::count_if(scenes->Open, &Scene::IsLoaded) == 1) return nullptr;
    const auto operation = std::make_shared<SceneOperation>();
    operation->Completion = RunUnload(scene, operation);
    return operation;
}

void Scenes::Clear() {
    while (!scenes->Open.empty()) Unload(scenes->Open.back().get());
    // Closed last, so its objects are still there while the other scenes run their destruction
    // callbacks.
    Persistent()->Close();
    scenes->Persistent.reset();
}

// Looks through the open scenes first and the persistent one last. For "Town/Shop", a root named
// "Town" is searched for "Shop"; under any other root the whole path is sought. A path without a
// slash can match a root itself.
Handle<SceneObject> Scenes::FindObject(std::string_view path) {
    auto all = All();
    all.push_back(Persistent());
    const size_t slash = path.find('/');
    for (const auto& scene : all) {
        for (const auto& root : scene->Roots()) {
            const bool isFirstStep = root->Name() == path.substr(0, slash);
            if (isFirstStep && slash == path.npos) return root;
            if (const auto found = root->Find(isFirstStep ? path.substr(slash + 1) : path)) return found;
        }
    }
    return nullptr;
}

}  // namespace qm
