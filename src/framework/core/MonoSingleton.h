#pragma once

#include <typeindex>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace qm {

/// What all singleton managers share. A manager overrides the hooks it needs, never `Awake`, `Start` or `OnDestroy`.
class MonoSingletonBase : public Component {
protected:
    /// The standing of one manager class.
    struct Slot {
        Handle<MonoSingletonBase> Instance;
        bool IsQuitting = false;
    };

    virtual bool ShouldSubscribeSceneEvents() const { return true; }
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnDestroySingleton() {}
    /// After `OnAwake`, when it was the accessor that made this instance.
    virtual void OnLazyCreated() {}
    virtual void OnSceneLoaded(Handle<Scene>, LoadSceneMode) {}
    virtual void OnActiveSceneChanged(Handle<Scene> /*previous*/, Handle<Scene> /*next*/) {}

    /// An override calls these.
    void Bind(Fields& fields) override;
    void OnApplicationQuit() override { ClassSlot().IsQuitting = true; }

    using Candidates = std::vector<Handle<MonoSingletonBase>>;
    using Adder = Handle<MonoSingletonBase> (*)(SceneObject&);
    static void Choose(Slot& slot, std::type_index type, const Candidates& candidates, Adder add);
    static void WarnQuitting(std::type_index type);

private:
    virtual Slot& ClassSlot() const = 0;

    void Awake() final;
    void Start() final;
    void OnDestroy() final;

    bool _isPersistent = true;
};

/// Base of a manager `T` that exists once: placed in a scene, or made on first use.
template <class T>
class MonoSingleton : public MonoSingletonBase {
public:
    /// The one instance, found or made if need be; none once it has been destroyed or the application quits.
    static Handle<T> Instance() {
        Slot& slot = TheSlot();
        if (slot.IsQuitting) {
            WarnQuitting(typeid(T));
            return nullptr;
        }
        if (!slot.Instance) {
            const auto found = Scenes::FindComponents<T>();
            Choose(slot, typeid(T), {found.begin(), found.end()},
                   [](SceneObject& object) -> Handle<MonoSingletonBase> { return object.AddComponent<T>(); });
        }
        return static_cast<T*>(slot.Instance.Get());
    }

    /// Never searches and never makes one.
    static bool HasInstance() { return TheSlot().Instance && !TheSlot().IsQuitting; }

private:
    static Slot& TheSlot() {
        static ProcessState<Slot> slot;
        return *slot;
    }
    Slot& ClassSlot() const final { return TheSlot(); }
};

}  // namespace qm
