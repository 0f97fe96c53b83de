/*
 * Plays a timeline by seeking it to a time. `Seek` finds the loop and the position in it,
 * `EnterLoop` plays out the loops passed over, and `Show` applies the eased value and seeks the
 * steps, which are timelines themselves. Callbacks may end the timeline midway, so its state is
 * checked again between steps.
 */
#include "engine/tween/Timeline.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/Math.h"

namespace qm::detail {
namespace {

/// Sums of frame times fall a hair short of the duration that they add up to.
constexpr float Tolerance = 1e-5f;

}  // namespace

float Timeline::Length() const {
    return Loops < 0 ? Infinity : Delay + Duration * Loops;
}

void Timeline::AddStep(float at, std::shared_ptr<Timeline> line) {
    line->IsStep = true;
    // An endless step would make the sequence's duration infinite, so it is cut to one loop before
    // its length is read.
    line->Loops = std::max(line->Loops, 1);
    Duration = std::max(Duration, at + line->Length());
    _steps.insert(std::ranges::upper_bound(_steps, at, {}, &Step::At), {at, std::move(line)});
}

void Timeline::Seek(float time) {
    if (_isOver || IsOrphaned()) return;
    const bool forwards = time >= _time;
    const bool isInside = time + Tolerance >= Delay;
    const bool isComplete = time + Tolerance >= Length();
    const bool changes = (isInside || _isEntered) && !(isComplete && _isComplete);
    _time = time;
    _isEntered = isInside;
    _isComplete = isComplete;
    if (!changes) return;
    if (Begin) std::exchange(Begin, nullptr)();

    const float elapsed = std::max(time - Delay, 0.f);
    // At the end the division would give one loop too many: three loops of 2 seconds end at 6, and
    // 6 / 2 is 3, but the last loop is 2.
    const int loop = isComplete ? Loops - 1 : Duration > 0 ? TruncateToInt(elapsed / Duration) : 0;
    EnterLoop(loop, forwards);
    const float played = isComplete ? Duration : elapsed - Duration * loop;
    // Position 0 still counts as inside a step that starts there, so a rewind goes to -1 to take
    // such steps back out.
    const bool isRewound = !isInside || (isComplete && IsReversed(loop));
    Show(isRewound ? BeforeStart : IsReversed(loop) ? Duration - played : played, forwards != IsReversed(loop));

    Notify(OnUpdate);
    if (isComplete) Notify(OnComplete);
}

// Steps have side effects, so each loop is played out before the next begins.
void Timeline::EnterLoop(int loop, bool forwards) {
    for (; forwards && !_steps.empty() && _loop < loop; ++_loop) {
        if (!IsReversed(_loop)) Show(Duration, true);
        if (Looping == LoopType::Restart || IsReversed(_loop)) Show(BeforeStart, false);
    }
    _loop = loop;
}

void Timeline::Show(float position, bool forwards) {
    // Without a duration, position 0 gives the finished value and -1 the starting one.
    if (Apply) Apply(Eased(Curve, Duration > 0 ? position / Duration : position + 1));
    // By index, for a step's callback may add steps or end this sequence.
    for (size_t i = 0; i < _steps.size() && !_isOver && !IsOrphaned(); ++i) {
        const Step step = _steps[forwards ? i : _steps.size() - 1 - i];
        step.Line->Seek(position - step.At);
    }
}

void Timeline::Notify(const std::vector<std::function<void()>>& callbacks) const {
    for (size_t i = 0; i < callbacks.size() && !IsOrphaned(); ++i) {
        try {
            // Copied, for the callback may clear the list that holds it.
            const auto callback = callbacks[i];
            callback();
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void Timeline::End() {
    if (std::exchange(_isOver, true)) return;
    OnUpdate.clear();
    OnComplete.clear();
    for (const Step& step : std::exchange(_steps, {})) step.Line->End();
    Notify(std::exchange(OnKill, {}));
    Ended.SetResult();
}

}  // namespace qm::detail
