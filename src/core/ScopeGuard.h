#pragma once

#include <functional>
#include <utility>

#include "core/Log.h"

namespace qm {

/// Runs a clean-up when it goes out of scope, however that happens: `const ScopeGuard done([this] { _busy = false; });`
/// It can be returned and stored. An error in the clean-up is logged.
class [[nodiscard]] ScopeGuard {
public:
    ScopeGuard() = default;
    explicit ScopeGuard(std::function<void()> cleanUp) : _cleanUp(std::move(cleanUp)) {}
    ScopeGuard(ScopeGuard&& other) noexcept : _cleanUp(std::exchange(other._cleanUp, nullptr)) {}
    ScopeGuard& operator=(ScopeGuard&& other) noexcept {
        const ScopeGuard previous(std::exchange(_cleanUp, std::exchange(other._cleanUp, nullptr)));
        return *this;
    }
    ~ScopeGuard() { Run(); }

    /// Whether the clean-up is still to come.
    explicit operator bool() const { return static_cast<bool>(_cleanUp); }

    /// Runs the clean-up now instead of later.
    void Run() noexcept {
        if (const auto cleanUp = std::exchange(_cleanUp, nullptr)) Guarded(cleanUp);
    }
    void Dismiss() { _cleanUp = nullptr; }

private:
    std::function<void()> _cleanUp;
};

}  // namespace qm
