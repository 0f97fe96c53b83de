/*
 * Holds the queues behind a frame: components waiting for `Start`, those wanting `Update` or
 * `LateUpdate`, destructions to carry out, and dead objects whose memory must last a little
 * longer. `Enlist` feeds the first three, and each pass over the updates runs the outstanding
 * starts first. Every queue is swapped out before it is worked through, so the code being called
 * may add to it freely.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "engine/scene/Component.h"

namespace qm {

/// The components that get one per-frame call, by execution order and then by when they were enabled.
class Scheduler::CallList {
public:
    CallList(Component::Duty Component::* duty, void (Component::*call)()) : _duty(duty), _call(call) {}

    // `IsListed` keeps a component from being entered twice. Newcomers wait in `_arrivals`,
    // because this may be called while `Run` is walking `_entries`.
    void Add(Component& component) {
        Component::Duty& duty = component.*_duty;
        if (!duty.IsWanted || std::exchange(duty.IsListed, true)) return;
        _arrivals.push_back({component.ExecutionOrder(), SharedFrom(&component)});
    }

    void Run() {
        for (Entry& entry : std::exchange(_arrivals, {})) {
            // The upper bound puts a newcomer behind its equals: order 0 joining 0, 0, 5 becomes
            // the third.
            _entries.insert(std::ranges::upper_bound(_entries, entry.Order, {}, &Entry::Order), std::move(entry));
        }
        for (const Entry& entry : _entries) {
            Component& component = *entry.Target;
            if (component._isRunning && component._hasStarted) Guarded([&] { (component.*_call)(); });
        }
        // Disabled components leave only here. One that is disabled and enabled again before this
        // point keeps its place.
        std::erase_if(_entries, [this](const Entry& entry) {
            Component::Duty& duty = *entry.Target.*_duty;
            duty.IsListed = duty.IsWanted && entry.Target->_isRunning;
            return !duty.IsListed;
        });
    }

private:
    struct Entry {
        int Order;
        std::shared_ptr<Component> Target;
    };

    Component::Duty Component::* _duty;
    void (Component::*_call)();
    std::vector<Entry> _entries;
    std::vector<Entry> _arrivals;
};

struct Scheduler::State {
    std::vector<std::shared_ptr<Component>> Unstarted;
    CallList Updates{&Component::_update, &Component::Update};
    CallList LateUpdates{&Component::_lateUpdate, &Component::LateUpdate};
    std::vector<std::function<void()>> Destructions;
    std::vector<std::shared_ptr<Shared>> Remains;
};

Scheduler::State& Scheduler::TheState() {
    static ProcessState<State> state;
    return *state;
}

void Scheduler::Enlist(Component& component) {
    State& state = TheState();
    if (!component._hasStarted) state.Unstarted.push_back(SharedFrom(&component));
    state.Updates.Add(component);
    state.LateUpdates.Add(component);
}

void Scheduler::RunStarts() {
    // A `Start` may enable further components, so this repeats until none is waiting.
    while (!TheState().Unstarted.empty()) {
        auto batch = std::exchange(TheState().Unstarted, {});
        std::ranges::stable_sort(batch, {}, &Component::ExecutionOrder);
        for (const auto& component : batch) {
            // A component that was enabled twice before starting is in the queue twice; the flag
            // lets only the first entry start it. One that is disabled by now is dropped, and
            // queued again when it is next enlisted.
            if (component->_isRunning && !std::exchange(component->_hasStarted, true)) {
                Guarded([&] { component->Start(); });
            }
        }
    }
}

void Scheduler::RunUpdates() {
    RunStarts();
    TheState().Updates.Run();
}

void Scheduler::RunLateUpdates() {
    // Components enabled during the updates start here, before their first late update.
    RunStarts();
    TheState().LateUpdates.Run();
}

void Scheduler::DestroyLater(std::function<void()> destroy) {
    TheState().Destructions.push_back(std::move(destroy));
}

void Scheduler::RunDestructions() {
    while (!TheState().Destructions.empty()) {
        for (const auto& destroy : std::exchange(TheState().Destructions, {})) Guarded(destroy);
    }
}

void Scheduler::KeepUntilFrameEnds(std::shared_ptr<Shared> remains) {
    TheState().Remains.push_back(std::move(remains));
}

// Letting go of one object may hand in another, hence the loop.
void Scheduler::ReleaseRemains() {
    while (!TheState().Remains.empty()) std::exchange(TheState().Remains, {});
}

}  // namespace qm
