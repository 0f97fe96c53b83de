#pragma once

#include <functional>
#include <memory>

namespace qm {

/// Registers what must be done so that the process can boot the game again as if it were new.
class ResetHook {
public:
    explicit ResetHook(std::function<void()> reset);
};

/// Runs every reset hook. The engine does this as it shuts down.
void ResetProcessState();

/// A process-wide value that goes back to `T{}` between boots. Declare it at namespace scope or as a static.
template <class T>
class ProcessState {
public:
    ProcessState() : _reset([this] { Reset(); }) {}
    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    T& operator*() { return *_value; }
    T* operator->() { return _value.get(); }

    /// The new value is in place before the old one is destroyed, so destructors may still reach this state.
    void Reset() { _value = std::make_unique<T>(); }

private:
    std::unique_ptr<T> _value = std::make_unique<T>();
    ResetHook _reset;
};

}  // namespace qm

#define QM_JOIN_TOKENS(a, b) a##b
#define QM_JOIN(a, b) QM_JOIN_TOKENS(a, b)
/// A fresh name for a file-level registration object.
#define QM_UNIQUE(stem) QM_JOIN(stem, __COUNTER__)
