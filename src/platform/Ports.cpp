/*
 * Keeps two maps keyed by interface type: factories registered during static initialization, and
 * instances made from them on demand or put in by a caller.
 */
#include "platform/Ports.h"

#include <mutex>
#include <unordered_map>

#include "core/Error.h"
#include "core/TypeName.h"

namespace qm {
namespace {

// Local to a function, so that it exists whichever source file registers first.
std::unordered_map<std::type_index, Ports::Factory>& Defaults() {
    static std::unordered_map<std::type_index, Ports::Factory> defaults;
    return defaults;
}

// Recursive, because one port's constructor may ask for another.
std::recursive_mutex mutex;
ProcessState<std::unordered_map<std::type_index, std::shared_ptr<void>>> instances;

}  // namespace

bool Ports::RegisterDefault(std::type_index port, Factory factory) {
    // The first factory for a port stays; a second one is ignored and gives false.
    return Defaults().emplace(port, factory).second;
}

std::shared_ptr<void> Ports::Find(std::type_index port) {
    const std::scoped_lock lock(mutex);
    if (const auto found = instances->find(port); found != instances->end()) return found->second;
    const auto factory = Defaults().find(port);
    if (factory == Defaults().end()) throw NotFoundError("Nothing provides the port " + TypeName(port));
    // Made under the lock, so two threads cannot each make one.
    return instances->emplace(port, factory->second()).first->second;
}

// The swap leaves the replaced instance in the parameter, so it is released after the lock.
void Ports::Put(std::type_index port, std::shared_ptr<void> instance) {
    const std::scoped_lock lock(mutex);
    (*instances)[port].swap(instance);
}

}  // namespace qm
