#pragma once

#include <functional>
#include <memory>

namespace qm {

class Component;
class Shared;

/// The engine's own lists of components to call and of things to destroy.
class Scheduler {
public:
    /// For a component that has just been enabled. It leaves the lists by itself.
    static void Enlist(Component& component);
    static void RunStarts();
    static void RunUpdates();
    static void RunLateUpdates();

    static void DestroyLater(std::function<void()> destroy);
    static void RunDestructions();

    /// Keeps the memory of something destroyed, since its own methods may still be on the stack.
    static void KeepUntilFrameEnds(std::shared_ptr<Shared> remains);
    static void ReleaseRemains();

private:
    class CallList;
    struct State;

    static State& TheState();
};

}  // namespace qm
