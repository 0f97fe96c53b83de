#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "core/ScopeGuard.h"

namespace qm {

namespace detail {
struct CancellationState;
}

/// Asks work to stop. A default token is never cancelled. `IsCancelled` may be read on any thread; everything else
/// belongs to the main one.
class CancellationToken {
public:
    CancellationToken() = default;

    bool IsCancelled() const;
    void ThrowIfCancelled() const;
    /// Calls back on cancellation, at once if that has happened, for as long as the result is kept.
    ScopeGuard OnCancelled(std::function<void()> callback) const;

    bool operator==(const CancellationToken&) const = default;

private:
    friend class CancellationSource;

    std::shared_ptr<detail::CancellationState> _state;
};

/// The side that cancels. Copies share one state.
class CancellationSource {
public:
    CancellationSource();
    /// A source that is also cancelled by any of `tokens`.
    static CancellationSource Linked(std::initializer_list<CancellationToken> tokens);

    CancellationToken Token() const { return _token; }
    bool IsCancelled() const { return _token.IsCancelled(); }
    void Cancel() const;
    /// Cancels the work in progress and gives the token for the next: `Animate(_animation.Restart()).Forget();`
    CancellationToken Restart();

private:
    CancellationToken _token;
};

}  // namespace qm
