/*
 * Keeps one entry for each interface type in a process-wide table, which the header's templates
 * fill and query through untyped pointers. Both events are raised after the table has changed, so
 * a listener that looks the service up sees the new state.
 */
#include "framework/core/SceneServices.h"

#include <unordered_map>

#include "core/ProcessState.h"

namespace qm {

struct SceneServices::Registry {
    std::unordered_map<std::type_index, Entry> Services;
    Event<std::type_index> OnRegistered;
    Event<std::type_index> OnUnregistered;
};

SceneServices::Registry& SceneServices::TheRegistry() {
    static ProcessState<Registry> registry;
    return *registry;
}

Event<std::type_index>& SceneServices::OnServiceRegistered() {
    return TheRegistry().OnRegistered;
}

Event<std::type_index>& SceneServices::OnServiceUnregistered() {
    return TheRegistry().OnUnregistered;
}

void SceneServices::Put(std::type_index type, Entry entry) {
    TheRegistry().Services.insert_or_assign(type, std::move(entry));
    OnServiceRegistered().Raise(type);
}

void SceneServices::Remove(std::type_index type, const LifeToken& provider) {
    // An empty token is turned away first, since it could match the empty Life that Find gives for
    // an unknown type.
    if (!provider || Find(type).Life != provider) return;
    TheRegistry().Services.erase(type);
    OnServiceUnregistered().Raise(type);
}

SceneServices::Entry SceneServices::Find(std::type_index type) {
    const auto found = TheRegistry().Services.find(type);
    return found == TheRegistry().Services.end() ? Entry() : found->second;
}

}  // namespace qm
