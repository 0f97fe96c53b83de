/*
 * Settles which instance of a manager class holds its slot, whether the accessor or the scene gets
 * there first. `Choose` fills the slot on demand, and `Awake` claims it or destroys the newcomer's
 * object. `Start` and `OnDestroy` then act only for the holder, so a rejected duplicate neither
 * subscribes nor clears the slot.
 */
#include "framework/core/MonoSingleton.h"

#include "core/Log.h"
#include "core/TypeName.h"
#include "engine/scene/Fields.h"

namespace qm {

void MonoSingletonBase::Bind(Fields& fields) {
    fields.Value("_isPersistent", _isPersistent);
}

void MonoSingletonBase::Choose(Slot& slot, std::type_index type, const Candidates& candidates, Adder add) {
    if (candidates.empty()) {
        Log::Info(
            "[MonoSingleton<{}>] An instance is needed in the scene and no existing instances were found, so a new "
            "instance will be created.",
            TypeName(type));
        slot.Instance = add(*SceneObject::Create("(MonoSingleton)" + TypeName(type)));
        // Adding the component has already run `Awake`, and with it `OnAwake`, so this hook finds
        // the instance set up.
        slot.Instance->OnLazyCreated();
        return;
    }
    if (candidates.size() > 1) {
        Log::Warning(
            "[{0}<{1}>] There should never be more than one {0} of type {1} in the scene, but {2} were found. The "
            "first instance found will be used, and all others will be destroyed.",
            "MonoSingleton", FullTypeName(type), candidates.size());
        for (size_t i = 1; i < candidates.size(); ++i) candidates[i]->Destroy();
    }
    slot.Instance = candidates.front();
}

void MonoSingletonBase::WarnQuitting(std::type_index type) {
    Log::Warning(
        "[MonoSingleton] Instance '{}' already destroyed on application quit. Won't create again - returning null.",
        FullTypeName(type));
}

void MonoSingletonBase::Awake() {
    Slot& slot = ClassSlot();
    // An empty slot, or one that already names this instance, goes on to the set-up below.
    if (slot.Instance && slot.Instance.Get() != this) return Object().Destroy();

    // This includes one that the accessor chose while its scene was still waking: it needs its set-up as much.
    slot = {this};
    OnAwake();
    if (_isPersistent) Object().KeepAcrossScenes();
}

void MonoSingletonBase::Start() {
    if (ClassSlot().Instance.Get() != this) return;
    if (ShouldSubscribeSceneEvents()) {
        Scenes::OnLoaded().Subscribe(this, &MonoSingletonBase::OnSceneLoaded);
        Scenes::OnActiveChanged().Subscribe(this, &MonoSingletonBase::OnActiveSceneChanged);
    }
    OnStart();
}

void MonoSingletonBase::OnDestroy() {
    if (ClassSlot().Instance.Get() != this) return;
    // Also marks the class as quitting, so the accessor returns null instead of making a
    // replacement. A new instance that wakes later overwrites the slot and clears the mark.
    ClassSlot() = {.IsQuitting = true};
    OnDestroySingleton();
}

}  // namespace qm
