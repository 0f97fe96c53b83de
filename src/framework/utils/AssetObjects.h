#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/TypeName.h"
#include "engine/templates/Template.h"

namespace qm {

/// A set, in the order of addition, that code fills and watches while the game runs. It starts empty in every run.
template <class T>
class RuntimeSetSO {
public:
    Event<> ItemsChanged;

    virtual ~RuntimeSetSO() = default;

    const std::vector<T>& Items() const { return _items; }

    void Add(T thing) {
        if (std::ranges::find(_items, thing) != _items.end()) return;
        _items.push_back(thing);
        OnItemAdded(thing);
        ItemsChanged.Raise();
    }

    void Remove(T thing) {
        if (std::erase(_items, thing) == 0) return;
        OnItemRemoved(thing);
        ItemsChanged.Raise();
    }

    /// Does not call `OnItemRemoved`.
    void Clear(bool invokeEvents) {
        _items.clear();
        if (invokeEvents) ItemsChanged.Raise();
    }

protected:
    virtual void OnItemAdded(const T&) {}
    virtual void OnItemRemoved(const T&) {}

private:
    std::vector<T> _items;
};

/// Base of a settings class `T`, with a public `Bind`, whose one instance is read from "Singletons/" and its name.
/// Changes to it are not saved.
template <class T>
class ScriptableSingleton {
public:
    virtual ~ScriptableSingleton() = default;

    /// Without the resource, an instance with the defaults.
    static T& Instance() {
        if (!HasInstance()) LoadOrCreateInstance();
        return *Slot();
    }
    static bool HasInstance() { return Slot() != nullptr; }
    static void ResetStatics() { Slot().reset(); }

    static void LoadOrCreateInstance() {
        const auto stored = LoadSettings<T>("Singletons/" + TypeName<T>());
        Slot() = stored ? std::make_unique<T>(*stored) : std::make_unique<T>();
        static_cast<ScriptableSingleton&>(*Slot()).OnCreate();
        if (stored) return;
        Log::Warning(
            "[ScriptableSingleton] {} asset not found in Resources/Singletons/. Created temporary instance. Consider "
            "creating a persistent asset in the editor.",
            TypeName<T>());
    }

protected:
    virtual void OnCreate() {}

private:
    static std::unique_ptr<T>& Slot() {
        static ProcessState<std::unique_ptr<T>> instance;
        return *instance;
    }
};

}  // namespace qm
