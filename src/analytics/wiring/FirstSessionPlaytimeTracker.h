#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/time/Clock.h"
#include "framework/core/MonoSingleton.h"

namespace qm {

/// Tracks an event at each minute mark that a new player's first session reaches. Ads and time in the background do
/// not count. Place it in a start-up scene on an object of its own, which it destroys when it has no more to do.
class FirstSessionPlaytimeTracker final : public MonoSingleton<FirstSessionPlaytimeTracker> {
public:
    static constexpr std::string_view PrefKeyCompleted = "FirstSession_Completed";
    /// A run that ends before this is set does not count as the first session.
    static constexpr std::string_view PrefKeyFirstMinuteCompleted = "FirstSession_1min_Completed";
    /// An absence this long ends the first session.
    static constexpr double SessionTimeoutSeconds = 180;
    static constexpr std::array MilestoneMinutes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 25, 30, 40, 50, 60};

    void StartAdBreak() { _isAdPlaying = true; }
    void EndAdBreak();
    void ForceEndSession();

    /// In seconds.
    double GetCurrentPlaytime() const { return _playtime.TotalSeconds(); }
    bool IsTracking() const { return _isTracking; }

private:
    bool ShouldSubscribeSceneEvents() const override { return false; }
    void OnAwake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { SetInBackground(paused); }
    void OnApplicationFocus(bool focused) override { SetInBackground(!focused); }

    void SetInBackground(bool isInBackground);
    void SendMilestone(int minutes);

    TimeSpan _playtime;
    TimeSpan _lastUpdateTime;
    /// Runs while the game is in the background.
    std::optional<Stopwatch> _absence;
    std::size_t _milestonesSent = 0;
    bool _isTracking = false;
    bool _isAdPlaying = false;
};

}  // namespace qm
