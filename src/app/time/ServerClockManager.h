#pragma once

#include "core/Event.h"
#include "core/async/Task.h"
#include "core/time/Clock.h"
#include "framework/core/MonoSingleton.h"
#include "logic/time/ServerClock.h"

namespace qm {

/// Keeps the trusted time that the rules go by, anchored on the sign-in service's clock, and notices a device clock
/// that is far from it. With nobody signed in, the time is the device's.
class ServerClockManager final : public MonoSingleton<ServerClockManager> {
public:
    static constexpr TimeSpan TamperTolerance = TimeSpan::FromMinutes(5);
    static constexpr Seconds StaleAnchorRetryDelay{3};

    /// Raised once, until `ResetTamperNotificationForRestart`.
    Event<ServerTimeTamperReason> OnServerTimeTampered;

    DateTime UtcNow() const { return _clock.UtcNow(); }
    bool IsTrusted() const { return _clock.IsTrusted(); }
    /// Once true it stays so.
    bool IsTampered() const { return _isTampered; }

    void RequestSync(bool bypassThrottle) { SyncInternalAsync(bypassThrottle).Forget(); }
    /// After any attempt that is running.
    Task<> SyncNowAsync();
    void ResetTamperNotificationForRestart() { _isTamperNotified = false; }

private:
    enum class SyncOutcome { AnchorApplied, StaleAnchorRejected, FetchFailed, Skipped };

    void OnAwake() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    Task<> SyncInternalAsync(bool bypassThrottle);
    Task<SyncOutcome> SyncOnceAsync(bool bypassThrottle);
    bool HasTamperLevelSkew() const { return _clock.TryGetDeviceClockSkew() >= TamperTolerance; }
    void NotifyTamperOnce(ServerTimeTamperReason reason);

    ServerClock _clock{Clock::Monotonic, Clock::UtcNow};
    bool _isSyncing = false;
    bool _isTampered = false;
    bool _isTamperNotified = false;
};

}  // namespace qm
