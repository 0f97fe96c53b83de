/*
 * Shares one cancellation flag and its callbacks between a source and its tokens.
 */
#include "core/async/Cancellation.h"

#include <atomic>
#include <vector>

#include "core/Error.h"
#include "core/Event.h"

namespace qm {

struct detail::CancellationState {
    void Cancel() {
        // The exchange lets only the first call raise the event. The flag is set by then, so a
        // callback registered during the raise runs at once.
        if (!IsCancelled.exchange(true)) OnCancelled.Raise();
    }

    std::atomic<bool> IsCancelled = false;
    Event<> OnCancelled;
    // Keeps a linked source registered with its parent tokens; the registrations end with this
    // state.
    std::vector<ScopeGuard> Links;
};

bool CancellationToken::IsCancelled() const {
    return _state && _state->IsCancelled;
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw CancelledError();
}

ScopeGuard CancellationToken::OnCancelled(std::function<void()> callback) const {
    if (!_state) return {};
    if (!IsCancelled()) return _state->OnCancelled.Watch([callback = std::move(callback)] { Guarded(callback); });
    callback();
    return {};
}

CancellationSource::CancellationSource() {
    _token._state = std::make_shared<detail::CancellationState>();
}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> tokens) {
    CancellationSource source;
    const auto& state = source._token._state;
    for (const CancellationToken& token : tokens) {
        // Held weakly, so a long-lived parent doesn't keep the linked state alive. A token that is
        // already cancelled cancels the new source right here.
        state->Links.push_back(token.OnCancelled([weak = std::weak_ptr(state)] {
            if (const auto linked = weak.lock()) linked->Cancel();
        }));
    }
    return source;
}

void CancellationSource::Cancel() const {
    // A callback may well replace this source.
    const auto state = _token._state;
    state->Cancel();
}

CancellationToken CancellationSource::Restart() {
    const CancellationSource next;
    // The new source is in place before the old one is cancelled, so callbacks that use this
    // object meet the new one. If a callback restarts it again, the token returned below is
    // already cancelled.
    std::exchange(*this, next).Cancel();
    return next.Token();
}

}  // namespace qm
