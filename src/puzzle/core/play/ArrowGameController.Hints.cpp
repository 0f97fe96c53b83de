// When a hint is on offer, and how it is shown.

#include <algorithm>
#include <span>
#include <utility>

#include "core/Random.h"
#include "engine/Time.h"
#include "engine/tasks/Waits.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowCameraController.h"

namespace qm {
namespace {

constexpr float HintCameraFocusDurationSeconds = 0.5f;
constexpr int HintPulseRepeatCount = 2;
constexpr float HintPulseDelaySeconds = 0.2f;
constexpr float HintColorTransitionDurationSeconds = 0.5f;

// `length` holds the squared length, so the division gives how far along the segment the nearest
// spot lies, clamped to its ends. For the point (1, 3) and a segment from (0, 0) to (4, 0), t is 4
// / 16 = 0.25 and the distance 3. A segment of no length keeps t at 0, which avoids dividing by
// zero.
float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
    const Vec2 along = to - from;
    const float length = glm::dot(along, along);
    const float t = length > 0 ? Clamp01(glm::dot(point - from, along) / length) : 0;
    return glm::distance(point, from + along * t);
}

/// Whether any of the dots of `way` lies on the line through `rest`, to within `tolerance`.
bool Crosses(std::span<const Vec2> way, std::span<const Vec2> rest, float tolerance) {
    return std::ranges::any_of(way, [&](Vec2 dot) {
        // A single dot forms no segment, so the loop below would never look at it. An empty `rest`
        // is crossed by nothing.
        if (rest.size() == 1) return glm::distance(dot, rest[0]) <= tolerance;
        for (size_t i = 1; i < rest.size(); ++i) {
            if (DistanceToSegment(dot, rest[i - 1], rest[i]) <= tolerance) return true;
        }
        return false;
    });
}

}  // namespace

bool ArrowGameController::IsHintTargetSession() const {
    // `IsLevelSession` comes first because it also proves that there is a session to dereference.
    return IsLevelSession() && !_session->IsCleared() && !_session->IsGameOver() &&
           ArrowSessionManager::ResolveCurrentPlayerLevel() >= HintAvailableMinLevel;
}

bool ArrowGameController::ShouldShowHint() const {
    return IsHintTargetSession() && !HasHintedArrows() && !_isHintPresentationActive &&
           Time::UnscaledNow() - _lastArrowEscapeUnscaledTime >= HintIdleThresholdSeconds;
}

void ArrowGameController::TrackHintAvailability() {
    const bool shouldShow = ShouldShowHint();
    // The new value is stored before the event goes out, so calling this every frame raises it
    // only when the offer appears or goes.
    if (std::exchange(_lastShouldShowHint, shouldShow) != shouldShow) OnHintStateChanged.Raise();
}

void ArrowGameController::RestartHintClock() {
    _lastArrowEscapeUnscaledTime = Time::UnscaledNow();
}

void ArrowGameController::NotifyHintArrowTouched() {
    if (!IsHintTargetSession()) return;
    RestartHintClock();
    TrackHintAvailability();
}

// The original colours go back on while the session still knows which arrows were hinted.
// `ApplyPersistentColors` could not do it later: it leaves the colour of an arrow alone once the
// session has none for it. Through `StopHintPresentation` it then gives a failed arrow its red
// again.
void ArrowGameController::ResetHintState(bool clearHintedArrows) {
    RestartHintClock();
    if (clearHintedArrows && _session) {
        for (const auto& arrow : SpawnedArrows()) {
            if (!arrow || !IsHintedArrow(*arrow)) continue;
            arrow->SetVisualColor(arrow->OriginalColor());
            arrow->SetHintedLook(false);
        }
        _session->ClearHints();
    }
    StopHintPresentation();
    // Stored here so that the next `Update` does not report the same change a second time.
    _lastShouldShowHint = ShouldShowHint();
    OnHintStateChanged.Raise();
}

// Nothing is cancelled here. The new version makes a running `PresentHintAsync` give up at its
// next check. The hint stays recorded in the session, so an arrow whose tint was cut short gets
// its full hint colour at once.
void ArrowGameController::StopHintPresentation() {
    _isHintPresentationActive = false;
    ++_hintPresentationVisualVersion;
    _hintPresentationTargetArrow = nullptr;
    ApplyPersistentColors();
}

bool ArrowGameController::WouldEscapeAtRest(const ArrowCore& arrow) const {
    if (!arrow.WouldEscape()) return false;
    const std::vector<Vec2> way = arrow.CalculatePath().Path;
    // Must come before `way[0]` is read. A way without dots crosses nothing.
    if (way.empty()) return true;
    // A quarter of the step between two dots.
    const float tolerance = 0.25f * glm::distance(way[0], arrow.OccupiedPoints().front());
    // One on the move has taken its body out of the way for now: bumped, it comes back; a player's tap while it is
    // away would meet it.
    return std::ranges::none_of(SpawnedArrows(), [&](const Handle<ArrowCore>& other) {
        // Only arrows that are moving or take no tap yet are tested here, against the dots they
        // occupy. For the others the answer of `WouldEscape` above stands.
        const bool isAway =
            other && other.Get() != &arrow && (other->State() != ArrowState::Idle || !other->CanProcessClickInput());
        return isAway && Crosses(way, other->OccupiedPoints(), tolerance);
    });
}

Handle<ArrowCore> ArrowGameController::ChooseHintTarget() const {
    std::vector<Handle<ArrowCore>> free, freeAtRest;
    for (const auto& arrow : SpawnedArrows()) {
        // While the arrows are still being drawn in, none blocks another and all would seem free.
        if (!arrow || !arrow->CanProcessClickInput() || !arrow->WouldEscape()) continue;
        free.push_back(arrow);
        if (WouldEscapeAtRest(*arrow)) freeAtRest.push_back(arrow);
    }
    // An arrow that is free only for the moment is picked when no better one exists. With neither,
    // the result is an empty handle and no hint is given.
    if (!freeAtRest.empty()) return Random::Shared().Pick(freeAtRest);
    return free.empty() ? nullptr : Random::Shared().Pick(free);
}

Task<bool> ArrowGameController::PlayHintPresentationAsync(Handle<ArrowCameraController> cameraController,
                                                          CancellationToken token) {
    const Handle<ArrowCore> target = IsHintTargetSession() && !HasHintedArrows() ? ChooseHintTarget() : nullptr;
    if (!target) co_return false;

    // Has to come before the version is read, since it raises the version and would otherwise end
    // this presentation too.
    StopHintPresentation();
    const int version = _hintPresentationVisualVersion;
    _hintPresentationTargetArrow = target;
    // Recorded before the presentation starts, because `PresentHintAsync` goes on only while its
    // target counts as hinted.
    _session->RecordHint(target->ArrowId());
    _isHintPresentationActive = true;
    RestartHintClock();
    _lastShouldShowHint = false;
    OnHintStateChanged.Raise();

    co_await Completes(PresentHintAsync(cameraController, version, token));
    // If the version moved on during the wait, someone has already stopped this presentation or
    // begun another, which a second stop would break off.
    if (version == _hintPresentationVisualVersion) {
        StopHintPresentation();
        OnHintStateChanged.Raise();
    }
    co_return true;
}

Task<> ArrowGameController::PresentHintAsync(Handle<ArrowCameraController> cameraController, int version,
                                             CancellationToken token) {
    // Kept as a local copy, since `StopHintPresentation` empties the field while this task may be
    // waiting.
    const Handle<ArrowCore> target = _hintPresentationTargetArrow;
    // Asked again after each wait: the presentation may have been stopped, the arrow may be gone,
    // or its hint may have been erased by an escape or a reset.
    const auto canContinue = [&] {
        return version == _hintPresentationVisualVersion && target && IsHintedArrow(*target);
    };
    if (cameraController && canContinue()) {
        co_await cameraController->PlayFocusOnWorldPositionAsync(target->GetVisualCenterWorldPosition(),
                                                                 HintCameraFocusDurationSeconds, token);
    }
    for (int pulse = 0; pulse < HintPulseRepeatCount && canContinue(); ++pulse) {
        co_await target->PlayPulseAsync(canContinue, token);
        if (canContinue()) co_await DelayUnscaled(HintPulseDelaySeconds, token);
    }
    if (!canContinue()) co_return;

    target->SetHintedLook(true);
    const Color from = target->GetVisualColor();
    const auto tint = [&](float progress) {
        if (!canContinue()) return false;
        const Color tint = Lerp(from, ArrowGameSession::NatureHintArrowColor, progress);
        // The alpha is read afresh at each step, so a fade that runs at the same time is not
        // undone by the tint.
        target->SetVisualColor(tint.WithAlpha(target->GetVisualColor().A));
        return true;
    };
    co_await EaseUtility::Play(HintColorTransitionDurationSeconds, EaseType::EaseOutQuad, tint, token);
}

}  // namespace qm
