/*
 * Adds up active play time frame by frame and tracks an event at each mark. Ads and absences stop
 * the adding, and their end restarts the clock so that the gap is left out. Stored flags decide at
 * start-up whether a run is tracked at all.
 */
#include "analytics/wiring/FirstSessionPlaytimeTracker.h"

#include <utility>

#include "analytics/Analytics.h"
#include "engine/Preferences.h"

namespace qm {
namespace {

void Remember(std::string_view key) {
    Preferences::SetBool(key, true);
    Preferences::Flush();
}

}  // namespace

QM_COMPONENT(FirstSessionPlaytimeTracker);

void FirstSessionPlaytimeTracker::EndAdBreak() {
    _isAdPlaying = false;
    // Update() leaves this time untouched during an ad, so without the reset the whole ad would
    // count as play.
    _lastUpdateTime = Clock::Monotonic();
}

void FirstSessionPlaytimeTracker::ForceEndSession() {
    // A second call, or one on an untracked run, does nothing.
    if (!std::exchange(_isTracking, false)) return;
    Remember(PrefKeyCompleted);
    Object().Destroy();
}

void FirstSessionPlaytimeTracker::OnAwake() {
    _isTracking = !Preferences::GetBool(PrefKeyCompleted) && !Preferences::GetBool(PrefKeyFirstMinuteCompleted);
    _lastUpdateTime = Clock::Monotonic();
    if (!_isTracking) Object().Destroy();
}

void FirstSessionPlaytimeTracker::Update() {
    if (!_isTracking || _isAdPlaying || _absence) return;
    const TimeSpan now = Clock::Monotonic();
    _playtime += now - std::exchange(_lastUpdateTime, now);
    // A long frame can pass several marks: going from 1.9 to 4.1 minutes sends 2, 3 and 4. Testing
    // _isTracking first keeps the index in range after the last mark.
    while (_isTracking && _playtime.TotalMinutes() >= MilestoneMinutes[_milestonesSent]) {
        SendMilestone(MilestoneMinutes[_milestonesSent]);
        if (++_milestonesSent == MilestoneMinutes.size()) ForceEndSession();
    }
}

void FirstSessionPlaytimeTracker::SetInBackground(bool isInBackground) {
    // Focus and pause both report the same absence.
    if (isInBackground == _absence.has_value()) return;
    if (isInBackground) {
        _absence.emplace();
        return;
    }
    _lastUpdateTime = Clock::Monotonic();
    // An absence of 179 seconds continues the session; 180 ends it.
    if (std::exchange(_absence, std::nullopt)->Elapsed().TotalSeconds() >= SessionTimeoutSeconds) ForceEndSession();
}

void FirstSessionPlaytimeTracker::SendMilestone(int minutes) {
    const std::string eventId = fmt::format("first_{}min_complete", minutes);
    Analytics::Track(eventId);
    Analytics::Diagnostics::LogBreadcrumb("[FirstSession] " + eventId);
    // Later launches are then not tracked, while this run goes on.
    if (minutes == MilestoneMinutes.front()) Remember(PrefKeyFirstMinuteCompleted);
}

}  // namespace qm
