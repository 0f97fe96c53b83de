#include "core/ProcessState.h"

#include <deque>
#include <mutex>

namespace qm {
namespace {

struct Registry {
    // Recursive, because a reset may be the first use of another function-local state.
    std::recursive_mutex Mutex;
    std::deque<std::function<void()>> Hooks;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ResetHook::ResetHook(std::function<void()> reset) {
    const std::scoped_lock lock(TheRegistry().Mutex);
    TheRegistry().Hooks.push_back(std::move(reset));
}

void ResetProcessState() {
    auto& [mutex, hooks] = TheRegistry();
    const std::scoped_lock lock(mutex);
    // Twice: destroying one state can write to another that was already reset.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = hooks.size(); i-- > 0;) hooks[i]();
    }
}

}  // namespace qm
