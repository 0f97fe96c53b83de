#pragma once

#include <typeindex>

#include "core/Event.h"
#include "core/Handle.h"

namespace qm {

/// Where systems that live in scenes publish themselves, one object for each interface, and where others find them.
/// Ask on each use: `if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->Focus(...);`
class SceneServices {
public:
    static Event<std::type_index>& OnServiceRegistered();
    static Event<std::type_index>& OnServiceUnregistered();

    /// Replaces any earlier provider: `SceneServices::Register<ITownCamera>(this);`
    template <class Service>
    static void Register(std::type_identity_t<Handle<Service>> service) {
        if (service) Put(typeid(Service), {service.Get(), service.Life()});
    }

    /// Does nothing unless `service` is the one registered, so a stale provider cannot remove its successor.
    template <class Service>
    static void Unregister(std::type_identity_t<Handle<Service>> service) {
        Remove(typeid(Service), service.Life());
    }

    template <class Service>
    static Handle<Service> TryGet() {
        const Entry entry = Find(typeid(Service));
        return {static_cast<Service*>(entry.Service), entry.Life};
    }

    template <class Service>
    static bool IsRegistered() {
        return static_cast<bool>(TryGet<Service>());
    }

private:
    struct Entry {
        void* Service = nullptr;
        LifeToken Life;
    };
    struct Registry;

    static Registry& TheRegistry();
    static void Put(std::type_index type, Entry entry);
    static void Remove(std::type_index type, const LifeToken& provider);
    static Entry Find(std::type_index type);
};

}  // namespace qm
