#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/async/Task.h"
#include "engine/scene/SceneObject.h"

namespace qm {

/// A named set of root objects that come and go together. Its handle is false once it has been unloaded.
class Scene final : public Shared {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }
    /// False while a load is on its way and while it is being unloaded.
    bool IsLoaded() const { return _isLoaded; }
    std::vector<Handle<SceneObject>> Roots() const;

    /// Every such component, in hierarchy order.
    template <class T>
    std::vector<Handle<T>> FindComponents(Inactive inactive = Inactive::Skip) const {
        std::vector<Handle<T>> found;
        for (const auto& root : _roots) {
            if (inactive == Inactive::Skip && !root->IsActive()) continue;
            for (auto& component : root->GetComponentsInChildren<T>(inactive)) found.push_back(std::move(component));
        }
        return found;
    }
    /// The first such component, in hierarchy order: the controller of an event's board, say.
    template <class T>
    Handle<T> FindComponent(Inactive inactive = Inactive::Skip) const {
        const auto found = FindComponents<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }

private:
    friend class ObjectBuilder;
    friend class SceneObject;
    friend class Scenes;

    void Close();

    std::string _name;
    std::vector<std::shared_ptr<SceneObject>> _roots;
    bool _isLoaded = false;
};

enum class LoadSceneMode {
    /// Unloads every other scene first.
    Single,
    Additive
};

/// A load or an unload on its way.
struct SceneOperation {
    bool IsDone() const { return Completion.IsDone(); }

    Task<> Completion;
    /// The scene that a load opens: each load opens a copy of its own, and only this one is this load's.
    Handle<Scene> Target;
    /// A load rests at 0.9 until it may activate.
    float Progress = 0;
    bool AllowActivation = true;
};

/// The scenes that are open. Scene "Town" is the template "Scenes/Town".
class Scenes {
public:
    static Event<Handle<Scene>, LoadSceneMode>& OnLoaded();
    /// Gives the scene's name.
    static Event<const std::string&>& OnUnloaded();
    /// Gives the previous active scene, which may be gone, and the next.
    static Event<Handle<Scene>, Handle<Scene>>& OnActiveChanged();

    /// The names of all scenes that can be loaded.
    static std::vector<std::string> Available();
    /// The open scenes in the order of their loads, without the persistent one.
    static std::vector<Handle<Scene>> All();
    /// The first open scene of that name, loaded or on its way.
    static Handle<Scene> Find(std::string_view name);
    /// The home of the objects that survive every load.
    static Handle<Scene> Persistent();
    /// Where new root objects go; the persistent scene while no other is loaded.
    static Handle<Scene> Active();
    static void SetActive(Handle<Scene> scene);

    static Handle<Scene> CreateEmpty(std::string name);
    /// Loads at once. An unknown scene is a logged error and none, here and in `LoadAsync`.
    static Handle<Scene> Load(std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<SceneOperation> LoadAsync(std::string name, LoadSceneMode mode = LoadSceneMode::Additive);
    static void Unload(Handle<Scene> scene);
    /// Unloads on the next frame. None when the scene is not loaded, or is the last that is.
    static std::shared_ptr<SceneOperation> UnloadAsync(std::string_view name);
    /// Destroys everything, the persistent objects too.
    static void Clear();

    /// Every such component of every scene.
    template <class T>
    static std::vector<Handle<T>> FindComponents(Inactive inactive = Inactive::Skip) {
        auto found = Persistent()->FindComponents<T>(inactive);
        for (const auto& scene : All()) {
            for (auto& component : scene->FindComponents<T>(inactive)) found.push_back(std::move(component));
        }
        return found;
    }
    template <class T>
    static Handle<T> FindComponent(Inactive inactive = Inactive::Skip) {
        const auto found = FindComponents<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }
    /// The first object of any scene with that name or path (as for `SceneObject::Find`), active or not.
    static Handle<SceneObject> FindObject(std::string_view path);

private:
    static Handle<Scene> Open(std::string name);
    static void Activate(Handle<Scene> scene, LoadSceneMode mode);
    static Task<> RunLoad(Handle<Scene> scene, LoadSceneMode mode, std::shared_ptr<SceneOperation> operation);
};

}  // namespace qm
