/*
 * Sets the support code as a custom key on the diagnostics provider. A loop polls the provider's
 * state and calls EnsureApplied when it is initialized; callers can also do so directly. Both
 * paths share IsApplied, which keeps the key from being set again until the loop sees the provider
 * in another state.
 */
#include "app/support/SupportCodeDiagnosticKeyBinder.h"

#include "analytics/Analytics.h"
#include "analytics/hosting/ProviderStatus.h"
#include "app/support/InstallationSupportCodeStore.h"
#include "core/ProcessState.h"
#include "engine/Application.h"
#include "engine/tasks/Waits.h"

namespace qm::SupportCodeDiagnosticKeyBinder {
namespace {

constexpr Seconds PendingPollInterval{0.2f};
constexpr Seconds FailedRecheckInterval{5};
constexpr Seconds AppliedRecheckInterval{30};

struct BinderState {
    bool IsWatching = false;
    bool IsApplied = false;
};

ProcessState<BinderState> state;

ProviderLifecycleState FetchDiagnosticsProviderState() {
    auto found = ProviderLifecycleState::Uninitialized;
    for (const ProviderStatus& provider : Analytics::GetProviderStatus()) {
        // With several diagnostics providers, one that is initialized wins; otherwise the last
        // one's state counts. With none, the state stays Uninitialized.
        if (provider.Channel == AnalyticsChannel::Diagnostics) found = provider.State;
        if (found == ProviderLifecycleState::Initialized) break;
    }
    return found;
}

Task<> WatchAsync() {
    while (!Application::IsQuitting()) {
        const ProviderLifecycleState reporter = FetchDiagnosticsProviderState();
        if (reporter == ProviderLifecycleState::Initialized) {
            EnsureApplied();
            co_await DelayUnscaled(AppliedRecheckInterval);
        } else {
            // Forgets the earlier success, so that the key is set anew when the provider is
            // initialized again.
            state->IsApplied = false;
            // A failed provider is looked at every 5 s, one still on its way every 0.2 s.
            co_await DelayUnscaled(reporter == ProviderLifecycleState::Failed ? FailedRecheckInterval
                                                                              : PendingPollInterval);
        }
    }
}

}  // namespace

void BeginWatching() {
    if (!std::exchange(state->IsWatching, true)) WatchAsync().Forget();
}

void EnsureApplied() {
    if (state->IsApplied || FetchDiagnosticsProviderState() != ProviderLifecycleState::Initialized) return;
    Analytics::Diagnostics::SetCustomKey(InstallationSupportCodeStore::DiagnosticKeyName,
                                         InstallationSupportCodeStore::GetOrCreate());
    // Set only after the key, so that an exception before this line leaves the next call free to
    // try again.
    state->IsApplied = true;
}

}  // namespace qm::SupportCodeDiagnosticKeyBinder
