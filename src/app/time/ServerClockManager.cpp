/*
 * Keeps a clock anchored on the server's time and reports a device clock that strays too far from
 * it. Regained focus, a resume and explicit requests all go through `SyncInternalAsync`, which
 * makes one attempt and, when the fetched anchor is rejected as stale, one more after a delay.
 * `_isSyncing` keeps two attempts from overlapping, and `_isTamperNotified` limits the event to
 * one until it is reset.
 */
#include "app/time/ServerClockManager.h"

#include "app/auth/AuthManager.h"
#include "core/Log.h"
#include "engine/tasks/Waits.h"
#include "logic/time/ServerTimeProvider.h"

namespace qm {

void ServerClockManager::OnAwake() {
    // The handle is tested at each call, so a provider that outlives the manager falls back to the
    // device's clock.
    ServerTimeProvider::Configure([self = Handle(this)] { return self ? self->UtcNow() : Clock::UtcNow(); });
}

void ServerClockManager::OnApplicationFocus(bool focused) {
    if (focused) RequestSync(false);
}

void ServerClockManager::OnApplicationPause(bool paused) {
    if (!paused) RequestSync(false);
}

Task<> ServerClockManager::SyncNowAsync() {
    // An attempt made while another runs would be skipped, so this waits for its turn first.
    co_await WaitWhile([this] { return _isSyncing; });
    co_await SyncInternalAsync(true);
}

Task<> ServerClockManager::SyncInternalAsync(bool bypassThrottle) {
    if (co_await SyncOnceAsync(bypassThrottle) != SyncOutcome::StaleAnchorRejected) co_return;
    co_await Delay(StaleAnchorRetryDelay);
    // Bypasses the throttle, since the first attempt has only just been marked. `_isSyncing` is
    // clear during the delay, so another request may be running by now; the retry is then skipped,
    // which does not count as a failure.
    const SyncOutcome retry = co_await SyncOnceAsync(true);
    const bool hasFailed = retry == SyncOutcome::StaleAnchorRejected || retry == SyncOutcome::FetchFailed;
    if (hasFailed && HasTamperLevelSkew()) NotifyTamperOnce(ServerTimeTamperReason::TrustedTimeInvalidated);
}

Task<ServerClockManager::SyncOutcome> ServerClockManager::SyncOnceAsync(bool bypassThrottle) {
    if (_isSyncing || !(bypassThrottle || _clock.ShouldResync())) co_return SyncOutcome::Skipped;
    if (!AuthManager::HasInstance() || !AuthManager::Instance()->IsSignedIn()) co_return SyncOutcome::Skipped;

    _isSyncing = true;
    const ScopeGuard done([this] { _isSyncing = false; });
    // Marked before the fetch, so that a failed one counts as an attempt too.
    _clock.MarkSyncAttempt();
    const auto serverTime = co_await AuthManager::Instance()->GetServerTimeUtcAsync(true);
    if (!serverTime) {
        Log::Warning("[ServerClock] 서버시각 취득 실패 — 기존 앵커 유지(없으면 기기시각 폴백).");
        co_return SyncOutcome::FetchFailed;
    }
    if (!_clock.TryApplyServerAnchor(*serverTime)) {
        Log::Warning("[ServerClock] stale 서버시각 앵커 거부 — 기존 신뢰 시각 유지, 재시도 예정.");
        co_return SyncOutcome::StaleAnchorRejected;
    }
    // A skew of exactly 5 minutes already counts; an unknown skew does not.
    if (HasTamperLevelSkew()) {
        _isTampered = true;
        NotifyTamperOnce(ServerTimeTamperReason::DeviceClockTampered);
    }
    co_return SyncOutcome::AnchorApplied;
}

void ServerClockManager::NotifyTamperOnce(ServerTimeTamperReason reason) {
    // The flag is set before the event is raised, so a handler that leads back here cannot raise
    // it again.
    if (std::exchange(_isTamperNotified, true)) return;
    Log::Warning("[ServerClock] 서버시각 무결성 이상 감지({}) — 편차 {:.1f}분 (허용 {:.0f}분).", reason,
                 _clock.TryGetDeviceClockSkew()->TotalMinutes(), TamperTolerance.TotalMinutes());
    OnServerTimeTampered.Raise(reason);
}

}  // namespace qm
